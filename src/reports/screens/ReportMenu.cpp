/*
 * Runs the report menus: a panel of options, and behind it a date panel and a vehicle number panel
 * that take its place when an option needs them. The base class builds the two shared panels, then
 * a derived constructor adds its menu panels and calls finishLayout last. OK runs the action
 * stored for the chosen option, which opens another screen or shows one of the shared panels. The
 * date panel checks that the period has records before it asks for the viewer, unless the option
 * brought a function of its own. The chosen option and the last date panel settings are kept in
 * members between these steps.
 */
#include "reports/screens/ReportMenu.h"

#include <QPointer>

#include "platform/report/ReportViewer.h"
#include "reports/SuspiciousTests.h"
#include "reports/VehicleNumberModel.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "shell/ScreenNames.h"
#include "shell/StationReports.h"
#include "shell/TypedDate.h"
#include "station/AppContext.h"
#include "station/ScreenRequests.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fx::reports {

namespace {

// The same colour as #000040 in the panels' style sheet: hexadecimal 40 is 64.
const QColor kNavy(0, 0, 64);

// The background rule names the frame by its object name, because a plain QFrame rule would also
// match the labels, which are QFrames themselves. The name must therefore be set and must be
// usable in a style sheet selector.
QFrame* panel(QWidget* parent, const QString& name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: #000040; } QLabel, QRadioButton { color: white; }")
            .arg(name));
    return f;
}

// With autoDefault on, Enter clicks the button that has the focus. The walk by Enter in previewKey
// ends on such a button and leaves the next Enter to it.
QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(true);
    b->setMinimumSize(130, 36);
    return b;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int pt = 12, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPointSize(pt);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

// The white border drawn just inside a panel, kept fitted as the panel changes size.
void border(QFrame* panel) {
    QFrame* shape = MakeBorderShape(panel, panel->objectName() + QStringLiteral("Border"));
    struct Fit : QObject {
        QWidget *frame, *shape;
        // The frame is the parent, so this helper is deleted together with it and needs no owner
        // elsewhere.
        Fit(QWidget* f, QWidget* s) : QObject(f), frame(f), shape(s) { f->installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* e) override {
            // Show counts as well as Resize because the panels are hidden and shown in turn.
            // Returning false lets the event go on to the panel.
            if (e->type() == QEvent::Resize || e->type() == QEvent::Show) FocusFrameSetup(frame, shape);
            return false;
        }
    };
    new Fit(panel, shape);
}

} // namespace

// Shared by the report screens. The range runs from 1 January 2003 to today and the picker starts
// on today; a caller that wants another start date sets it after this call.
void setUpPicker(QDateEdit* picker, const QString& name, const QString& format, const QDate& today) {
    picker->setObjectName(name);
    picker->setDisplayFormat(format);
    picker->setCalendarPopup(true);
    picker->setDateRange(QDate(2003, 1, 1), today);
    picker->setDate(today);
    QFont f = picker->font();
    f.setPointSize(12);
    picker->setFont(f);
    // The panels' style sheets take the palette's colours from the picker's face: the focus shows by a
    // rule of its own.
    picker->setStyleSheet(QStringLiteral("QDateEdit:focus { background: rgb(255, 255, 0); color: black; }"));
}

// Builds just the shared panels. The derived constructor must still add its menu panels and then
// call finishLayout, which places them all and needs the date and vehicle panels to exist.
ReportMenu::ReportMenu(AppContext& ctx, const QString& name, bool wait) : Screen(ctx, name) {
    setBackground(kNavy);
    buildDatePanel(wait);
    buildVehiclePanel();
}

// m_options and m_actions grow together, so the same index gives an option and its action; okMenu
// relies on that. Each call adds a panel of its own, and all panels share the two lists.
QFrame* ReportMenu::addMenuPanel(const QString& frameName, const std::vector<Option>& options) {
    QFrame* p = panel(this, frameName);
    auto* col = new QVBoxLayout(p);
    col->setContentsMargins(40, 30, 40, 30);
    col->setSpacing(8);
    for (const Option& o : options) {
        auto* b = new QRadioButton(QLatin1String(o.caption), p);
        b->setObjectName(QLatin1String(o.name));
        QFont f = b->font();
        f.setPointSize(13);
        b->setFont(f);
        col->addWidget(b);
        m_options.push_back(b);
        m_actions.push_back(o.act);
        // toggled comes from a click and from setChecked alike, so the constructor and previewKey
        // can choose an option by checking it. The option being switched off also emits it and is
        // ignored.
        connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
            if (on) choose(b);
        });
    }
    border(p);
    m_menuPanels.push_back(p);
    return p;
}

// Called once, after the last addMenuPanel: options added later would not be placed. The panel
// passed in is the one that the menu hides and shows from then on; other menu panels stay hidden.
void ReportMenu::finishLayout(QFrame* menuPanel) {
    m_menuPanel = menuPanel;
    auto* title = label(this, QStringLiteral("Label1"), QStringLiteral("REPORT MENU"), 22, true);
    title->setStyleSheet(QStringLiteral("color: white;"));
    title->setAlignment(Qt::AlignCenter);
    m_ok = button(this, QStringLiteral("CmdOk"), QStringLiteral("&OK"));
    m_cancel = button(this, QStringLiteral("CmdCnl"), QStringLiteral("&Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();

    // Title, panel, buttons and wait panel stand in the middle of the screen, with equal room above and
    // below.
    auto* grid = new QGridLayout(this);
    grid->addWidget(title, 1, 0, Qt::AlignCenter);
    // The menu panels, the date panel and the vehicle panel share one grid cell. One is shown
    // while the others are hidden, so they replace each other in the same place.
    for (QFrame* f : m_menuPanels) {
        grid->addWidget(f, 2, 0, Qt::AlignCenter);
        f->setVisible(f == menuPanel);
    }
    grid->addLayout(buttons, 3, 0);
    grid->addWidget(m_datePanel, 2, 0, Qt::AlignCenter);
    grid->addWidget(m_vehiclePanel, 2, 0, Qt::AlignCenter);
    if (m_wait) grid->addWidget(m_wait, 4, 0, Qt::AlignCenter);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(5, 1);

    connect(m_ok, &QPushButton::clicked, this, &ReportMenu::okMenu);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeSelf(); });
    applyButtonConventions();
    TypeDatesAsTyped(this, Screen::ctx().prompter);
    enableKeyPreview();
    for (QRadioButton* o : m_options)
        if (o->isChecked()) choose(o);
    // The focus goes to an option already chosen by the constructor, otherwise to the first option
    // of the shown panel. The focus alone chooses nothing: m_chosen stays null until an option is
    // checked.
    QRadioButton* first = nullptr;
    for (QRadioButton* o : m_options)
        if (menuPanel->isAncestorOf(o) && !first) first = o;
    if (m_chosen)
        m_chosen->setFocus();
    else if (first)
        first->setFocus();
}

// The wait flag decides whether m_wait exists. A null m_wait is also what tells okDates to run the
// check at once.
void ReportMenu::buildDatePanel(bool wait) {
    m_datePanel = panel(this, QStringLiteral("Frame2"));
    m_dateTitle = label(m_datePanel, QStringLiteral("Label5"), QStringLiteral("DATE WISE REPORT"), 16, true);
    m_dateTitle->setAlignment(Qt::AlignCenter);
    const QDate today = ctx().clock.today();
    m_from = new QDateEdit(m_datePanel);
    setUpPicker(m_from, QStringLiteral("DTPicker1"), QLatin1String(kDayFormat), today);
    m_to = new QDateEdit(m_datePanel);
    setUpPicker(m_to, QStringLiteral("DTPicker2"), QLatin1String(kDayFormat), today);
    // From starts on today, so To can hold nothing but today at first. The minimum is set again
    // whenever To gets the focus, which opens the range once From has been moved back.
    m_to->setMinimumDate(m_from->date());
    m_ok1 = button(m_datePanel, QStringLiteral("CmdOk1"), QStringLiteral("Ok"));
    m_cancel1 = button(m_datePanel, QStringLiteral("CmdCnl1"), QStringLiteral("Cancel"));
    auto* g = new QGridLayout(m_datePanel);
    g->setContentsMargins(40, 30, 40, 30);
    g->addWidget(m_dateTitle, 0, 0, 1, 2);
    g->addWidget(label(m_datePanel, QStringLiteral("Label3"), QStringLiteral("From")), 1, 0);
    g->addWidget(m_from, 1, 1);
    g->addWidget(label(m_datePanel, QStringLiteral("Label4"), QStringLiteral("To")), 2, 0);
    g->addWidget(m_to, 2, 1);
    g->addWidget(m_ok1, 3, 0);
    g->addWidget(m_cancel1, 3, 1);
    border(m_datePanel);
    m_datePanel->hide();
    if (wait) {
        m_wait = panel(this, QStringLiteral("FrameWait"));
        auto* l = new QVBoxLayout(m_wait);
        l->addWidget(label(m_wait, QStringLiteral("LbWait"), QStringLiteral("Please wait...,"), 18, true));
        m_wait->hide();
    }
    // Sends To's focus events through eventFilter, which keeps the end of the range at or after
    // its start.
    m_to->installEventFilter(this);
    connect(m_ok1, &QPushButton::clicked, this, &ReportMenu::okDates);
    connect(m_cancel1, &QPushButton::clicked, this, &ReportMenu::backToMenu);
}

void ReportMenu::buildVehiclePanel() {
    m_vehiclePanel = panel(this, QStringLiteral("Frame3"));
    auto* title = label(m_vehiclePanel, QStringLiteral("Label6"), QStringLiteral("VEHICLE NUMBERWISE REPORT"),
                        16, true);
    m_vehicles = new QComboBox(m_vehiclePanel);
    m_vehicles->setObjectName(QStringLiteral("CmbVno"));
    m_vehicles->setEditable(true);
    // A typed number stays in the edit field and is not added to the list, which is filled by the
    // model.
    m_vehicles->setInsertPolicy(QComboBox::NoInsert);
    m_vehicles->setMinimumWidth(260);
    // Without a database the box has no list, but a number can still be typed.
    if (ctx().mainDb) {
        m_vehicleModel = new VehicleNumberModel(*ctx().mainDb, m_vehicles);
        // Uniform rows: the list measures one row, not every vehicle number.
        auto* view = new QListView(m_vehicles);
        view->setUniformItemSizes(true);
        m_vehicles->setView(view);
        m_vehicles->setModel(m_vehicleModel);
        // No vehicle is selected at the start, so the user has to pick or type one.
        m_vehicles->setCurrentIndex(-1);
    }
    m_ok2 = button(m_vehiclePanel, QStringLiteral("CmdOk2"), QStringLiteral("Ok"));
    m_cancel2 = button(m_vehiclePanel, QStringLiteral("CmdCnl2"), QStringLiteral("Cancel"));
    auto* g = new QGridLayout(m_vehiclePanel);
    g->setContentsMargins(40, 30, 40, 30);
    g->addWidget(title, 0, 0, 1, 2);
    g->addWidget(label(m_vehiclePanel, QStringLiteral("Label7"), QStringLiteral("Vehicle Number")), 1, 0);
    g->addWidget(m_vehicles, 1, 1);
    g->addWidget(m_ok2, 2, 0);
    g->addWidget(m_cancel2, 2, 1);
    border(m_vehiclePanel);
    m_vehiclePanel->hide();
    // Lets eventFilter move the focus off OK while the number is blank.
    m_ok2->installEventFilter(this);
    connect(m_ok2, &QPushButton::clicked, this, &ReportMenu::okVehicle);
    connect(m_cancel2, &QPushButton::clicked, this, &ReportMenu::backToMenu);
}

void ReportMenu::choose(QRadioButton* option) {
    // The chosen option yellow and italic, every other one white and upright.
    m_chosen = option;
    // Goes through the options of all menu panels, since radio buttons exclude each other just
    // within one parent.
    for (QRadioButton* o : m_options) {
        const bool on = o == option;
        QFont f = o->font();
        f.setItalic(on);
        o->setFont(f);
        o->setStyleSheet(on ? QStringLiteral("color: rgb(255, 255, 0);") : QStringLiteral("color: white;"));
    }
}

void ReportMenu::okMenu() {
    // isVisibleTo also tests the panels between the option and this screen. OK thus runs nothing
    // before a choice is made, or when the chosen option is hidden or stands on a hidden panel.
    if (!m_chosen || !m_chosen->isVisibleTo(this)) return;
    for (size_t i = 0; i < m_options.size(); ++i)
        if (m_options[i] == m_chosen && m_actions[i]) m_actions[i]();
}

// Stores what runCheck will need: the list decides which records are looked for, the mode and the
// cancellation flag go to the viewer. The dates left from an earlier use stay in the pickers.
void ReportMenu::showDatePanel(const QString& title, RecordList list, ViewerMode mode,
                               bool cancellationList) {
    m_list = list;
    m_mode = mode;
    m_cancellationList = cancellationList;
    // Cleared so that a function from an earlier choice, such as the suspicious tests, does not
    // run for this list.
    m_datesAct = nullptr;
    m_dateTitle->setText(title);
    m_menuPanel->hide();
    m_ok->hide();
    m_cancel->hide();
    m_datePanel->show();
    m_to->setMinimumDate(m_from->date());
    m_from->setFocus();
}

void ReportMenu::showDatePanel(const QString& title, std::function<void(const QDate&, const QDate&)> act) {
    // This call must come first, as it clears m_datesAct. The list and mode passed here are not
    // used, because runCheck returns after calling the function.
    showDatePanel(title, RecordList::DateRange, ViewerMode::DateRange);
    m_datesAct = std::move(act);
}

// Reads the tests before it makes the layout, so a database error gives a message and opens no
// viewer. The layout is moved into the viewer and is not kept here.
void ReportMenu::openSuspicious(const QDate& from, const QDate& to) {
    if (!ctx().mainDb) return;
    QVector<flags::FlaggedTest> tests;
    try {
        tests = flags::flaggedTests(*ctx().mainDb, from, to);
    } catch (const db::DbError& e) {
        ctx().prompter.message(e.message(), PromptIcon::Error);
        return;
    }
    std::unique_ptr<report::Layout> layout = RptSuspicious();
    fillSuspicious(*layout, tests, ctx().profile, from, to);
    report::ReportViewer::open(std::move(layout), stationReportServices(ctx()),
                               QStringLiteral("suspicious tests"), this);
}

void ReportMenu::showVehiclePanel() {
    // The menu's own OK and Cancel go with the panel, because the vehicle panel has its own pair.
    m_menuPanel->hide();
    m_ok->hide();
    m_cancel->hide();
    m_vehiclePanel->show();
    m_vehicles->setFocus();
}

// Hides both shared panels, so it serves either of them. The earlier choice is kept and gets the
// focus back; with none, OK gets it.
void ReportMenu::backToMenu() {
    m_datePanel->hide();
    m_vehiclePanel->hide();
    if (m_wait) m_wait->hide();
    m_menuPanel->show();
    m_ok->show();
    m_cancel->show();
    (m_chosen ? static_cast<QWidget*>(m_chosen) : m_ok)->setFocus();
}

// Without a wait panel, as on the Delhi menu, the check runs within the click itself.
void ReportMenu::okDates() {
    if (!m_wait) {
        runCheck();
        return;
    }
    // The wait panel paints before the check runs: the check is the next step, not a wait in place.
    m_wait->show();
    // The dates are read by runCheck when the timer fires, not here.
    ctx().clock.singleShot(10, this, [this] { runCheck(); });
}

// Comes from okDates, directly or by timer. It ends in one of four ways: the option's own
// function, an error message, "No data found", or the viewer.
void ReportMenu::runCheck() {
    const QDate from = m_from->date(), to = m_to->date();
    if (m_datesAct) {
        // A report of its own prints an empty period too: it says that nothing was found.
        if (m_wait) m_wait->hide();
        m_datesAct(from, to);
        return;
    }
    bool found = false;
    try {
        // Without a database the result is the same as for an empty period.
        found = ctx().mainDb && listHasRows(*ctx().mainDb, m_list, from, to);
    } catch (const db::DbError& e) {
        if (m_wait) m_wait->hide();
        ctx().prompter.message(e.message(), PromptIcon::Error);
        return;
    }
    if (m_wait) m_wait->hide();
    if (!found) {
        // The menu may be destroyed while the message is up, so the pointer is tested before a
        // member is touched again.
        const QPointer<ReportMenu> self(this);
        ctx().prompter.message(QStringLiteral("No data found"), PromptIcon::Information);
        if (self) m_from->setFocus();
        return;
    }
    // For example, the cancellation list looks for DelhiCancelled records, but opens the viewer in
    // RejectedList mode with cancellationList set.
    ViewerRequest request;
    request.mode = m_mode;
    request.from = from;
    request.to = to;
    request.cancellationList = m_cancellationList;
    openViewer(request);
}

// Spaces around the number are dropped, so " AB12 " is sent as "AB12" and a text of spaces counts
// as empty. The number is not looked up here: one that is not in the list goes to the viewer too.
void ReportMenu::okVehicle() {
    const QString vno = m_vehicles->currentText().trimmed();
    if (vno.isEmpty()) {
        m_vehicles->setFocus();
        return;
    }
    ViewerRequest request;
    request.mode = ViewerMode::VehicleNumber;
    request.vehicleNo = vno;
    openViewer(request);
}

void ReportMenu::openViewer(const ViewerRequest& request) {
    const QString name = QLatin1String(fx::screens::kViewer);
    // The name is tested first, so a viewer that is not registered, or a menu without a frame,
    // ends in a message.
    if (frame() && frame()->hasScreen(name)) {
        frame()->openScreen(name, request, this);
        return;
    }
    notAvailable();
}

// For screens registered with a StatementRequest, kDaily and kDailyRep. The label becomes the
// caption of the date picker on kDailyRep; an empty one leaves the default there.
void ReportMenu::openPeriodScreen(const char* screen, StatementKind kind, const QString& label) {
    const QString name = QLatin1String(screen);
    if (frame() && frame()->hasScreen(name)) {
        frame()->openScreen(name, StatementRequest{kind, label}, this);
        return;
    }
    notAvailable();
}

// For screens registered without a request, such as the yearly, fee and result-wise ones.
void ReportMenu::openScreen(const char* screen) {
    const QString name = QLatin1String(screen);
    if (frame() && frame()->hasScreen(name)) {
        frame()->openScreen(name, this);
        return;
    }
    notAvailable();
}

void ReportMenu::notAvailable() {
    ctx().prompter.message(QStringLiteral("This report is not available yet"), PromptIcon::Information);
}

bool ReportMenu::previewKey(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool esc = e->key() == Qt::Key_Escape;
    QWidget* f = QApplication::focusWidget();
    // Editable widgets may give the focus to an inner line edit, so a focused child counts as
    // inside.
    auto inside = [f](QWidget* w) { return f && (f == w || w->isAncestorOf(f)); };
    // Enter checks the option, which chooses it through toggled, and moves to OK. A second Enter
    // then clicks OK and runs the action.
    for (QRadioButton* o : m_options)
        if (enter && f == o) {
            o->setChecked(true);
            m_ok->setFocus();
            return true;
        }
    if (inside(m_from) && enter) {
        // Set here as well as on focus, so To already has its new minimum when it is entered.
        m_to->setMinimumDate(m_from->date());
        m_to->setFocus();
        return true;
    }
    // Enter goes on to the panel's OK and Escape goes back to From.
    if (inside(m_to) && (enter || esc)) {
        (enter ? static_cast<QWidget*>(m_ok1) : m_from)->setFocus();
        return true;
    }
    // Escape leaves the panel for the menu. Enter moves to OK, and eventFilter sends the focus
    // back if the number is blank.
    if (inside(m_vehicles) && (enter || esc)) {
        if (enter)
            m_ok2->setFocus();
        else
            backToMenu();
        return true;
    }
    return false;
}

bool ReportMenu::eventFilter(QObject* watched, QEvent* e) {
    // Tied to the focus event, these rules hold whether the focus came by mouse, Tab or
    // previewKey. The zero timer puts off the move back to the vehicle box until the present focus
    // change is over.
    if (e->type() == QEvent::FocusIn) {
        // The range never runs backwards: To starts where From is whenever it gets the focus.
        if (watched == m_to) m_to->setMinimumDate(m_from->date());
        // OK on the vehicle panel cannot keep the focus while no vehicle number is there.
        if (watched == m_ok2 && m_vehicles->currentText().trimmed().isEmpty())
            ctx().clock.singleShot(0, this, [this] { m_vehicles->setFocus(); });
    }
    return Screen::eventFilter(watched, e);
}

FrmReport::FrmReport(AppContext& ctx) : ReportMenu(ctx, QString::fromLatin1(fx::screens::kReportMenu), true) {
    // Copied into the action below, which runs long after this constructor has returned.
    const bool singleMonth = ctx.rules().singleMonthSummary();
    QFrame* menu = addMenuPanel(
        QStringLiteral("Frame1"),
        {
            {"OptDteReport", "DateWise Report",
             [this] {
                 showDatePanel(QStringLiteral("DATE WISE REPORT"), RecordList::DateRange,
                               ViewerMode::DateRange);
             }},
            {"OptVno", "Vehicle Number wise Report", [this] { showVehiclePanel(); }},
            {"OptRejected", "Rejected List",
             [this] {
                 showDatePanel(QStringLiteral("REJECTED LIST"), RecordList::Rejected,
                               ViewerMode::RejectedList);
             }},
            {"OptDteSummary", "DateWise Summary",
             [this] { openPeriodScreen(screens::kDaily, StatementKind::DateWiseSummary); }},
            {"OptMonthlySummary", "Monthly Summary",
             [this, singleMonth] {
                 // Both screens accept a StatementRequest, so the rule changes just the name.
                 openPeriodScreen(singleMonth ? screens::kDailyRep : screens::kDaily,
                                  StatementKind::MonthlySummary);
             }},
            {"OptYrSummary", "Yearly Summary", [this] { openScreen(screens::kYearly); }},
            {"OptFeeSummary", "Fees Summary", [this] { openScreen(screens::kFeeReport); }},
            {"OptResult", "Summary Based On Result", [this] { openScreen(screens::kResultwise); }},
            {"OptSuspicious", "Suspicious Tests", suspicious()},
        });
    // Must come before finishLayout: checking the option makes it the chosen one, and finishLayout
    // then gives it the focus.
    findChild<QRadioButton*>(QStringLiteral("OptDteReport"))->setChecked(true);
    finishLayout(menu);
}

// Builds the Delhi and the Karnataka panel, and the rules decide at the end which one is shown. No
// option is checked at the start, so OK does nothing until the user chooses.
FrmDelhiReport::FrmDelhiReport(AppContext& ctx)
    : ReportMenu(ctx, QString::fromLatin1(fx::screens::kDelhiReportMenu), false) {
    // Makes an action for a date list. The title is kept as a pointer, so it must outlive the
    // menu, as the string literals passed below do.
    const auto dates = [this](const char* title, RecordList list, bool cancelled = false) {
        return [this, title, list, cancelled] {
            showDatePanel(QLatin1String(title), list, ViewerMode::RejectedList, cancelled);
        };
    };
    // Makes an action for the one-date screen. With the label left out, that screen shows "Select
    // the date".
    const auto period = [this](StatementKind kind, const char* label = "") {
        return [this, kind, label] { openPeriodScreen(screens::kDailyRep, kind, QLatin1String(label)); };
    };
    QFrame* delhi = addMenuPanel(
        QStringLiteral("Frame4"),
        {
            {"OptDteReport", "DateWise Report",
             [this] {
                 showDatePanel(QStringLiteral("DATE WISE REPORT"), RecordList::DateRange,
                               ViewerMode::DateRange);
             }},
            {"OptVno", "Vehicle Number wise Report", [this] { showVehiclePanel(); }},
            {"OptRejected", "Rejected List", dates("REJECTED LIST", RecordList::DelhiRejected)},
            {"OptCnl", "Cancellation List", dates("CANCELLED LIST", RecordList::DelhiCancelled, true)},
            {"OptDailyReport", "Daily Report", period(StatementKind::DailyReport)},
            {"OptDailySummary", "Daily Summary", period(StatementKind::DailySummary)},
            {"OptMonthlySummary", "Monthly Summary",
             period(StatementKind::MonthlySummary, "Select the month")},
            {"OptYrSummary", "Yearly Summary", [this] { openScreen(screens::kYearly); }},
            {"OptFeeSummary", "Fees Summary", [this] { openScreen(screens::kFeeReport); }},
            {"OptMonthlyReport", "Monthly Report", period(StatementKind::MonthlyReport)},
            {"OptSuspicious", "Suspicious Tests", suspicious()},
        });
    // Never offered on the Delhi panel.
    findChild<QRadioButton*>(QStringLiteral("OptMonthlyReport"))->hide();
    // The names end in 1 here because both panels belong to the same screen and findChild looks
    // options up by name.
    QFrame* karnataka =
        addMenuPanel(QStringLiteral("Frame_KA"),
                     {
                         {"OptDteReport1", "DateWise Report",
                          [this] {
                              showDatePanel(QStringLiteral("DATE WISE REPORT"), RecordList::DateRange,
                                            ViewerMode::DateRange);
                          }},
                         {"OptVno1", "Vehicle Number wise Report", [this] { showVehiclePanel(); }},
                         {"OptRejected1", "Rejected List", dates("REJECTED LIST", RecordList::DelhiRejected)},
                         {"OptDailyReport1", "Daily Report", period(StatementKind::DailyReport)},
                         {"OptMonthlyReport1", "Monthly Report", period(StatementKind::MonthlyReport)},
                         {"OptRejReport1", "Rejected Report", period(StatementKind::RejectedReport)},
                         {"OptDailySummary1", "Daily Summary", period(StatementKind::DailySummary)},
                         {"OptMonthlySummary1", "Monthly Summary",
                          period(StatementKind::MonthlySummary, "Select the month")},
                         {"OptYrSummary1", "Yearly Summary", [this] { openScreen(screens::kYearly); }},
                         {"OptFeeSummary1", "Fees Summary", [this] { openScreen(screens::kFeeReport); }},
                         {"OptSuspicious1", "Suspicious Tests", suspicious()},
                     });
    // The panel not passed stays hidden. Its options remain in the lists, but okMenu does not run
    // a hidden option.
    finishLayout(ctx.rules().karnatakaStatements() ? karnataka : delhi);
}

} // namespace fx::reports
