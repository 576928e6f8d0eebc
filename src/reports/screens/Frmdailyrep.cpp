/*
 * Takes one date, or one month, and opens the state statement that the station's rules and the
 * requested kind call for. The constructor fixes the kind and the day or month mode for the life
 * of the screen. ok() tries the Madurai rule, then Kerala, then Karnataka and Delhi together, and
 * each branch fills its layout inside guarded. A branch that finds nothing to print leaves the
 * layout null, which the end of ok() tells apart from a failure. OK stays disabled while a report
 * is open, until done() runs.
 */
#include "reports/screens/Frmdailyrep.h"

#include "data/DataEnvironment.h"
#include "reports/ReportPeriod.h"
#include "reports/StateLayouts.h"
#include "reports/screens/ReportMenu.h"
#include "reports/screens/ScreenParts.h"
#include "shell/ScreenNames.h"
#include "shell/TypedDate.h"
#include "station/AppContext.h"

#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace fx::reports {

using namespace parts;

Frmdailyrep::Frmdailyrep(AppContext& ctx, const StatementRequest& request)
    : Screen(ctx, QString::fromLatin1(screens::kDailyRep)), m_monthMode(isMonthly(request.kind)),
      m_kind(request.kind) {
    setBackground(QColor(0, 0, 64));
    QFrame* p = panel(this, QStringLiteral("Frame1"));
    // An empty label in the request means the default text; the report menu sends its own for the
    // monthly summary, "Select the month".
    m_label =
        whiteLabel(p, QStringLiteral("Label1"),
                   request.pickerLabel.isEmpty() ? QStringLiteral("Select the date") : request.pickerLabel);
    m_date = new QDateEdit(p);
    setUpPicker(m_date, QStringLiteral("DTPicker1"), QLatin1String(m_monthMode ? kMonthFormat : kDayFormat),
                ctx.clock.today());
    m_ok = greyButton(p, QStringLiteral("OKButton"), QStringLiteral("&OK"));
    m_cancel = greyButton(p, QStringLiteral("CancelButton"), QStringLiteral("&Cancel"));
    auto* g = new QGridLayout(p);
    g->setContentsMargins(40, 30, 40, 30);
    g->addWidget(m_label, 0, 0);
    g->addWidget(m_date, 0, 1);
    g->addWidget(m_ok, 1, 0);
    g->addWidget(m_cancel, 1, 1);
    auto* outer = new QGridLayout(this);
    outer->addWidget(p, 0, 0, Qt::AlignCenter);
    connect(m_ok, &QPushButton::clicked, this, &Frmdailyrep::ok);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeSelf(); });
    applyButtonConventions();
    TypeDatesAsTyped(this, Screen::ctx().prompter);
    enableKeyPreview();
    m_date->setFocus();
}

bool Frmdailyrep::previewKey(QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    QWidget* f = QApplication::focusWidget();
    // The focus may be on the picker's inner line edit rather than on the picker, so its children
    // count too.
    if (f && (f == m_date || m_date->isAncestorOf(f))) {
        m_ok->setFocus();
        return true;
    }
    return false;
}

void Frmdailyrep::ok() {
    AppContext& c = ctx();
    // A disabled OK means that a report from this screen is still open, so a second one is not
    // started.
    if (!c.mainDb || !c.dataEnvironment || !m_ok->isEnabled()) return;
    const QDate picked = m_date->date();
    // The tables and lists are read by this period, while the layouts are given the picked date
    // itself.
    const ReportPeriod period = periodOf(picked, picked, m_monthMode);
    const StateRules rules = c.rules();
    const QDate today = c.clock.today();
    data::DataEnvironment& env = *c.dataEnvironment;
    std::unique_ptr<report::Layout> layout;
    // The statements' work tables are written and read through the same connection: no pause is needed
    // before the layout reads them.
    const bool filled = guarded(c, [&] {
        // The first matching rule wins and returns. This statement works on the year and month of
        // the picked date, whatever the screen's mode.
        if (rules.maduraiStatement()) {
            const MaduraiTotals t = fillRepmad(*c.mainDb, picked.year(), picked.month());
            layout = RptMadurai();
            FillMadurai(*layout, env, picked, t, c.profile, today);
            return;
        }
        if (rules.keralaStatement()) {
            fillTempreading(*c.mainDb, period.from, period.to);
            layout = RptKerala();
            FillKerala(*layout, env, picked, c.profile);
            return;
        }
        // Karnataka goes before Delhi if both rules hold. With neither, the layout stays null.
        const bool ka = rules.karnatakaStatements();
        if (!ka && !rules.delhiStatements()) return;
        const bool rejected = ka && m_kind == StatementKind::RejectedReport;
        // Delhi has just the day list here, because in month mode it takes the summary branch
        // below and never uses this value.
        const StateList list = !ka           ? StateList::DelhiDay
                               : m_monthMode ? StateList::KarnatakaMonth
                               : rejected    ? StateList::KarnatakaRejects
                                             : StateList::KarnatakaDay;
        // On Delhi, month mode alone means the summary. On Karnataka the kind must be
        // MonthlySummary, so another kind in month mode goes on to the KarnatakaMonth list.
        const bool monthlySummary = ka ? m_kind == StatementKind::MonthlySummary : m_monthMode;
        const bool dailySummary = !monthlySummary && m_kind == StatementKind::DailySummary;
        if (monthlySummary || dailySummary) {
            // The counts say whether the period has tests (an empty one leaves a summary of zeros behind,
            // which nothing prints): its rows are not read for that.
            const DelhiCounts s = writeDelhiSummary(*c.mainDb, period.from, period.to, monthlySummary);
            if (s.tot == 0) return;
            layout = monthlySummary ? RptDelmonthlysum() : RptDelDailysum();
            FillDelhiSummary(*layout, env, dailySummary, picked, s.cancelled, c.profile);
        } else if (!selectStateList(env, list, period.from, period.to)) {
            return;
        } else if (ka) {
            layout = RptKA_report();
            FillKAReport(*layout, env, picked, m_monthMode, rejected, c.profile, c.clock.now());
        } else {
            layout = RptDelhi();
            FillDelhi(*layout, env, picked, c.profile, today);
        }
    });
    // False from guarded ends the click here, so that a failure is not reported as missing data as
    // well.
    if (!filled) return;
    if (!layout) {
        if (rules.delhiReportMenu()) c.prompter.message(QStringLiteral("No Data"), PromptIcon::Information);
        return;
    }
    // Disabled before the report opens; done() is passed along to enable the button again.
    m_ok->setEnabled(false);
    showReport(c, this, std::move(layout), [this] { done(); });
}

void Frmdailyrep::done() {
    m_ok->setEnabled(true);
}

} // namespace fx::reports
