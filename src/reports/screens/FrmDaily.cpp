/*
 * Asks for a range of days or months and prepares the summary that the state rules select. OK
 * raises the busy flag and the wait panel, and after a short timer run() packs the preparation
 * into a work function for ReportPreparation. That function is written to be called repeatedly: it
 * answers More while tests or register rows are still to be read, and hands over the filled layout
 * with Ready. done() ends the busy state, so a path that stops before the preparation starts has
 * to call it too.
 */
#include "reports/screens/FrmDaily.h"

#include "data/DataEnvironment.h"
#include "platform/report/ReportPreparation.h"
#include "reports/GujaratSummary.h"
#include "reports/SummaryLayouts.h"
#include "reports/screens/ReportMenu.h"
#include "reports/screens/ScreenParts.h"
#include "shell/ScreenNames.h"
#include "shell/StationReports.h"
#include "shell/TypedDate.h"
#include "station/AppContext.h"

#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace fx::reports {

namespace {

QLabel* label(QWidget* parent, const QString& name, const QString& text, int pt = 12, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPointSize(pt);
    f.setBold(bold);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: white;"));
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(true);
    b->setMinimumSize(130, 36);
    return b;
}

} // namespace

FrmDaily::FrmDaily(AppContext& ctx, const StatementRequest& request)
    : Screen(ctx, QString::fromLatin1(screens::kDaily)) {
    setBackground(QColor(0, 0, 64));
    // The kind of statement fixes the mode for the life of the screen: it selects the picker
    // format here and is passed to periodOf in run().
    m_monthMode = isMonthly(request.kind);
    const QString format = QLatin1String(m_monthMode ? kMonthFormat : kDayFormat);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Frame1"));
    panel->setStyleSheet(QStringLiteral("QFrame#Frame1 { background: #000040; border: 2px solid white; }"));
    const QDate today = ctx.clock.today();
    m_from = new QDateEdit(panel);
    setUpPicker(m_from, QStringLiteral("DTPicker1"), format, today);
    m_to = new QDateEdit(panel);
    setUpPicker(m_to, QStringLiteral("DTPicker2"), format, today);
    m_ok = button(panel, QStringLiteral("CmdOk"), QStringLiteral("&Ok"));
    m_cancel = button(panel, QStringLiteral("CmdCnl"), QStringLiteral("&Cancel"));
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(40, 30, 40, 30);
    g->addWidget(label(panel, QStringLiteral("Label1"), QStringLiteral("From")), 0, 0);
    g->addWidget(m_from, 0, 1);
    g->addWidget(label(panel, QStringLiteral("Label2"), QStringLiteral("To")), 1, 0);
    g->addWidget(m_to, 1, 1);
    g->addWidget(m_ok, 2, 0);
    g->addWidget(m_cancel, 2, 1);

    m_wait = new QFrame(this);
    m_wait->setObjectName(QStringLiteral("FrameWait"));
    auto* w = new QVBoxLayout(m_wait);
    w->addWidget(label(m_wait, QStringLiteral("LbWait"), QStringLiteral("Please wait...,"), 18, true));
    m_wait->hide();

    auto* outer = new QGridLayout(this);
    outer->addWidget(panel, 0, 0, Qt::AlignCenter);
    outer->addWidget(m_wait, 1, 0, Qt::AlignCenter);

    // The To picker is watched so that eventFilter can set its lower limit at the moment it gets
    // the focus.
    m_to->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &FrmDaily::ok);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeSelf(); });
    applyButtonConventions();
    TypeDatesAsTyped(this, Screen::ctx().prompter);
    enableKeyPreview();
    m_from->setFocus();
}

// Enter walks from From to To to OK. Any other key, and Enter elsewhere, returns false and is not
// handled here.
bool FrmDaily::previewKey(QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    QWidget* f = QApplication::focusWidget();
    // A child of a picker counts as the picker, since the focus may sit on a widget inside it.
    auto inside = [f](QWidget* w) { return f && (f == w || w->isAncestorOf(f)); };
    // With the To picker hidden, Enter goes straight on to OK.
    if (inside(m_from)) {
        (m_to->isVisible() ? static_cast<QWidget*>(m_to) : m_ok)->setFocus();
        return true;
    }
    if (inside(m_to)) {
        m_ok->setFocus();
        return true;
    }
    return false;
}

bool FrmDaily::eventFilter(QObject* watched, QEvent* e) {
    // The limit is taken from From each time To is entered. Qt lifts an earlier date to the new
    // minimum: with From at 10 May, a To of 3 May becomes 10 May.
    if (watched == m_to && e->type() == QEvent::FocusIn) m_to->setMinimumDate(m_from->date());
    return Screen::eventFilter(watched, e);
}

void FrmDaily::ok() {
    // The flag is set before the timer starts, so a second OK within the 50 ms, or during the
    // preparation, does nothing.
    if (m_busy) return;
    m_busy = true;
    // The wait panel paints first; the summary is the next step.
    m_wait->show();
    ctx().clock.singleShot(50, this, [this] { run(); });
}

void FrmDaily::run() {
    AppContext& c = ctx();
    // The period is fixed here and captured by value, so changing the pickers while slices are
    // running does not alter the report.
    const ReportPeriod period = periodOf(m_from->date(), m_to->date(), m_monthMode);
    const StateRules rules = c.rules();
    // Leaving without done() would keep the busy flag up and make OK ignore every further click.
    if (!c.mainDb || !c.dataEnvironment) {
        done();
        return;
    }
    const report::PreparationPace pace = parts::pace(c);
    report::GroundworkSlice work;
    if (rules.gujaratSummary()) {
        // The period is counted a slice of tests at a time, then GJ_SUM is written; the layout reads it
        // through the same connection that wrote it: no pause is needed.
        auto count = std::make_shared<std::optional<GujaratCount>>();
        // The counter sits behind a shared pointer held by the lambda, which lets the count go on
        // from one call to the next.
        work = [this, count, period, rows = pace.recordsPerSlice](std::unique_ptr<report::Layout>& out) {
            AppContext& app = ctx();
            // The optional is empty on the first call only, so the count is opened once, within
            // the first slice.
            if (!*count) count->emplace(*app.mainDb, period.from, period.to);
            if (!(*count)->step(rows)) return report::Groundwork::More;
            // Summary and found flag are taken out first, because the reset below destroys the
            // counter they come from.
            const GujaratSummary summary = (*count)->summary();
            const bool found = (*count)->found();
            count->reset(); // the reading statement closes before GJ_SUM is written
            if (!found) {
                app.prompter.message(QStringLiteral("No data found"), PromptIcon::Information);
                return report::Groundwork::GiveUp;
            }
            writeGujaratSum(*app.mainDb, summary);
            out = RptGJ_Sum();
            FillGJSum(*out, *app.dataEnvironment, period, app.profile, summary.totalCancelled);
            return report::Groundwork::Ready;
        };
    } else if (rules.westBengalSummary()) {
        // The register's row count is its caption: the register is read a slice at a time first.
        auto layout = std::make_shared<std::unique_ptr<report::Layout>>();
        // The layout under construction is kept between calls in the same way, and reaches the
        // caller only when the reading has ended.
        work = [this, layout, period, rows = pace.recordsPerSlice](std::unique_ptr<report::Layout>& out) {
            AppContext& app = ctx();
            // Creating and binding happen once, on the first call; later calls only go on reading.
            if (!*layout) {
                *layout = RptWBDailySummary();
                BindWBDailySummary(**layout, *app.dataEnvironment, period);
            }
            data::Command& cmd = app.dataEnvironment->command(QStringLiteral("Dailysummary1"));
            // The caption must wait for the last slice, as recordCount() is meant to cover the
            // whole register.
            if (!cmd.readSlice(rows)) return report::Groundwork::More;
            CaptionWBDailySummary(**layout, period, app.profile, app.clock.now(), cmd.recordCount());
            out = std::move(*layout);
            return report::Groundwork::Ready;
        };
    } else {
        // This summary is filled in a single call and does not answer More.
        work = [this, period](std::unique_ptr<report::Layout>& out) {
            AppContext& app = ctx();
            out = RptDailySummary();
            FillDailySummary(*out, *app.dataEnvironment, period, app.profile, app.clock.now());
            return report::Groundwork::Ready;
        };
    }
    report::ReportPreparation::start(
        std::move(work), stationReportServices(c), {}, this, [this](report::ReportViewer*) { done(); }, pace);
}

// Counterpart of ok(): lowers the flag and hides the panel, which makes OK work again.
void FrmDaily::done() {
    m_busy = false;
    m_wait->hide();
    // The operator goes on from OK, which shows it has the focus again.
    if (isVisible() && isEnabled()) m_ok->setFocus();
}

} // namespace fx::reports
