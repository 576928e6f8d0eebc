/*
 * Shows a composed report page by page in a widget and lets the operator turn pages, zoom, print
 * and close. Buttons, the zoom box and keys all end in setPage(), setZoom() or print(); the first
 * two store the new value and call refresh(), which draws the page from m_doc. The constructor
 * activates the layout before composing and registers with the host before the first refresh.
 * Closing and destruction both go through finish(), which terminates the layout and unregisters
 * the window once.
 */
#include "platform/report/ReportViewer.h"

#include "platform/report/ReportWindowHost.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace fx::report {

namespace {
// The constructor selects entry 2 (1.0) as the start, which has to agree with the initial m_zoom;
// a change in the order here needs a change there.
constexpr double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};

QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(true); // Enter presses the focused button
    return b;
}
} // namespace

// An empty optional tells the private constructor to compose the document itself.
ReportViewer::ReportViewer(std::unique_ptr<Layout> layout, ReportServices services, QString record,
                           QWidget* parent)
    : ReportViewer(std::move(layout), std::nullopt, std::move(services), std::move(record), parent) {}

ReportViewer::ReportViewer(std::unique_ptr<Layout> layout, Document doc, ReportServices services,
                           QString record, QWidget* parent)
    : ReportViewer(std::move(layout), std::optional<Document>(std::move(doc)), std::move(services),
                   std::move(record), parent) {}

ReportViewer::ReportViewer(std::unique_ptr<Layout> layout, std::optional<Document> prepared,
                           ReportServices services, QString record, QWidget* parent)
    : QWidget(parent), m_layout(std::move(layout)), m_services(std::move(services)),
      m_record(std::move(record)) {
    setObjectName(QStringLiteral("ReportViewer"));
    setWindowTitle(m_layout->name());
    // close() deletes the viewer, so it has to be created with new, as open() does.
    setAttribute(Qt::WA_DeleteOnClose);
    // Opaque and in its own colours, so the screen it covers (or the frame's black) does not show through
    // the tool row.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(212, 208, 200));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    m_first = button(this, QStringLiteral("CmdFirst"), QStringLiteral("|<"));
    m_prev = button(this, QStringLiteral("CmdPrevious"), QStringLiteral("<"));
    m_next = button(this, QStringLiteral("CmdNext"), QStringLiteral(">"));
    m_last = button(this, QStringLiteral("CmdLast"), QStringLiteral(">|"));
    m_print = button(this, QStringLiteral("CmdPrint"), QStringLiteral("&Print"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("LbPage"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("CbZoom"));
    for (double z : kZooms)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(qRound(z * 100)), z);
    m_zoomBox->setCurrentIndex(2);

    // Made without a parent because setWidget() below hands the label to the scroll area, which
    // then owns it.
    m_pageView = new QLabel;
    m_pageView->setObjectName(QStringLiteral("PageView"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PageArea"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_pageView);

    auto* bar = new QHBoxLayout;
    for (QWidget* w :
         {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_prev), static_cast<QWidget*>(m_pageLabel),
          static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_last), static_cast<QWidget*>(m_zoomBox)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(m_print);
    auto* box = new QVBoxLayout(this);
    box->addLayout(bar);
    box->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, [this] { setPage(0); });
    connect(m_prev, &QPushButton::clicked, this, [this] { setPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { setPage(m_page + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { setPage(pageCount() - 1); });
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    // activated fires only for a choice by the user, so the setCurrentIndex() in setZoom() does
    // not call back into this handler.
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });

    // The viewer's keys come first wherever the focus is inside it (page area, zoom box, buttons), as they
    // would as shortcuts; everything else goes on to the focused control.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Activate: the layout becomes the current report, then it reads its data and is laid out.
    m_layout->activate();
    // A prepared document is moved in as it is, without reading the clock or the default paper;
    // the layout has been activated in both cases, so finish() can terminate it either way.
    m_doc = prepared ? std::move(*prepared)
                     : compose(*m_layout, m_services.clock.now(), defaultPaper(m_services));
    if (m_services.host) m_services.host->registerReportWindow(this);
    refresh();
}

// Covers a viewer deleted without being closed; after a close finish() returns at once.
ReportViewer::~ReportViewer() {
    finish();
}

ReportViewer* ReportViewer::open(std::unique_ptr<Layout> layout, ReportServices services, QString record,
                                 QWidget* opener) {
    // The host is read out first because `services` is moved from in the next statement, where the
    // order in which arguments are evaluated is not fixed.
    ReportWindowHost* host = services.host;
    return present(new ReportViewer(std::move(layout), std::move(services), std::move(record)), host, opener);
}

ReportViewer* ReportViewer::open(std::unique_ptr<Layout> layout, Document doc, ReportServices services,
                                 QString record, QWidget* opener) {
    ReportWindowHost* host = services.host;
    auto* v = new ReportViewer(std::move(layout), std::move(doc), std::move(services), std::move(record));
    return present(v, host, opener);
}

ReportViewer* ReportViewer::present(ReportViewer* v, ReportWindowHost* host, QWidget* opener) {
    if (host)
        host->showReportWindow(v, opener);
    else
        v->show();
    // Focus goes to the page area rather than to a button, so Enter does not press one by accident
    // and the arrows scroll the page at once.
    v->m_scroll->setFocus();
    return v;
}

// Returns true when the key is used up; false lets the focused control have it. Home and End
// without Ctrl are therefore left to the control.
bool ReportViewer::handleKey(QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_PageDown:
        setPage(m_page + 1);
        return true;
    case Qt::Key_PageUp:
        setPage(m_page - 1);
        return true;
    case Qt::Key_Home:
        if (!ctrl) return false;
        setPage(0);
        return true;
    case Qt::Key_End:
        if (!ctrl) return false;
        setPage(pageCount() - 1);
        return true;
    // Steps multiply, so Minus undoes Plus: 1.0 goes to 1.25, then to 1.5625, and back the same
    // way.
    case Qt::Key_Plus:
        setZoom(m_zoom * 1.25);
        return true;
    case Qt::Key_Minus:
        setZoom(m_zoom / 1.25);
        return true;
    case Qt::Key_P:
        if (!e->isAutoRepeat()) print(); // a held P prints once
        return true;
    case Qt::Key_Escape:
        // Repeats of a held ESC are swallowed, so a key still down from elsewhere does not close
        // this window.
        if (e->isAutoRepeat()) return true;
        // As the frame's "Exit" item: the host closes the window and gives its opener back.
        if (m_services.host)
            m_services.host->closeReportWindow(this);
        else
            close();
        return true;
    default:
        return false;
    }
}

// Serves keys that arrive at the viewer itself; those of its child controls pass through
// eventFilter() first.
void ReportViewer::keyPressEvent(QKeyEvent* e) {
    if (!handleKey(e)) QWidget::keyPressEvent(e);
}

bool ReportViewer::eventFilter(QObject* watched, QEvent* e) {
    // The page area shows that it has the focus (the arrows and page keys then move the page) by a yellow
    // frame, as a focused button or box shows it by its yellow face.
    if (watched == m_scroll && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        m_scroll->setStyleSheet(
            e->type() == QEvent::FocusIn
                ? QStringLiteral("QScrollArea#PageArea { border: 3px solid rgb(255, 255, 0); }")
                : QString());
    // The type checks come before the casts they justify. isAncestorOf() holds only within one
    // window, so a filtered child in a popup window keeps its keys. Focus changes are not consumed
    // and go on to the base class.
    if (e->type() == QEvent::KeyPress && watched->isWidgetType() &&
        isAncestorOf(static_cast<QWidget*>(watched)) && handleKey(static_cast<QKeyEvent*>(e)))
        return true;
    return QWidget::eventFilter(watched, e);
}

// Callers may pass a page out of range: with three pages, 3 becomes 2 and -1 becomes 0. An empty
// document stays at 0, because the upper bound is kept from falling to -1. An unchanged page is
// not drawn again.
void ReportViewer::setPage(int page) {
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page == m_page) return;
    m_page = page;
    refresh();
}

void ReportViewer::setZoom(double zoom) {
    zoom = std::clamp(zoom, 0.25, 4.0);
    if (qFuzzyCompare(zoom, m_zoom)) return;
    m_zoom = zoom;
    // A zoom between the listed steps, such as 1.5625, gives -1 here, which leaves no entry
    // selected.
    const int i = m_zoomBox->findData(zoom);
    m_zoomBox->setCurrentIndex(i);
    if (i < 0) m_zoomBox->setEditText(QStringLiteral("%1%").arg(qRound(zoom * 100)));
    refresh();
}

// Prints the document already on view, without composing it again; the current page and zoom have
// no influence.
PrintResult ReportViewer::print() {
    return ReportPrinter(m_services).print(m_doc, m_record);
}

void ReportViewer::refresh() {
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(pageCount()));
    m_first->setEnabled(m_page > 0);
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < pageCount());
    m_last->setEnabled(m_page + 1 < pageCount());
    // On a 96 dpi screen a zoom of 1.5 renders at 144 dpi, so the page is drawn afresh at each
    // zoom and not stretched.
    const double dpi = logicalDpiX() * m_zoom;
    m_pageView->setPixmap(QPixmap::fromImage(m_doc.pageImage(m_page, dpi)));
    // The scroll area does not resize its widget by default, so the label must take the pixmap's
    // size itself for the scroll bars to match.
    m_pageView->adjustSize();
}

void ReportViewer::closeEvent(QCloseEvent* e) {
    finish();
    QWidget::closeEvent(e);
}

// The flag is set before the calls below, so a close or deletion they set off cannot terminate the
// layout twice.
void ReportViewer::finish() {
    if (m_finished) return;
    m_finished = true;
    m_layout->terminate();
    if (m_services.host) m_services.host->unregisterReportWindow(this);
}

} // namespace fx::report
