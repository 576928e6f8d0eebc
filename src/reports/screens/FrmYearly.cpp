/*
 * Asks for a year and for its kind, financial or calendar, then counts that year's figures and
 * opens the yearly statement. The constructor offers the years with none selected and the
 * financial kind checked. ok() refuses to go on until both choices are there, reads the counts
 * from the main database and fills the layout through the data environment. Enter leads from the
 * year to the kind and on to OK.
 */
#include "reports/screens/FrmYearly.h"

#include "data/DataEnvironment.h"
#include "reports/YearLayouts.h"
#include "reports/screens/ScreenParts.h"
#include "shell/ScreenNames.h"
#include "shell/TypedDate.h"
#include "station/AppContext.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace fx::reports {

using namespace parts;

// With 2005 as the current year the list is 2003, 2004, 2005. A current year before 2003 gives an
// empty list, and ok() then keeps asking for a year.
QStringList reportYears(int currentYear) {
    QStringList years;
    for (int y = 2003; y <= currentYear; ++y)
        years << QString::number(y);
    return years;
}

FrmYearly::FrmYearly(AppContext& ctx) : Screen(ctx, QString::fromLatin1(screens::kYearly)) {
    setBackground(QColor(0, 0, 64));
    QFrame* p = panel(this, QStringLiteral("Frame1"));
    m_years = new QComboBox(p);
    m_years->setObjectName(QStringLiteral("Combo1"));
    m_years->addItems(reportYears(ctx.clock.today().year()));
    // A combo box selects its first item when items are added, so the selection is cleared
    // afterwards. ok() takes the index -1 as no year chosen.
    m_years->setCurrentIndex(-1);
    m_financial = option(p, QStringLiteral("Option1"), QStringLiteral("Financial Year"));
    m_calendar = option(p, QStringLiteral("Option2"), QStringLiteral("Calender Year"));
    m_financial->setChecked(true);
    highlight({m_financial, m_calendar}, m_financial, true);
    m_ok = greyButton(p, QStringLiteral("Cmdok"), QStringLiteral("&Ok"));
    m_cancel = greyButton(p, QStringLiteral("CmdCnl"), QStringLiteral("&Cancel"));
    auto* g = new QGridLayout(p);
    g->setContentsMargins(40, 30, 40, 30);
    g->addWidget(whiteLabel(p, QStringLiteral("Label1"), QStringLiteral("Select the year")), 0, 0);
    g->addWidget(m_years, 0, 1);
    g->addWidget(m_financial, 1, 0);
    g->addWidget(m_calendar, 1, 1);
    g->addWidget(m_ok, 2, 0);
    g->addWidget(m_cancel, 2, 1);
    auto* outer = new QGridLayout(this);
    outer->addWidget(p, 0, 0, Qt::AlignCenter);
    for (QRadioButton* o : {m_financial, m_calendar})
        connect(o, &QRadioButton::clicked, this, [this, o] {
            highlight({m_financial, m_calendar}, o, true);
        });
    connect(m_ok, &QPushButton::clicked, this, &FrmYearly::ok);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeSelf(); });
    applyButtonConventions();
    TypeDatesAsTyped(this, Screen::ctx().prompter);
    enableKeyPreview();
    m_years->setFocus();
}

bool FrmYearly::previewKey(QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    QWidget* f = QApplication::focusWidget();
    if (f == m_years) {
        // Enter on the year goes back to the financial kind even if calendar was checked before.
        // setChecked does not emit clicked, so the highlight has to be set here as well.
        m_financial->setChecked(true);
        highlight({m_financial, m_calendar}, m_financial, true);
        m_financial->setFocus();
        return true;
    }
    if (f == m_financial || f == m_calendar) {
        m_ok->setFocus();
        return true;
    }
    return false;
}

void FrmYearly::ok() {
    AppContext& c = ctx();
    if (m_years->currentIndex() < 0) {
        c.prompter.message(QStringLiteral("Select the year"), PromptIcon::Error);
        m_years->setFocus();
        return;
    }
    if (!m_financial->isChecked() && !m_calendar->isChecked()) {
        c.prompter.message(QStringLiteral("Select year choice"), PromptIcon::Information);
        return;
    }
    if (!c.mainDb || !c.dataEnvironment) return;
    // One of the two options is checked by now, so calendar not checked means financial. The items
    // come from reportYears, so the text converts to a number, "2004" to 2004.
    const ReportYear year{m_years->currentText().toInt(), !m_calendar->isChecked()};
    std::unique_ptr<report::Layout> layout;
    // The counts are read before the layout is made, as FillYear needs them. When guarded returns
    // false, no report is opened.
    if (!guarded(c, [&] {
            const YearCounts counts = yearlyCounts(*c.mainDb, year);
            layout = RptYear();
            FillYear(*layout, *c.dataEnvironment, year, counts, c.profile, c.clock.today());
        }))
        return;
    showReport(c, this, std::move(layout));
}

} // namespace fx::reports
