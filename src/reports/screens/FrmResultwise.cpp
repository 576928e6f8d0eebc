/*
 * Lets the user pick a test result and a date range, then fills a summary layout for them and
 * opens it as a report. The constructor builds and connects the widgets, and ok() reads the
 * options and dates afresh at each click, so no choice is stored apart from the widgets. Enter
 * walks the focus from the options through From and To to OK. The range is put in order when To
 * gets the focus, not while From is being edited.
 */
#include "reports/screens/FrmResultwise.h"

#include "data/DataEnvironment.h"
#include "reports/YearLayouts.h"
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
#include <QRadioButton>

namespace fx::reports {

using namespace parts;

FrmResultwise::FrmResultwise(AppContext& ctx) : Screen(ctx, QString::fromLatin1(screens::kResultwise)) {
    setBackground(QColor(0, 0, 64));
    QFrame* p = panel(this, QStringLiteral("Frame1"));
    m_pass = option(p, QStringLiteral("OptPass"), QStringLiteral("Pass"));
    m_fail = option(p, QStringLiteral("OptFail"), QStringLiteral("Fail "));
    m_abort = option(p, QStringLiteral("OptAbort"), QStringLiteral("Aborted"));
    // No option starts chosen: the buttons are exclusive only once one is clicked.
    const QDate today = ctx.clock.today();
    m_from = new QDateEdit(p);
    setUpPicker(m_from, QStringLiteral("DTPicker1"), QStringLiteral("dd/MM/yy"), today);
    // setUpPicker leaves the picker on today, so the start is set after it. 1 January 2003 is also
    // the lowest date the picker accepts, so the first range offered is the widest one.
    m_from->setDate(QDate(2003, 1, 1));
    m_to = new QDateEdit(p);
    setUpPicker(m_to, QStringLiteral("DTPicker2"), QStringLiteral("dd/MM/yy"), today);
    m_ok = greyButton(p, QStringLiteral("CmdOk"), QStringLiteral("&Ok"));
    m_cancel = greyButton(p, QStringLiteral("CmdCnl"), QStringLiteral("&Cancel"));
    auto* g = new QGridLayout(p);
    g->setContentsMargins(40, 30, 40, 30);
    g->addWidget(m_pass, 0, 0);
    g->addWidget(m_fail, 0, 1);
    g->addWidget(m_abort, 0, 2);
    g->addWidget(whiteLabel(p, QStringLiteral("Label1"), QStringLiteral("From date")), 1, 0);
    g->addWidget(m_from, 1, 1, 1, 2);
    g->addWidget(whiteLabel(p, QStringLiteral("Label2"), QStringLiteral("To date")), 2, 0);
    g->addWidget(m_to, 2, 1, 1, 2);
    g->addWidget(m_ok, 3, 0);
    g->addWidget(m_cancel, 3, 2);
    auto* outer = new QGridLayout(this);
    outer->addWidget(p, 0, 0, Qt::AlignCenter);
    // clicked follows the user's own choice; a setChecked in code would not emit it and would
    // leave the highlight as it was.
    for (QRadioButton* o : {m_pass, m_fail, m_abort})
        connect(o, &QRadioButton::clicked, this, [this, o] { highlight({m_pass, m_fail, m_abort}, o); });
    m_to->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &FrmResultwise::ok);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeSelf(); });
    applyButtonConventions();
    // The constructor's parameter hides the inherited ctx(), hence the qualified call.
    TypeDatesAsTyped(this, Screen::ctx().prompter);
    enableKeyPreview();
    m_pass->setFocus();
}

QString FrmResultwise::resultValue() const {
    if (m_pass->isChecked()) return QStringLiteral("PASS");
    if (m_fail->isChecked()) return QStringLiteral("FAIL");
    return QStringLiteral("ABORTED");
}

bool FrmResultwise::previewKey(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool esc = e->key() == Qt::Key_Escape;
    if (!enter && !esc) return false;
    QWidget* f = QApplication::focusWidget();
    // The focus may sit on a child of the date picker, such as its line edit, so children count as
    // inside.
    auto inside = [f](QWidget* w) { return f && (f == w || w->isAncestorOf(f)); };
    if (enter && (f == m_pass || f == m_fail || f == m_abort)) {
        m_from->setFocus();
        return true;
    }
    if (inside(m_from)) {
        (enter ? static_cast<QWidget*>(m_to) : m_pass->isChecked() ? m_pass : m_fail)->setFocus();
        return true;
    }
    if (inside(m_to)) {
        (enter ? static_cast<QWidget*>(m_ok) : m_from)->setFocus();
        return true;
    }
    return false;
}

bool FrmResultwise::eventFilter(QObject* watched, QEvent* e) {
    // Raising the minimum also moves a To date that lies before it: with From on 10 March and To
    // on 5 March, To becomes 10 March.
    if (watched == m_to && e->type() == QEvent::FocusIn) m_to->setMinimumDate(m_from->date());
    return Screen::eventFilter(watched, e);
}

// Without a data environment the click does nothing. The filled layout is moved into showReport,
// so it cannot be used here afterwards.
void FrmResultwise::ok() {
    AppContext& c = ctx();
    if (!c.dataEnvironment) return;
    std::unique_ptr<report::Layout> layout = RptResultdteSummary();
    FillResultSummary(*layout, *c.dataEnvironment, m_from->date(), m_to->date(), resultValue(), c.profile,
                      c.clock.today());
    showReport(c, this, std::move(layout));
}

} // namespace fx::reports
