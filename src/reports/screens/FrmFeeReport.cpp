/*
 * Offers the fee report in two forms, each with its own panel: fees per test date for a vehicle
 * type, or fees per month of a year. The option pair at the top decides which panel shows, and
 * Enter and Esc walk forward and back through the fields of that panel. The date-wise OK first
 * rebuilds feesummary through FEE_REPORT and then fills its layout, while the yearly OK passes
 * sums from yearlyFees directly to the layout. Database work of both runs inside guarded(), and
 * the report opens only after that has succeeded.
 */
#include "reports/screens/FrmFeeReport.h"

#include "data/DataEnvironment.h"
#include "reports/YearLayouts.h"
#include "reports/screens/FrmYearly.h"
#include "reports/screens/ReportMenu.h"
#include "reports/screens/ScreenParts.h"
#include "shell/ScreenNames.h"
#include "shell/TypedDate.h"
#include "station/AppContext.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>

namespace fx::reports {

namespace {
Q_LOGGING_CATEGORY(lcFeeReport, "fx.reports")
} // namespace

using namespace parts;

FrmFeeReport::FrmFeeReport(AppContext& ctx) : Screen(ctx, QString::fromLatin1(screens::kFeeReport)) {
    setBackground(QColor(0, 0, 64));
    QFrame* top = panel(this, QStringLiteral("Frame1"));
    m_optDte = option(top, QStringLiteral("OptDte"), QStringLiteral("Date Wise"));
    m_optYr = option(top, QStringLiteral("OptYr"), QStringLiteral("Yearly"));
    // Checked before the toggled signals are connected, so the first highlight has to be set by
    // hand further down.
    m_optDte->setChecked(true);
    auto* tg = new QGridLayout(top);
    tg->addWidget(whiteLabel(top, QStringLiteral("Label1"), QStringLiteral("Fees Report"), 14), 0, 0, 1, 2);
    tg->addWidget(m_optDte, 1, 0);
    tg->addWidget(m_optYr, 1, 1);

    const QDate today = ctx.clock.today();
    m_datePanel = panel(this, QStringLiteral("Frame2"));
    m_type = new QComboBox(m_datePanel);
    m_type->setObjectName(QStringLiteral("CbType"));
    if (ctx.mainDb) {
        try {
            for (const db::Row& r :
                 ctx.mainDb->query(QStringLiteral("SELECT VType FROM vehicletype ORDER BY rowid")))
                m_type->addItem(r.text(0));
        } catch (const db::DbError& e) {
            // A station without categories offers "ALL" only.
            qCWarning(lcFeeReport).noquote() << "the vehicle categories could not be read:" << e.message();
        }
    }
    // "ALL" comes after the categories. A combo box selects its first entry by itself, so the
    // screen starts on the first category, and on "ALL" when none could be read.
    m_type->addItem(QLatin1String(kAllTypes));
    m_from = new QDateEdit(m_datePanel);
    setUpPicker(m_from, QStringLiteral("DTPicker1"), QLatin1String(kDayFormat), today);
    m_from->setDate(QDate(2003, 1, 1));
    m_to = new QDateEdit(m_datePanel);
    setUpPicker(m_to, QStringLiteral("DTPicker2"), QLatin1String(kDayFormat), today);
    m_ok = greyButton(m_datePanel, QStringLiteral("CmdOk"), QStringLiteral("&Ok"));
    m_cancel = greyButton(m_datePanel, QStringLiteral("CmdCnl"), QStringLiteral("&Cancel"));
    auto* dg = new QGridLayout(m_datePanel);
    dg->setContentsMargins(40, 30, 40, 30);
    dg->addWidget(whiteLabel(m_datePanel, QStringLiteral("Label2"), QStringLiteral("Vehicle Type")), 0, 0);
    dg->addWidget(m_type, 0, 1);
    dg->addWidget(whiteLabel(m_datePanel, QStringLiteral("Label3"), QStringLiteral("From")), 1, 0);
    dg->addWidget(m_from, 1, 1);
    dg->addWidget(whiteLabel(m_datePanel, QStringLiteral("Label4"), QStringLiteral("To")), 2, 0);
    dg->addWidget(m_to, 2, 1);
    dg->addWidget(m_ok, 3, 0);
    dg->addWidget(m_cancel, 3, 1);

    m_yearPanel = panel(this, QStringLiteral("Frame3"));
    m_year = new QComboBox(m_yearPanel);
    m_year->setObjectName(QStringLiteral("CbYr"));
    fillYears();
    // The year starts unchosen, and okYear refuses to run until one is picked.
    m_year->setCurrentIndex(-1);
    m_fyr = option(m_yearPanel, QStringLiteral("OptFyr"), QStringLiteral("Financial year"));
    m_cyr = option(m_yearPanel, QStringLiteral("OptCyr"), QStringLiteral("Calender year"));
    m_fyr->setChecked(true);
    m_ok1 = greyButton(m_yearPanel, QStringLiteral("Cmdok1"), QStringLiteral("Ok"));
    m_cancel1 = greyButton(m_yearPanel, QStringLiteral("CmdCnl1"), QStringLiteral("Cancel"));
    auto* yg = new QGridLayout(m_yearPanel);
    yg->setContentsMargins(40, 30, 40, 30);
    yg->addWidget(whiteLabel(m_yearPanel, QStringLiteral("Label5"), QStringLiteral("Select the year")), 0, 0);
    yg->addWidget(m_year, 0, 1);
    yg->addWidget(m_fyr, 1, 0);
    yg->addWidget(m_cyr, 1, 1);
    yg->addWidget(m_ok1, 2, 0);
    yg->addWidget(m_cancel1, 2, 1);

    auto* outer = new QGridLayout(this);
    outer->addWidget(top, 0, 0, Qt::AlignHCenter | Qt::AlignBottom);
    outer->addWidget(m_datePanel, 1, 0, Qt::AlignHCenter | Qt::AlignTop);
    // Both panels share one grid cell, so only one of them may be visible at a time; showPanel
    // keeps to that.
    outer->addWidget(m_yearPanel, 1, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_yearPanel->hide();

    // The chosen option of each pair shows yellow and italic, whether chosen by key, click or the code.
    for (QRadioButton* o : {m_optDte, m_optYr})
        connect(o, &QRadioButton::toggled, this, [this] {
            highlight({m_optDte, m_optYr}, m_optYr->isChecked() ? m_optYr : m_optDte);
        });
    // Switching a pair toggles both of its buttons, so the highlight is worked out from the
    // checked state and not from the button that sent the signal.
    for (QRadioButton* o : {m_fyr, m_cyr})
        connect(o, &QRadioButton::toggled, this, [this] {
            highlight({m_fyr, m_cyr}, m_cyr->isChecked() ? m_cyr : m_fyr->isChecked() ? m_fyr : nullptr);
        });
    highlight({m_optDte, m_optYr}, m_optDte);
    highlight({m_fyr, m_cyr}, m_fyr);
    // clicked is used because setChecked does not emit it: showPanel can check the option without
    // being called again.
    connect(m_optDte, &QRadioButton::clicked, this, [this] { showPanel(false); });
    connect(m_optYr, &QRadioButton::clicked, this, [this] { showPanel(true); });
    connect(m_ok, &QPushButton::clicked, this, &FrmFeeReport::okDates);
    connect(m_ok1, &QPushButton::clicked, this, &FrmFeeReport::okYear);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeSelf(); });
    connect(m_cancel1, &QPushButton::clicked, this, [this] { closeSelf(); });
    for (QObject* o :
         {static_cast<QObject*>(m_to), static_cast<QObject*>(m_year), static_cast<QObject*>(m_ok1)})
        o->installEventFilter(this);
    applyButtonConventions();
    TypeDatesAsTyped(this, Screen::ctx().prompter);
    enableKeyPreview();
    m_optDte->setFocus();
}

// Rebuilds the list from the current year and puts the earlier choice back by its text. findText
// gives -1 for a year no longer listed, which leaves the box unchosen.
void FrmFeeReport::fillYears() {
    const QString chosen = m_year->currentText();
    m_year->clear();
    m_year->addItems(reportYears(ctx().clock.today().year()));
    m_year->setCurrentIndex(chosen.isEmpty() ? -1 : m_year->findText(chosen));
}

// Sets option and panel together, so that the checked option matches the visible panel, whichever
// way the call came.
void FrmFeeReport::showPanel(bool yearly) {
    (yearly ? m_optYr : m_optDte)->setChecked(true);
    m_datePanel->setVisible(!yearly);
    m_yearPanel->setVisible(yearly);
}

// Enter goes type, From, To, OK in the date panel, and year, year kind, OK in the yearly one; Esc
// goes the same way back up to the top option. It returns true only when it has moved the focus,
// so Enter on an OK button is left to other handling.
bool FrmFeeReport::previewKey(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool esc = e->key() == Qt::Key_Escape;
    if (!enter && !esc) return false;
    QWidget* f = QApplication::focusWidget();
    auto inside = [f](QWidget* w) { return f && (f == w || w->isAncestorOf(f)); };
    auto go = [](QWidget* w) {
        w->setFocus();
        return true;
    };
    // Esc on the yearly buttons returns to the year kind that is checked, or to the financial year
    // when neither is.
    QRadioButton* yearOption = m_cyr->isChecked() ? m_cyr : m_fyr;
    if (enter) {
        if (f == m_optDte) {
            // The panel is shown before the focus moves, because a hidden field cannot take the
            // focus.
            showPanel(false);
            return go(m_type);
        }
        if (f == m_optYr) {
            showPanel(true);
            return go(m_year);
        }
        if (f == m_type) return go(m_from);
        if (inside(m_from)) return go(m_to);
        if (inside(m_to)) return go(m_ok);
        // Only the focus moves here: a checked "Calender year" stays checked until the operator
        // changes it.
        if (f == m_year) return go(m_fyr);
        if (f == m_fyr || f == m_cyr) return go(m_ok1);
        return false;
    }
    if (f == m_type) return go(m_optDte);
    if (inside(m_from)) return go(m_type);
    if (inside(m_to)) return go(m_from);
    if (f == m_ok || f == m_cancel) return go(m_to);
    if (f == m_year) return go(m_optYr);
    if (f == m_fyr || f == m_cyr) return go(m_year);
    if (f == m_ok1 || f == m_cancel1) return go(yearOption);
    return false;
}

bool FrmFeeReport::eventFilter(QObject* watched, QEvent* e) {
    // The limit for To and the list of years are refreshed on entry, so they follow the From date
    // and the clock. The yearly OK sends the focus on through a zero timer, which lets the focus
    // change under way finish first.
    if (e->type() == QEvent::FocusIn) {
        if (watched == m_to) m_to->setMinimumDate(m_from->date());
        if (watched == m_year) fillYears();
        // The yearly OK does not keep the focus while no year is chosen.
        if (watched == m_ok1 && m_year->currentIndex() < 0)
            ctx().clock.singleShot(0, this, [this] { m_year->setFocus(); });
        else if (watched == m_ok1 && !m_fyr->isChecked() && !m_cyr->isChecked())
            ctx().clock.singleShot(0, this, [this] { m_cyr->setFocus(); });
    }
    return Screen::eventFilter(watched, e);
}

void FrmFeeReport::okDates() {
    AppContext& c = ctx();
    // The disabled button doubles as the mark that a report is open, so the method also tests it
    // for calls that do not come from a click.
    if (!c.mainDb || !c.dataEnvironment || !m_ok->isEnabled()) return;
    const QDate from = m_from->date(), to = m_to->date();
    const QString type = m_type->currentText();
    std::unique_ptr<report::Layout> layout;
    int rows = 0;
    // The table is rebuilt in one transaction: a failure leaves it as it was and is told.
    if (!guarded(c, [&] {
            rows = FEE_REPORT(*c.mainDb, from, to, type);
            // Leaves only the lambda, with the layout still null; the row count then leads to the
            // message below, outside the guard.
            if (rows == 0) return;
            layout = RptFeeSummary();
            FillFeeSummary(*layout, *c.dataEnvironment, from, to, type, c.profile, c.clock.today());
        }))
        return;
    if (rows == 0) {
        c.prompter.message(QStringLiteral("No Data"), PromptIcon::Information);
        return;
    }
    // Switched off until showReport calls back, so feesummary is not rebuilt by another OK in the
    // meantime.
    m_ok->setEnabled(false);
    showReport(c, this, std::move(layout), [this] { m_ok->setEnabled(true); });
}

void FrmFeeReport::okYear() {
    AppContext& c = ctx();
    // Repeats the test made when the button gets the focus, because that one only moves the focus
    // and does not stop a click.
    if (m_year->currentIndex() < 0) {
        m_year->setFocus();
        return;
    }
    if (!c.mainDb || !c.dataEnvironment) return;
    // The financial option decides what the number covers: 2008 means April 2008 to March 2009, or
    // else January to December 2008.
    const ReportYear year{m_year->currentText().toInt(), m_fyr->isChecked()};
    std::unique_ptr<report::Layout> layout;
    if (!guarded(c, [&] {
            // The sums are read without writing a table. A year without tests gives twelve zeros
            // and still opens the report, unlike the date-wise form with its "No Data" message.
            const YearFees fees = yearlyFees(*c.mainDb, year);
            layout = RptFeeYrSummary();
            FillFeeYrSummary(*layout, *c.dataEnvironment, year, fees, c.profile, c.clock.today());
        }))
        return;
    showReport(c, this, std::move(layout));
}

} // namespace fx::reports
