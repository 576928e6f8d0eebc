#include "platform/report/ReportPreparation.h"

#include <QPointer>

#include "platform/report/ReportViewer.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <exception>

namespace fx::report {

namespace {

// The progress box: modal to the keyboard and mouse, shown without an event loop of its own; ESC (or
// closing it) gives the report up.
class ProgressBox final : public QDialog {
public:
    ProgressBox(QWidget* parent, const QString& name) : QDialog(parent) {
        setObjectName(QStringLiteral("FrmProgress"));
        setWindowTitle(QStringLiteral("Fumetrix"));
        setWindowModality(Qt::ApplicationModal);
        auto* box = new QVBoxLayout(this);
        text = new QLabel(this);
        text->setObjectName(QStringLiteral("LbProgress"));
        setName(name);
        box->addWidget(text);
        bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("ProgressBar1"));
        box->addWidget(bar);
    }
    // The report's name once the screen's groundwork has made its layout.
    void setName(const QString& name) {
        text->setText(name.isEmpty()
                          ? QStringLiteral("Preparing the report ...\nPress Esc to cancel.")
                          : QStringLiteral("Preparing the report %1 ...\nPress Esc to cancel.").arg(name));
    }
    QLabel* text;
    QProgressBar* bar;
};

} // namespace

ReportPreparation* ReportPreparation::start(std::unique_ptr<Layout> layout, ReportServices services,
                                            QString record, QWidget* opener,
                                            std::function<void(ReportViewer*)> done, Pace pace) {
    auto held = std::make_shared<std::unique_ptr<Layout>>(std::move(layout));
    return start(
        [held](std::unique_ptr<Layout>& out) {
            out = std::move(*held);
            return Groundwork::Ready;
        },
        std::move(services), std::move(record), opener, std::move(done), pace);
}

ReportPreparation* ReportPreparation::start(GroundworkSlice work, ReportServices services, QString record,
                                            QWidget* opener, std::function<void(ReportViewer*)> done,
                                            Pace pace) {
    auto* p = new ReportPreparation(std::move(work), std::move(services), std::move(record), opener,
                                    std::move(done), pace);
    // The first step runs from the event loop, so the screen that asked paints its wait panel first.
    p->next(&ReportPreparation::groundwork);
    return p;
}

ReportPreparation::ReportPreparation(GroundworkSlice work, ReportServices services, QString record,
                                     QWidget* opener, std::function<void(ReportViewer*)> done, Pace pace)
    : QObject(opener), m_work(std::move(work)), m_services(std::move(services)), m_record(std::move(record)),
      m_opener(opener), m_done(std::move(done)), m_pace(pace) {
    setObjectName(QStringLiteral("ReportPreparation"));
    m_startedMs = m_services.clock.tickMs();
}

ReportPreparation::~ReportPreparation() {
    if (m_box) delete m_box.data();
    // Stopped before the end (its screen closed): the layout's data closes with it.
    if (!m_finished && m_layout) m_layout->terminate();
}

void ReportPreparation::next(void (ReportPreparation::*slice)()) {
    m_services.clock.singleShot(m_pace.sliceGapMs, this, [this, slice] {
        if (m_finished) return; // given up: a slice still queued finds nothing to do
        try {
            (this->*slice)();
        } catch (const std::exception& e) {
            // The box lets events through: the screen that owns this preparation may close meanwhile.
            const QPointer<ReportPreparation> self(this);
            if (m_box) m_box->hide();
            m_services.prompter.message(QString::fromLocal8Bit(e.what()), PromptIcon::Error);
            if (self) giveUp();
        }
    });
}

void ReportPreparation::groundwork() {
    std::unique_ptr<Layout> layout;
    const Groundwork g = m_work(layout);
    if (g == Groundwork::GiveUp) {
        giveUp();
        return;
    }
    if (g == Groundwork::More) {
        checkProgress(0, 0);
        next(&ReportPreparation::groundwork);
        return;
    }
    m_work = nullptr; // what the groundwork held (an open statement) goes now
    if (!layout) {
        giveUp();
        return;
    }
    m_layout = std::move(layout);
    if (m_box) static_cast<ProgressBox*>(m_box.data())->setName(m_layout->name());
    m_layout->initialize();
    readData();
}

void ReportPreparation::readData() {
    // The rows come a slice at a time (a source that reads them at once says it is done at once).
    DataSource* source = m_layout->dataSource();
    if (source && !source->readSlice(m_pace.recordsPerSlice)) {
        checkProgress(0, 0);
        next(&ReportPreparation::readData);
        return;
    }
    ReportData data = source ? source->fetch() : ReportData{};
    // Page by page: the window keeps the rows, not every page laid out (a long report has thousands); it
    // lays out the page it shows, and each page again as it prints.
    m_composition = std::make_unique<Composition>(*m_layout, std::move(data), m_services.clock.now(),
                                                  defaultPaper(m_services), true);
    step();
}

void ReportPreparation::step() {
    if (m_finished || !m_composition) return;
    if (m_composition->step(m_pace.recordsPerSlice)) {
        Document doc = m_composition->take();
        m_composition.reset();
        if (m_box) delete m_box.data();
        ReportViewer* v =
            ReportViewer::open(std::move(m_layout), std::move(doc), m_services, m_record, m_opener.data());
        finish(v);
        return;
    }
    checkProgress(m_composition->done(), std::max(1, m_composition->total()));
    next(&ReportPreparation::step);
}

void ReportPreparation::checkProgress(int done, int total) {
    if (!m_box && m_services.clock.tickMs() - m_startedMs >= m_pace.progressAfterMs) showProgress();
    if (m_bar) {
        // Before the pages are laid out the amount of work is not known: the bar only shows it goes on.
        m_bar->setMaximum(total);
        m_bar->setValue(done);
    }
}

void ReportPreparation::showProgress() {
    auto* box =
        new ProgressBox(m_opener ? m_opener->window() : nullptr, m_layout ? m_layout->name() : QString());
    m_box = box;
    m_bar = box->bar;
    connect(box, &QDialog::rejected, this, &ReportPreparation::cancel);
    box->show();
}

void ReportPreparation::cancel() {
    if (m_finished) return;
    giveUp();
}

void ReportPreparation::giveUp() {
    m_composition.reset();
    m_work = nullptr;
    if (m_layout) m_layout->terminate();
    if (m_box) {
        m_box->disconnect(this);
        m_box->hide();
        m_box->deleteLater();
        // Without a window manager nothing gives the screen's window back its keyboard once the box goes:
        // the control that had the focus takes it (and shows it) again.
        if (m_opener && m_opener->isVisible()) m_opener->window()->activateWindow();
    }
    finish(nullptr);
}

void ReportPreparation::finish(ReportViewer* shown) {
    m_finished = true;
    m_bar = nullptr;
    if (auto done = std::move(m_done)) done(shown);
    deleteLater();
}

} // namespace fx::report
