// The report menus and the period screen worked from the keyboard on a real station and main frame.
#include "ScriptedPrompter.h"
#include "TempStation.h"
#include "data/DataEnvironment.h"
#include "platform/report/ReportViewer.h"
#include "reports/screens/FrmDaily.h"
#include "reports/screens/FrmFeeReport.h"
#include "reports/screens/FrmResultwise.h"
#include "reports/screens/FrmYearly.h"
#include "reports/screens/Frmdailyrep.h"
#include "reports/screens/RegisterReportScreens.h"
#include "reports/screens/ScreenParts.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "shell/ScreenNames.h"
#include "station/AppContext.h"
#include "station/ScreenRequests.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// One opening of a faked screen, as its request described it. The fakes fill it by position, so a
// field moved here must be moved in fake() too; what a request does not carry stays empty.
struct Opened {
    QString screen;
    ViewerMode mode = ViewerMode::None;
    QDate from, to;
    QString vehicle;
    std::optional<StatementKind> kind; // the statement a period screen was asked for
    QString pickerLabel;
    // The cancelled list opens in the same RejectedList mode as the rejected one, so this flag
    // alone tells the two apart.
    bool cancelled = false;
};

// A station, its context and a main frame for one test. The order of the members matters: ctx
// takes the station, clock and prompter, and frame takes the clock, so those are built before them
// and destroyed after them. Control flows from the keys a test sends through the real menus to
// either a real screen or a fake one, which notes its request in opened.
class ReportStation {
public:
    explicit ReportStation(const QString& state, int madurai = 0) {
        const QString key = station.settings().databasePassword;
        ctx.mainDb = db::Connection::open(station.folder().mainDb(), key);
        ctx.dataEnvironment = std::make_shared<data::DataEnvironment>(*ctx.mainDb);
        ctx.profile.StateCode = state;
        ctx.profile.MaduraiStatement = madurai;
        ctx.profile.StationName = QStringLiteral("GREEN WAY PUC CENTRE");
        ctx.frame = &frame;
        reports::RegisterReportScreens(ctx, frame);
        // The fakes come after the real registration, so that theirs is the one in force for these
        // names. A test that wants the real screen behind such a name builds it and pushes it
        // itself.
        for (const char* name : {fx::screens::kViewer, fx::screens::kDailyRep, fx::screens::kYearly})
            fake(QLatin1String(name));
        frame.resize(1024, 768);
        frame.show();
        // key() sends to the focus widget, and Qt has none while no window of the application is
        // active.
        QApplication::setActiveWindow(&frame);
    }
    // A report window may stand outside the frame and would then outlive it, to be found by the
    // next station's search. topLevelWidgets() gives a list of its own, so deleting while going
    // through it does not disturb the loop.
    ~ReportStation() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<report::ReportViewer*>(w)) delete w;
    }
    // Each name is registered with the request type its callers send: the viewer's, the
    // statement's, or none. All three end in show, which notes the opening and pushes an empty
    // widget carrying the screen's name, so a test can ask the top screen which one it is.
    void fake(const QString& name) {
        const auto show = [this, name](const Opened& o, QWidget* opener) {
            opened.push_back(o);
            auto* s = new QWidget;
            s->setObjectName(name);
            frame.push(s, opener);
        };
        if (name == QLatin1String(fx::screens::kViewer))
            frame.registerScreen<ViewerRequest>(name, [name, show](const ViewerRequest& r, QWidget* opener) {
                show({name, r.mode, r.from, r.to, r.vehicleNo, {}, {}, r.cancellationList}, opener);
            });
        else if (name == QLatin1String(fx::screens::kDailyRep))
            frame.registerScreen<StatementRequest>(
                name, [name, show](const StatementRequest& r, QWidget* opener) {
                    show({name, ViewerMode::None, {}, {}, {}, r.kind, r.pickerLabel}, opener);
                });
        else
            frame.registerScreen(name, [name, show](QWidget* opener) {
                show(Opened{name, ViewerMode::None, {}, {}, {}, {}, {}}, opener);
            });
    }
    // Opens by registered name with no opener and gives back whatever is on top afterwards, be it
    // a real screen or a fake.
    QWidget* open(const char* menu) {
        frame.openScreen(QLatin1String(menu), nullptr);
        return frame.topScreen();
    }
    // The same for a screen that takes a statement; the picker label is left empty.
    QWidget* open(const char* screen, StatementKind kind) {
        frame.openScreen(QLatin1String(screen), StatementRequest{kind, {}}, nullptr);
        return frame.topScreen();
    }
    // Searches the top screen only. Once another screen has opened over a menu, the menu's
    // controls are out of reach until that one is closed, unless the test kept a pointer. A
    // missing control is recorded as a failure and comes back as nullptr.
    template <class T = QWidget> T* control(const QString& name) {
        QWidget* top = frame.topScreen();
        T* c = top ? top->findChild<T*>(name) : nullptr;
        if (!c) ADD_FAILURE() << "no control " << name.toStdString();
        return c;
    }
    // The key goes to whatever has the focus and not to a named control, so a wrong step in the
    // focus order shows up as a failed test.
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    // Chooses an option by the keyboard: focus, Space, Enter (to OK), Enter (OK).
    void choose(const char* option) {
        // Only the Space is sent to the option itself. The two Enters follow the focus, so this
        // works only if Enter on the option leads to OK.
        auto* o = control<QRadioButton>(QLatin1String(option));
        o->setFocus();
        QTest::keyClick(o, Qt::Key_Space);
        key(Qt::Key_Return);
        key(Qt::Key_Return);
    }
    // By default the test is not cancelled; the cancelled list's test passes "1" instead.
    void test(const QString& serial, QDate day, const QString& result, const QString& cancel = u"0"_s,
              const QString& type = u"4W"_s) {
        station.insertReading({{u"Serialno"_s, serial},
                               {u"Testdate"_s, day},
                               {u"Result"_s, result},
                               {u"cancel"_s, cancel},
                               {u"vehicletype"_s, type}});
    }

    TempStation station;
    // Today for the screens under test: the pickers end on this day and the year lists in this
    // year. Delayed work runs when a test calls advance(), so no test waits in real time.
    VirtualClock clock{QDateTime(QDate(2024, 3, 20), QTime(10, 0, 0))};
    ScriptedPrompter prompter;
    AppContext ctx{station.folder(), station.settings(), clock, prompter};
    MDIForm1 frame{clock};
    std::vector<Opened> opened;
};

// Fifteen days before the clock's today, so it is within what the pickers allow.
const QDate kDay(2024, 3, 5);

// The same aborted test gives two outcomes: the general menu opens the rejected list for it, while
// the other menu, used by DL and KA, finds nothing to list and says so.
TEST(ReportMenus, RejectedListOfAnAbortedOnlyDayDependsOnTheMenu) {
    for (const char* state : {"TN", "DL", "KA"}) {
        SCOPED_TRACE(state);
        ReportStation s{QLatin1String(state)};
        s.test(u"A1"_s, kDay, u"ABORTED"_s);
        const bool general = QLatin1String(state) == QLatin1String("TN");
        s.open(general ? fx::screens::kReportMenu : fx::screens::kDelhiReportMenu);
        // On the menu DL and KA share, KA has a panel with options of its own, named with a 1 at
        // the end.
        s.choose(QLatin1String(state) == QLatin1String("KA") ? "OptRejected1" : "OptRejected");
        ASSERT_TRUE(s.control<QFrame>(u"Frame2"_s)->isVisible());
        EXPECT_EQ(s.control<QLabel>(u"Label5"_s)->text(), u"REJECTED LIST"_s);
        ASSERT_EQ(QApplication::focusWidget(), s.control(u"DTPicker1"_s));
        s.control<QDateEdit>(u"DTPicker1"_s)->setDate(kDay);
        s.key(Qt::Key_Return); // to To
        EXPECT_EQ(QApplication::focusWidget(), s.control(u"DTPicker2"_s));
        s.control<QDateEdit>(u"DTPicker2"_s)->setDate(kDay);
        s.key(Qt::Key_Return); // to Ok
        EXPECT_EQ(QApplication::focusWidget(), s.control(u"CmdOk1"_s));
        // The message has to be announced before the key that brings it up. For TN none is
        // announced, as there the viewer opens.
        if (!general) s.prompter.expectMessage(u"No data found"_s);
        s.key(Qt::Key_Return);
        // Gives anything put off to the clock the time to happen, so that an empty opened below
        // means no screen came and not that it was still to come.
        s.clock.advance(10);
        EXPECT_TRUE(s.prompter.allConsumed());
        if (general) {
            ASSERT_EQ(s.opened.size(), 1u);
            EXPECT_EQ(s.opened[0].screen, u"FrmReportshow"_s);
            EXPECT_EQ(s.opened[0].mode, ViewerMode::RejectedList);
            EXPECT_EQ(s.opened[0].from, kDay); // From = To: that day
            EXPECT_EQ(s.opened[0].to, kDay);
        } else {
            EXPECT_TRUE(s.opened.empty());
            EXPECT_TRUE(s.control<QFrame>(u"Frame2"_s)->isVisible()); // stays on the panel
        }
    }
}

TEST(ReportMenus, DelhiCancellationListAndTheStatesPanels) {
    ReportStation dl{u"DL"_s};
    // A passed test that was cancelled: it belongs on the cancelled list by its cancel mark,
    // whatever its result.
    dl.test(u"C1"_s, kDay, u"PASS"_s, u"1"_s);
    dl.open(fx::screens::kDelhiReportMenu);
    EXPECT_TRUE(dl.control(u"Frame4"_s)->isVisible());
    EXPECT_FALSE(dl.control(u"Frame_KA"_s)->isVisible());
    EXPECT_FALSE(dl.control(u"OptMonthlyReport"_s)->isVisible());
    dl.choose("OptCnl");
    EXPECT_EQ(dl.control<QLabel>(u"Label5"_s)->text(), u"CANCELLED LIST"_s);
    dl.control<QDateEdit>(u"DTPicker1"_s)->setDate(kDay);
    // Only From was set. To still stands at today, so the request must run from 5 to 20 March.
    dl.control<QPushButton>(u"CmdOk1"_s)->click();
    ASSERT_EQ(dl.opened.size(), 1u);
    EXPECT_EQ(dl.opened[0].mode, ViewerMode::RejectedList);
    EXPECT_TRUE(dl.opened[0].cancelled);
    EXPECT_EQ(dl.opened[0].from, kDay);
    EXPECT_EQ(dl.opened[0].to, QDate(2024, 3, 20));

    // The newer frame makes itself the active window, so the keys from here on go to it although
    // the first station is still there.
    ReportStation ka{u"KA"_s};
    ka.open(fx::screens::kDelhiReportMenu);
    EXPECT_TRUE(ka.control(u"Frame_KA"_s)->isVisible());
    EXPECT_FALSE(ka.control(u"Frame4"_s)->isVisible());
    // With no option chosen OK does nothing.
    ka.control<QPushButton>(u"CmdOk"_s)->click();
    EXPECT_TRUE(ka.control(u"Frame_KA"_s)->isVisible());
    ka.choose("OptMonthlySummary1");
    ASSERT_EQ(ka.opened.size(), 1u);
    EXPECT_EQ(ka.opened[0].screen, u"Frmdailyrep"_s);
    EXPECT_EQ(ka.opened[0].kind, StatementKind::MonthlySummary);
    EXPECT_EQ(ka.opened[0].pickerLabel, u"Select the month"_s);
}

// KL gets the single-month screen by its state, TN only when the profile's MaduraiStatement is 1.
// With 0, TN goes to FrmDaily in month mode, as MH does.
TEST(ReportMenus, MonthlySummaryGoesToTheSingleMonthScreenForKeralaAndMadurai) {
    struct Case {
        const char* state;
        int madurai;
        const char* screen;
    } const cases[] = {
        {"KL", 0, "Frmdailyrep"}, {"TN", 1, "Frmdailyrep"}, {"TN", 0, "FrmDaily"}, {"MH", 0, "FrmDaily"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + std::to_string(c.madurai));
        ReportStation s{QLatin1String(c.state), c.madurai};
        s.open(fx::screens::kReportMenu);
        s.choose("OptMonthlySummary");
        EXPECT_EQ(s.frame.topScreen()->objectName(), QLatin1String(c.screen));
        // FrmDaily is the real screen here, so the cast succeeds and its mode can be asked.
        // Frmdailyrep is a plain widget from fake(), the cast gives nullptr, and the noted request
        // is checked instead.
        if (auto* daily = qobject_cast<reports::FrmDaily*>(s.frame.topScreen())) {
            EXPECT_TRUE(daily->monthMode());
            EXPECT_EQ(s.control<QDateEdit>(u"DTPicker1"_s)->displayFormat(), u"MMM/yyyy"_s);
        } else {
            ASSERT_EQ(s.opened.size(), 1u);
            EXPECT_EQ(s.opened[0].kind, StatementKind::MonthlySummary);
        }
    }
}

TEST(ReportMenus, KeysHighlightAndPickerLimits) {
    ReportStation s{u"TN"_s};
    s.station.insertReading({{u"VehicleNo"_s, u"TN09AB1234"_s}});
    s.station.insertReading({{u"VehicleNo"_s, u"KA01X9"_s}});
    QWidget* menu = s.open(fx::screens::kReportMenu);
    EXPECT_TRUE(s.control<QLabel>(u"Label1"_s)->isVisible());
    EXPECT_EQ(s.control<QLabel>(u"Label1"_s)->text(), u"REPORT MENU"_s);
    auto* first = s.control<QRadioButton>(u"OptDteReport"_s);
    // The menu opens with this option already chosen, and the italic goes with the choice:
    // clicking another option takes it away here.
    EXPECT_TRUE(first->isChecked());
    EXPECT_TRUE(first->font().italic());
    auto* fees = s.control<QRadioButton>(u"OptFeeSummary"_s);
    fees->click();
    EXPECT_TRUE(fees->font().italic());
    EXPECT_FALSE(first->font().italic());
    EXPECT_EQ(fees->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(first->palette().color(QPalette::WindowText), QColor(255, 255, 255));

    s.choose("OptDteReport");
    auto* from = s.control<QDateEdit>(u"DTPicker1"_s);
    auto* to = s.control<QDateEdit>(u"DTPicker2"_s);
    EXPECT_EQ(from->minimumDate(), QDate(2003, 1, 1));
    EXPECT_EQ(from->maximumDate(), QDate(2024, 3, 20));
    EXPECT_EQ(to->date(), QDate(2024, 3, 20));
    from->setDate(QDate(2024, 3, 10));
    // Enter in From carries its date over as the earliest day To accepts; Esc in To then leads
    // back to From.
    s.key(Qt::Key_Return);
    EXPECT_EQ(to->minimumDate(), QDate(2024, 3, 10)); // the range never runs backwards
    s.key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), from);
    s.control<QPushButton>(u"CmdCnl1"_s)->click();
    EXPECT_TRUE(s.control(u"Frame1"_s)->isVisible());

    // The vehicle panel: its list holds the tested numbers; OK will not take the focus while it is empty.
    s.choose("OptVno");
    auto* vno = s.control<QComboBox>(u"CmbVno"_s);
    ASSERT_EQ(QApplication::focusWidget()->window(), vno->window());
    EXPECT_EQ(vno->count(), 2);
    // This number was stored second but stands first: the list is in order of the number, so index
    // 1 below is TN09AB1234.
    EXPECT_EQ(vno->itemText(0), u"KA01X9"_s);
    s.control<QPushButton>(u"CmdOk2"_s)->setFocus();
    // The focus is sent back through the clock and not within setFocus, so a moment has to pass
    // before looking.
    s.clock.advance(1);
    // The focus may rest on the box or on a widget inside it; both count.
    EXPECT_TRUE(vno->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == vno);
    vno->setCurrentIndex(1);
    s.key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), s.control(u"CmdOk2"_s));
    s.key(Qt::Key_Return);
    ASSERT_EQ(s.opened.size(), 1u);
    EXPECT_EQ(s.opened[0].mode, ViewerMode::VehicleNumber);
    EXPECT_EQ(s.opened[0].vehicle, u"TN09AB1234"_s);
    // With the fake viewer gone the menu is on top again and control() finds its parts. The menu
    // stayed alive underneath, so vno still points to its list.
    s.frame.closeScreen(s.frame.topScreen());
    vno->setFocus();
    s.key(Qt::Key_Escape); // Esc in the list is its Cancel
    EXPECT_TRUE(s.control(u"Frame1"_s)->isVisible());

    // Cancel on the menu closes it.
    s.control<QPushButton>(u"CmdCnl"_s)->click();
    // A screen closed with deleteLater goes away only when its event is handled, and no event loop
    // runs here to do it. The check afterwards compares the pointer alone and does not touch the
    // menu.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(s.frame.screens().contains(menu));
}

TEST(FrmDailyTest, EachStateGetsItsSummaryInTheReportWindow) {
    struct Case {
        const char* state;
        const char* layout;
    } const cases[] = {{"GJ", "RptGJ_Sum"}, {"WB", "RptWBDailySummary"}, {"MH", "RptDailySummary"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ReportStation s{QLatin1String(c.state)};
        s.test(u"G1"_s, kDay, u"PASS"_s);
        // FrmDaily is not among the faked names, so opening it by name gives the real screen, in
        // day mode when no statement is passed.
        auto* daily = qobject_cast<reports::FrmDaily*>(s.open(fx::screens::kDaily));
        ASSERT_NE(daily, nullptr);
        EXPECT_FALSE(daily->monthMode());
        s.control<QDateEdit>(u"DTPicker1"_s)->setDate(kDay);
        // Two Enters walk from the date to OK, and the third presses it.
        s.key(Qt::Key_Return);
        s.key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), s.control(u"CmdOk"_s));
        s.key(Qt::Key_Return);
        // The wait panel shows at once, before the clock moves; the report is prepared only as
        // time passes.
        EXPECT_TRUE(s.control(u"FrameWait"_s)->isVisible());
        s.clock.advance(60);
        // The viewer may open as a window of its own or as a screen in the frame, so both places
        // are searched.
        report::ReportViewer* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<report::ReportViewer*>(w)) window = v;
        for (QWidget* w : s.frame.screens())
            if (auto* v = qobject_cast<report::ReportViewer*>(w)) window = v;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->layout().name(), QLatin1String(c.layout));
        EXPECT_FALSE(daily->busy());
        delete window;
    }
    // Gujarat without a test in the period.
    ReportStation s{u"GJ"_s};
    // Passing MonthlySummary as the statement is what puts the screen in month mode.
    auto* daily =
        qobject_cast<reports::FrmDaily*>(s.open(fx::screens::kDaily, StatementKind::MonthlySummary));
    ASSERT_TRUE(daily->monthMode());
    s.prompter.expectMessage(u"No data found"_s);
    s.control<QPushButton>(u"CmdOk"_s)->click();
    s.clock.advance(60);
    EXPECT_TRUE(s.prompter.allConsumed());
    EXPECT_FALSE(s.control(u"FrameWait"_s)->isVisible());
    // A period without tests must leave no summary rows behind.
    EXPECT_EQ(s.ctx.mainDb->first(u"SELECT count(*) FROM GJ_SUM"_s).value(0).toInt(), 0);
}

// Both are defined further down, below the test that first needs them.
void closeWindow(ReportStation& s, report::ReportViewer* w);
QString captionOf(report::ReportViewer* w, const char* control);

// The progress box of a preparation under way, or nullptr.
QDialog* progressBox() {
    // A box that is closed but not yet deleted is still among the windows, so it must also be
    // visible to count.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FrmProgress") && w->isVisible())
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

// Looks without moving the clock, unlike reportWindow(), so it can be asked at an exact moment of
// a preparation.
report::ReportViewer* shownReport(ReportStation& s) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<report::ReportViewer*>(w)) return v;
    for (QWidget* w : s.frame.screens())
        if (auto* v = qobject_cast<report::ReportViewer*>(w)) return v;
    return nullptr;
}

TEST(FrmDailyTest, TheProgressBoxCoversTheCountingAndReadingFromOkAndEscThereGivesItUp) {
    struct Case {
        const char* state;
        const char* layout;
        const char* caption; // a caption that only the whole count or read can give
        const char* text;
    } const cases[] = {{"GJ", "RptGJ_Sum", "", ""},
                       {"WB", "RptWBDailySummary", "LbTot", "Total vehicles = 150"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.state);
        ReportStation s{QLatin1String(k.state)};
        for (int i = 0; i < 150; ++i)
            s.test(QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')), kDay, u"PASS"_s);
        // One test per slice, 10 ms apart: the counting (or the register's reading) alone takes 1.5 s.
        s.frame.setProperty(reports::parts::kPaceProperty, QVariantList{1000, 1, 10});
        s.open(fx::screens::kDaily);
        s.control<QDateEdit>(u"DTPicker1"_s)->setDate(kDay);
        s.key(Qt::Key_Return);
        s.key(Qt::Key_Return);
        auto* ok = s.control<QPushButton>(u"CmdOk"_s);
        ASSERT_EQ(QApplication::focusWidget(), ok);
        s.key(Qt::Key_Return);
        // After 1100 ms at 10 ms a test, about 110 of the 150 are done, so the counting or reading
        // is still under way.
        s.clock.advance(1100);
        QDialog* box = progressBox();
        ASSERT_NE(box, nullptr) << "the box shows while the tests are still being counted or read";
        // The summary rows are not written while the count runs, which is why giving up has
        // nothing to take back.
        EXPECT_EQ(s.ctx.mainDb->first(u"SELECT count(*) FROM GJ_SUM"_s).value(0).toInt(), 0);
        QTest::keyClick(box, Qt::Key_Escape);
        // Twice the 1.5 s the whole count takes. Had Esc not stopped it, the rest would have run
        // to its end and brought a report.
        s.clock.advance(3000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(progressBox(), nullptr);
        EXPECT_EQ(shownReport(s), nullptr) << "given up: no report";
        EXPECT_EQ(s.ctx.mainDb->first(u"SELECT count(*) FROM GJ_SUM"_s).value(0).toInt(), 0)
            << "nothing written by a counting given up";
        EXPECT_FALSE(s.control(u"FrameWait"_s)->isVisible());
        // The operator goes on from OK, and sees it: the focus and its yellow are back.
        EXPECT_EQ(QApplication::focusWidget(), ok);
        EXPECT_EQ(ok->palette().color(QPalette::Button), kFocusFace);

        // Left alone, the box shows during the count and the report follows.
        s.key(Qt::Key_Return);
        s.clock.advance(1100);
        EXPECT_NE(progressBox(), nullptr);
        // Past the remaining 400 ms of the count, with time left to prepare the report.
        s.clock.advance(3000);
        report::ReportViewer* window = shownReport(s);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->layout().name(), QLatin1String(k.layout));
        // GJ has no such caption to compare. For WB the total must be exactly 150: the second run
        // starts afresh, neither adding the tests read before Esc nor stopping short.
        if (*k.caption) {
            EXPECT_EQ(captionOf(window, k.caption), QLatin1String(k.text));
        }
        EXPECT_EQ(progressBox(), nullptr);
        closeWindow(s, window);
    }
}

// The report window a statement opened, once its preparation ran; nullptr when none.
report::ReportViewer* reportWindow(ReportStation& s) {
    // The preparation runs on the clock, so time must pass before a window can be there. That
    // holds for a message box too: callers check the prompter after this call.
    s.clock.advance(60);
    report::ReportViewer* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<report::ReportViewer*>(w)) window = v;
    for (QWidget* w : s.frame.screens())
        if (auto* v = qobject_cast<report::ReportViewer*>(w)) window = v;
    return window;
}

// Closes the report window as its Exit does: the screen under it comes back.
void closeWindow(ReportStation& s, report::ReportViewer* w) {
    // A window in the frame has to be closed through the frame, or the screen below would not come
    // back on top for control(). The pending delete is handled at once, so that a later search
    // does not find the old window.
    if (s.frame.screens().contains(w)) {
        s.frame.closeScreen(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else {
        delete w;
    }
}

QString captionOf(report::ReportViewer* w, const char* control) {
    // Reads the layout as it was filled, without printing. A missing window or control gives
    // "(none)", so a comparison fails with a readable text.
    const report::Control* c = w ? w->layout().control(QLatin1String(control)) : nullptr;
    return c ? c->caption : QStringLiteral("(none)");
}

// Runs the real statement screen for each pairing of state and statement, with one passed test on
// kDay. The same statement may end in a different layout by state: MonthlySummary gives
// RptDelmonthlysum for DL and KA, RptKerala for KL, and RptMadurai for TN with its setting at 1.
TEST(FrmdailyrepTest, EachStateAndOptionGetsItsStatement) {
    struct Case {
        const char* state;
        int madurai;
        StatementKind kind;
        const char* layout;       // empty: "No Data"
        bool emptyPeriod = false; // the month before the test's: no tests in it
    } const cases[] = {
        {"DL", 0, StatementKind::DailyReport, "RptDelhi"},
        {"DL", 0, StatementKind::DailySummary, "RptDelDailysum"},
        {"DL", 0, StatementKind::MonthlySummary, "RptDelmonthlysum"},
        {"KA", 0, StatementKind::DailyReport, "RptKA_report"},
        {"KA", 0, StatementKind::RejectedReport, ""}, // the day has passes only
        {"KA", 0, StatementKind::MonthlyReport, "RptKA_report"},
        {"KA", 0, StatementKind::MonthlySummary, "RptDelmonthlysum"},
        {"KA", 0, StatementKind::DailySummary, "RptDelDailysum"},
        {"KL", 0, StatementKind::MonthlySummary, "RptKerala"},
        {"TN", 1, StatementKind::MonthlySummary, "RptMadurai"},
        // A summary finds out from its counts that the period has no tests.
        {"DL", 0, StatementKind::MonthlySummary, "", true},
        {"KA", 0, StatementKind::DailySummary, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(int(c.kind)));
        ReportStation s{QLatin1String(c.state), c.madurai};
        s.test(u"S1"_s, kDay, u"PASS"_s);
        // Built by hand because the station has a fake registered under this name; opening it by
        // name would only note the request.
        auto* screen = new reports::Frmdailyrep(s.ctx, StatementRequest{c.kind, {}});
        s.frame.push(screen, nullptr);
        // A month back from 5 March is 5 February 2024, and neither that day nor its month has a
        // test.
        s.control<QDateEdit>(u"DTPicker1"_s)->setDate(c.emptyPeriod ? kDay.addMonths(-1) : kDay);
        s.control(u"DTPicker1"_s)->setFocus();
        // One Enter is enough: this screen goes from its first picker straight to OK.
        s.key(Qt::Key_Return);
        auto* ok = s.control<QPushButton>(u"OKButton"_s);
        ASSERT_EQ(QApplication::focusWidget(), ok);
        if (!*c.layout) s.prompter.expectMessage(u"No Data"_s);
        s.key(Qt::Key_Return);
        report::ReportViewer* window = reportWindow(s);
        EXPECT_TRUE(s.prompter.allConsumed());
        if (!*c.layout) {
            EXPECT_EQ(window, nullptr);
            continue;
        }
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->layout().name(), QLatin1String(c.layout));
        closeWindow(s, window);
        // OK must be usable again once the report is closed, so another statement can be asked
        // for.
        EXPECT_TRUE(ok->isEnabled());
    }
}

TEST(FrmYearlyTest, AsksForTheYearThenShowsTheFinancialStatement) {
    ReportStation s{u"MH"_s};
    // The last day of the financial year that starts in 2008. Choosing 2008 must therefore take in
    // this test of March 2009, which a calendar year would leave out.
    s.test(u"Y1"_s, QDate(2009, 3, 31), u"FAIL"_s);
    // Pushed by hand, as this name too is registered with a fake.
    s.frame.push(new reports::FrmYearly(s.ctx), nullptr);
    auto* years = s.control<QComboBox>(u"Combo1"_s);
    EXPECT_EQ(years->itemText(0), u"2003"_s);
    EXPECT_EQ(years->itemText(years->count() - 1), u"2024"_s); // up to the current year
    // OK without a year asks for one and puts the focus on the list, without starting a report.
    s.prompter.expectMessage(u"Select the year"_s);
    s.control<QPushButton>(u"Cmdok"_s)->click();
    EXPECT_TRUE(s.prompter.allConsumed());
    EXPECT_EQ(QApplication::focusWidget(), years);
    years->setCurrentIndex(years->findText(u"2008"_s));
    s.key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), s.control(u"Option1"_s));
    EXPECT_TRUE(s.control<QRadioButton>(u"Option1"_s)->isChecked());
    s.key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), s.control(u"Cmdok"_s));
    s.key(Qt::Key_Return);
    report::ReportViewer* window = reportWindow(s);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->layout().name(), u"RptYear"_s);
    EXPECT_EQ(captionOf(window, "Label72"), u"2008 - 2009"_s);
    EXPECT_EQ(captionOf(window, "Label24"), u"Mar2009"_s);
    EXPECT_EQ(captionOf(window, "Label67"), u"0"_s);
    EXPECT_EQ(captionOf(window, "Label55"), u"1"_s); // failed in March 2009
    closeWindow(s, window);
}

TEST(FrmResultwiseTest, NoOptionListsTheAbortedTests) {
    ReportStation s{u"MH"_s};
    s.test(u"A1"_s, kDay, u"ABORTED"_s);
    auto* screen = new reports::FrmResultwise(s.ctx);
    s.frame.push(screen, nullptr);
    // With no option chosen the value falls to ABORTED, and the report's heading shows that OK
    // uses it; choosing OptFail changes it below.
    EXPECT_EQ(screen->resultValue(), u"ABORTED"_s);
    s.control<QPushButton>(u"CmdOk"_s)->click();
    report::ReportViewer* window = reportWindow(s);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->layout().name(), u"RptResultdteSummary"_s);
    EXPECT_EQ(captionOf(window, "LbHead"), u"SUMMARY OF VEHICLES ABORTED"_s);
    EXPECT_EQ(window->document().pageCount(), 1);
    closeWindow(s, window);
    screen->findChild<QRadioButton*>(u"OptFail"_s)->click();
    EXPECT_EQ(screen->resultValue(), u"FAIL"_s);
}

TEST(FrmFeeReportTest, DateWiseFeesOrNoDataAndTheYearlyPanel) {
    ReportStation s{u"MH"_s};
    // The list is this one type followed by ALL, which makes the two entries checked below.
    s.ctx.mainDb->exec(u"INSERT INTO vehicletype (VType, Fee) VALUES ('BUS', 200)"_s);
    s.frame.push(new reports::FrmFeeReport(s.ctx), nullptr);
    auto* types = s.control<QComboBox>(u"CbType"_s);
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(1), u"ALL"_s);
    // Date Wise → type list → From → To → OK.
    s.control(u"OptDte"_s)->setFocus();
    s.key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), types);
    types->setCurrentIndex(1);
    s.key(Qt::Key_Return);
    s.key(Qt::Key_Return);
    s.key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), s.control(u"CmdOk"_s));
    // The fee report finds at this point that no test is stored; the message must come with the
    // key itself, as no time passes before the check.
    s.prompter.expectMessage(u"No Data"_s);
    s.key(Qt::Key_Return);
    EXPECT_TRUE(s.prompter.allConsumed());

    // This test is of type 4W, which the list does not name. It is taken in because ALL is chosen.
    s.test(u"F1"_s, kDay, u"PASS"_s);
    auto* ok = s.control<QPushButton>(u"CmdOk"_s);
    ok->click();
    report::ReportViewer* window = reportWindow(s);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->layout().name(), u"RptFeeSummary"_s);
    EXPECT_EQ(captionOf(window, "LbCap"), u"No. Of Vehicle Tested"_s);
    closeWindow(s, window);
    EXPECT_TRUE(ok->isEnabled());

    // Yearly: the OK button sends the focus back while no year is chosen.
    s.control(u"OptYr"_s)->setFocus();
    s.key(Qt::Key_Return);
    // Enter on the yearly option swaps the panels: Frame3 takes the place of Frame2, with the
    // focus on its year list.
    EXPECT_TRUE(s.control(u"Frame3"_s)->isVisible());
    EXPECT_FALSE(s.control(u"Frame2"_s)->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), s.control(u"CbYr"_s));
    s.control(u"Cmdok1"_s)->setFocus();
    // As with the vehicle list in the menu, the focus goes back only when the clock moves.
    s.clock.advance(1);
    EXPECT_EQ(QApplication::focusWidget(), s.control(u"CbYr"_s));
    auto* year = s.control<QComboBox>(u"CbYr"_s);
    year->setCurrentIndex(year->findText(u"2024"_s));
    s.control<QPushButton>(u"Cmdok1"_s)->click();
    window = reportWindow(s);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->layout().name(), u"RptFeeYrSummary"_s);
    // The year option was left as it opens, on OptFyr, so 2024 stands for a year that ends in
    // 2025.
    EXPECT_EQ(captionOf(window, "LbYr"), u"For the year : 2024 - 2025"_s);
    closeWindow(s, window);
}

TEST(ReportMenus, TheMenuStandsInTheMiddleOfTheScreen) {
    ReportStation s{u"TN"_s};
    QWidget* menu = s.open(fx::screens::kReportMenu);
    QWidget* panel = s.control(u"Frame1"_s);
    ASSERT_TRUE(panel->isVisible());
    // The panel's position is relative to its parent, so it is mapped to the menu before the two
    // are compared.
    const QRect r(panel->mapTo(menu, QPoint(0, 0)), panel->size());
    const int middle = menu->height() / 2;
    // The panel's centre may be off by less than an eighth of the height: in a menu 800 high, by
    // less than 100 from 400.
    EXPECT_LT(std::abs(r.center().y() - middle), menu->height() / 8) << r.top() << ".." << r.bottom();
}

TEST(FrmFeeReportTest, TheChosenOptionsShowYellowAndItalicTheOthersWhite) {
    ReportStation s{u"MH"_s};
    s.frame.push(new reports::FrmFeeReport(s.ctx), nullptr);
    // What shows of an option with the focus elsewhere: the share of yellow in it (its text and mark when
    // chosen, none when not), and its italic.
    const auto look = [&](const char* name) {
        (s.control(u"CmdCnl"_s)->isVisible() ? s.control(u"CmdCnl"_s) : s.control(u"CmdCnl1"_s))->setFocus();
        auto* o = s.control<QRadioButton>(QLatin1String(name));
        const QImage img = o->grab().toImage();
        int yellow = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Pure yellow (255, 255, 0) counts and so do slightly blended edges; white fails
                // on its blue of 255.
                if (c.red() > 200 && c.green() > 200 && c.blue() < 80) ++yellow;
            }
        return std::pair(double(yellow) / (img.width() * img.height()), o->font().italic());
    };
    const auto chosen = [&](const char* name) {
        const auto [yellow, italic] = look(name);
        // In an option of 100 by 20 pixels, more than 60 and fewer than 1000 must be yellow. The
        // lower bound asks for a visible text and mark, the upper one rules out a yellow face
        // behind them.
        return yellow > 0.03 && yellow < 0.5 && italic;
    };
    const auto plain = [&](const char* name) {
        const auto [yellow, italic] = look(name);
        return yellow == 0 && !italic;
    };
    EXPECT_TRUE(chosen("OptDte"));
    EXPECT_TRUE(plain("OptYr"));
    s.control(u"OptYr"_s)->setFocus();
    s.key(Qt::Key_Return);
    EXPECT_TRUE(chosen("OptYr"));
    EXPECT_TRUE(plain("OptDte"));
    // The yearly panel opens with one of its own two options chosen. These form a separate choice
    // from OptDte and OptYr, so both pairs have a yellow option at once.
    EXPECT_TRUE(chosen("OptFyr"));
    EXPECT_TRUE(plain("OptCyr"));
    s.control(u"OptCyr"_s)->setFocus();
    s.key(Qt::Key_Space);
    EXPECT_TRUE(chosen("OptCyr"));
    EXPECT_TRUE(plain("OptFyr"));

    // With the focus, the chosen option's text shows dark on the yellow face, not yellow on yellow.
    auto* cyr = s.control<QRadioButton>(u"OptCyr"_s);
    cyr->setFocus();
    const QImage img = cyr->grab().toImage();
    // Yellow has a grey value of 215 and white 255, so only dark text falls below 60. More than
    // one pixel in 50 must be dark, or over 40 in an option of 100 by 20.
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 60) ++dark;
    EXPECT_GT(dark, img.width() * img.height() / 50);
}

TEST(ReportPickers, ATypedDateIsTakenAsTypedOrRefusedNeverChanged) {
    ReportStation s{u"MH"_s};
    s.open(fx::screens::kDaily);
    auto* from = s.control<QDateEdit>(u"DTPicker1"_s);
    struct Case {
        const char* typed;
        QDate taken; // invalid: refused, the date stays
    } const cases[] = {
        {"29/02/2024", QDate(2024, 2, 29)},
        {"31/01/2024", QDate(2024, 1, 31)},
        {"31/02/2024", {}},
        {"29/02/2023", {}},
        {"00/01/2024", {}},
        {"01/04/2024", {}}, // after today
        {"05/03/2024", QDate(2024, 3, 5)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        // Starting in 2023 makes 29/02/2024 a real trial: with its day and month typed and the old
        // year still there, the date does not exist, yet it must be neither altered nor refused
        // before the year is in.
        from->setDate(QDate(2023, 3, 1));
        from->setFocus();
        if (!k.taken.isValid()) s.prompter.expectMessage(u"Invalid date"_s);
        QTest::keyClicks(from, QLatin1String(k.typed));
        // The message comes while typing, with the last digit; no Enter is sent here.
        EXPECT_TRUE(s.prompter.allConsumed());
        EXPECT_EQ(from->date(), k.taken.isValid() ? k.taken : QDate(2023, 3, 1));
        EXPECT_EQ(QApplication::focusWidget(), from);
    }
    // Half a date left behind is no date either.
    from->setFocus();
    // Day and month without a year: typing alone brings no message, so the check comes on leaving
    // the field with Enter.
    QTest::keyClicks(from, QStringLiteral("2902"));
    s.prompter.expectMessage(u"Invalid date"_s);
    s.key(Qt::Key_Return);
    EXPECT_TRUE(s.prompter.allConsumed());
    // The date left by the last case of the loop, 05/03/2024, is still there.
    EXPECT_EQ(from->date(), QDate(2024, 3, 5));

    // The result-wise summary's pickers show a two-digit year: the same rule, the year of this century.
    s.open(fx::screens::kResultwise);
    // The new screen is on top, so the same name now finds its picker; from still points to the
    // one on the daily screen.
    auto* resultFrom = s.control<QDateEdit>(u"DTPicker1"_s);
    for (const Case& k : {Case{"29/02/24", QDate(2024, 2, 29)}, Case{"31/02/24", {}}}) {
        SCOPED_TRACE(k.typed);
        resultFrom->setDate(QDate(2023, 3, 1));
        resultFrom->setFocus();
        if (!k.taken.isValid()) s.prompter.expectMessage(u"Invalid date"_s);
        QTest::keyClicks(resultFrom, QLatin1String(k.typed));
        EXPECT_TRUE(s.prompter.allConsumed());
        EXPECT_EQ(resultFrom->date(), k.taken.isValid() ? k.taken : QDate(2023, 3, 1));
    }
}

} // namespace
} // namespace fx::test
