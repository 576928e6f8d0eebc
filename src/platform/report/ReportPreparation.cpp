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
        auto* text =
            new QLabel(QStringLiteral("Preparing the report %1 ...\nPress Esc to cancel.").arg(name), this);
        text->setObjectName(QStringLiteral("LbProgress"));
        box->addWidget(text);
        bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("ProgressBar1"));
        box->addWidget(bar);
    }
    QProgressBar* bar;
};

} // namespace

ReportPreparation* ReportPreparation::start(std::unique_ptr<Layout> layout, ReportServices services,
                                            QString record, QWidget* opener,
                                            std::function<void(ReportViewer*)> done, Pace pace) {
    auto* p = new ReportPreparation(std::move(layout), std::move(services), std::move(record), opener,
                                    std::move(done), pace);
    // The first step runs from the event loop, so the screen that asked paints its wait panel first.
    p->m_services.clock.singleShot(0, p, [p] { p->readData(); });
    return p;
}

ReportPreparation::ReportPreparation(std::unique_ptr<Layout> layout, ReportServices services, QString record,
                                     QWidget* opener, std::function<void(ReportViewer*)> done, Pace pace)
    : QObject(opener), m_layout(std::move(layout)), m_services(std::move(services)),
      m_record(std::move(record)), m_opener(opener), m_done(std::move(done)), m_pace(pace) {
    setObjectName(QStringLiteral("ReportPreparation"));
    m_startedMs = m_services.clock.tickMs();
}

ReportPreparation::~ReportPreparation() {
    if (m_box) delete m_box.data();
    // Stopped before the end (its screen closed): the layout's data closes with it.
    if (!m_finished && m_layout) m_layout->terminate();
}

void ReportPreparation::readData() {
    try {
        m_layout->initialize();
        ReportData data = m_layout->dataSource() ? m_layout->dataSource()->fetch() : ReportData{};
        m_composition = std::make_unique<Composition>(*m_layout, std::move(data), m_services.clock.now(),
                                                      defaultPaper(m_services));
    } catch (const std::exception& e) {
        // The box lets events through: the screen that owns this preparation may close meanwhile.
        const QPointer<ReportPreparation> self(this);
        m_services.prompter.message(QString::fromLocal8Bit(e.what()), PromptIcon::Error);
        if (!self) return;
        m_layout->terminate();
        finish(nullptr);
        return;
    }
    step();
}

void ReportPreparation::step() {
    if (m_finished || !m_composition) return; // given up: a slice still queued finds nothing to do
    if (m_composition->step(m_pace.recordsPerSlice)) {
        Document doc = m_composition->take();
        m_composition.reset();
        if (m_box) delete m_box.data();
        ReportViewer* v =
            ReportViewer::open(std::move(m_layout), std::move(doc), m_services, m_record, m_opener.data());
        finish(v);
        return;
    }
    if (!m_box && m_services.clock.tickMs() - m_startedMs >= m_pace.progressAfterMs) showProgress();
    if (m_bar) {
        m_bar->setMaximum(std::max(1, m_composition->total()));
        m_bar->setValue(m_composition->done());
    }
    m_services.clock.singleShot(m_pace.sliceGapMs, this, [this] { step(); });
}

void ReportPreparation::showProgress() {
    auto* box = new ProgressBox(m_opener ? m_opener->window() : nullptr, m_layout->name());
    m_box = box;
    m_bar = box->bar;
    connect(box, &QDialog::rejected, this, &ReportPreparation::cancel);
    box->show();
}

void ReportPreparation::cancel() {
    if (m_finished) return;
    m_composition.reset();
    if (m_layout) m_layout->terminate();
    if (m_box) {
        m_box->disconnect(this);
        m_box->deleteLater();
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
