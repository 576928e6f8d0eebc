/*
 * Drives the welcome screen through a simulated station with key presses, a clock moved by hand
 * and a prompter whose answers are scripted beforehand. Each test sets up settings, database rows
 * and expected prompts, then calls start(), because the calibration notice and the question about
 * an unfinished job already depend on them at that point. After that it presses keys or advances
 * the clock and checks the top screen, the shared context and the list of opened screens. Screens
 * replaced by a fake only leave their name in that list, so a test run can be requested without
 * being carried out.
 */
#include "ShellStation.h"

#include "app/RegisterScreens.h"
#include "shell/ScreenNames.h"
#include "shell/screens/FrmWelcome.h"
#include "store/CalibrationLog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace fx {
namespace {

using test::ShellStation;

const QColor kWhite(255, 255, 255), kGreen(0, 255, 0), kCyan(0, 255, 255);

// Reads the colour from the label's palette, which is where the prompt cycle shows. The welcome
// screen must still exist in the frame, hidden or not, and the label name must match exactly,
// since neither lookup is checked.
QColor colourOf(const ShellStation& s, const char* label) {
    return s.frame->find<FrmWelcome>()
        ->findChild<QLabel*>(QString::fromLatin1(label))
        ->palette()
        .color(QPalette::WindowText);
}

TEST(MainScreen, PromptsCycleAndContinueAfterTheGate) {
    ShellStation s;
    s.start();
    // One step of the cycle takes 500 ms. Each step hands a label's colour on to the next: white
    // goes from LbEnter to LbF1 to LbEsc, and the pattern repeats after three steps.
    auto tick = [&] {
        s.clock.advance(500);
        return std::array<QColor, 3>{colourOf(s, "LbEnter"), colourOf(s, "LbF1"), colourOf(s, "LbEsc")};
    };
    using C = std::array<QColor, 3>;
    EXPECT_EQ(tick(), (C{kWhite, kGreen, kCyan}));
    EXPECT_EQ(tick(), (C{kCyan, kWhite, kGreen}));

    QTest::keyClick(s.top(), Qt::Key_F1);
    ASSERT_EQ(s.topName(), QStringLiteral("FrmPassword"));
    EXPECT_FALSE(s.frame->find<FrmWelcome>()->promptCycleRunning());
    s.clock.advance(3000); // nothing moves while the gate is open
    QTest::keyClick(s.control(QStringLiteral("Text1")), Qt::Key_Escape);
    ASSERT_EQ(s.topName(), QStringLiteral("FrmWelcome"));
    // This is the third step, following the two before the gate, so the cycle resumes where it
    // stopped. A restart would show white, green, cyan here.
    EXPECT_EQ(tick(), (C{kGreen, kCyan, kWhite}));
    EXPECT_EQ(tick(), (C{kWhite, kGreen, kCyan}));
}

// Unlike the F1 gate above, the one opened by Ctrl+Alt+W hides the welcome screen but does not
// stop its prompt cycle. The service mode is already set while the password is still being asked
// for.
TEST(MainScreen, AccessCodeGateLeavesThePromptsRunning) {
    ShellStation s;
    s.start();
    QTest::keyClick(s.top(), Qt::Key_W, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(s.topName(), QStringLiteral("FrmWelcome")); // with Shift it is not the service key
    QTest::keyClick(s.top(), Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(s.topName(), QStringLiteral("FrmPassword"));
    EXPECT_EQ(s.ctx->serviceMode, ServiceMode::ServiceConsole);
    EXPECT_TRUE(s.frame->find<FrmWelcome>()->isHidden());
    EXPECT_TRUE(s.frame->find<FrmWelcome>()->promptCycleRunning());
}

TEST(MainScreen, EnterClearsTheLastTestAndHandsOverToTheTestRun) {
    ShellStation s;
    s.fake(QString::fromLatin1(screens::kStartTest));
    s.start();
    // Every value starts out different from its cleared state, so a field that Enter failed to
    // reset would show up below.
    s.ctx->entryMode = EntryMode::CameraPreview;
    s.ctx->trialValues.Opacity[3] = 41.5;
    s.ctx->trialValues.AvgK = 1.2;
    s.ctx->trialValues.RecCount = 6;
    s.ctx->trialValues.Result = QStringLiteral("FAIL");
    s.ctx->trialValues.TargetIdleRpm = QStringLiteral("0700");
    QTest::keyClick(s.top(), Qt::Key_Return);
    EXPECT_EQ(s.ctx->entryMode, EntryMode::NormalTest);
    EXPECT_EQ(s.ctx->trialValues.Opacity[3], 0);
    EXPECT_EQ(s.ctx->trialValues.AvgK, 0);
    // Cleared does not mean zero everywhere: the measurements go to 0, but the record count goes
    // to -1 and the result to the text "-1".
    EXPECT_EQ(s.ctx->trialValues.RecCount, -1);
    EXPECT_EQ(s.ctx->trialValues.Result, QStringLiteral("-1"));
    // The target idle speed is the exception that survives the clearing, leading zero included.
    EXPECT_EQ(s.ctx->trialValues.TargetIdleRpm, QStringLiteral("0700"));
    EXPECT_EQ(s.opened, QStringList{QString::fromLatin1(screens::kStartTest)});
}

// %1 takes the due date as dd/MM/yyyy. The text must match the message on the screen word for
// word, because the prompter is told to expect exactly this.
const QString kLocked =
    QStringLiteral("The smoke meter's calibration was due on %1. No test can start until the "
                   "meter is calibrated and the calibration is recorded in the service console.");

// Records a calibration made 180 days before the given due date, so due on 15 January 2024 means
// made on 19 July 2023. Only the dates matter to these tests; the readings are plausible filler.
void calibratedDueOn(ShellStation& s, const QDate& due) {
    AddCalibration(s.station.main(), {0, due.addDays(-180), u"50.0"_s, u"12.0"_s, u"49.8"_s, u"11.9"_s,
                                      u"FUMETRIXSM"_s, u"SM-4471"_s, QString(), due});
}

QLabel* calibrationLabel(const ShellStation& s) {
    return s.frame->find<FrmWelcome>()->findChild<QLabel*>(QStringLiteral("LbCalibration"));
}

// The station's clock stands on 15 January 2024.
TEST(MainScreen, TheCalibrationDueDateWarnsThenLocksTheTestsWhenSet) {
    const QColor yellow(255, 255, 0), red(255, 90, 90);
    struct Case {
        std::optional<int> dueInDays; // none: the station has no calibration recorded
        int warnDays;
        bool lockout;
        const char* shown; // empty: nothing shown
        bool starts;
    };
    // Both limits are inclusive. With 15 warning days, a due date 15 days ahead (15 + 15 = 30
    // January) already warns and 16 days ahead does not; the due day itself still allows tests,
    // and the lock begins the day after. A station without a recorded calibration is neither
    // warned nor locked.
    const Case cases[] = {
        {16, 15, true, "", true},                              // just outside the warning
        {15, 15, true, "Calibration due on 30/01/2024", true}, // just inside it
        {0, 15, true, "Calibration due on 15/01/2024", true},  // the due day itself
        {-1, 15, true, "CALIBRATION OVERDUE", false},          // the day after: locked
        {-1, 15, false, "CALIBRATION OVERDUE", true},          // ... or only said
        {4, 3, true, "", true},
        {3, 3, true, "Calibration due on 18/01/2024", true},
        {std::nullopt, 15, true, "", true},
    };
    for (const Case& c : cases) {
        // 999 only marks the case without a calibration in the failure output; it is not used as a
        // number of days.
        SCOPED_TRACE(testing::Message()
                     << (c.dueInDays ? *c.dueInDays : 999) << " days, warn " << c.warnDays);
        ShellStation s;
        s.fake(QString::fromLatin1(screens::kStartTest));
        s.ctx->settings.calibrationWarnDays = c.warnDays;
        s.ctx->settings.calibrationLockout = c.lockout;
        const QDate today = s.clock.today();
        // The row has to be in the database before start(), since the label is checked straight
        // afterwards without any further event.
        if (c.dueInDays) calibratedDueOn(s, today.addDays(*c.dueInDays));
        s.start();
        QLabel* l = calibrationLabel(s);
        EXPECT_EQ(l->isVisible(), *c.shown != 0);
        if (*c.shown) {
            EXPECT_EQ(l->text(), QString::fromUtf8(c.shown));
            EXPECT_EQ(l->palette().color(QPalette::WindowText), c.dueInDays < 0 ? red : yellow);
        }
        // The message must be scripted before Enter is pressed. For the locked case, one day
        // overdue, it names 14/01/2024.
        if (!c.starts)
            s.prompter.expectMessage(kLocked.arg(today.addDays(*c.dueInDays).toString(u"dd/MM/yyyy"_s)));
        QTest::keyClick(s.top(), Qt::Key_Return);
        EXPECT_TRUE(s.prompter.allConsumed());
        // A locked screen must open nothing at all, so the count is checked as well as the
        // message.
        EXPECT_EQ(s.opened.size(), c.starts ? 1 : 0);
    }
}

TEST(MainScreen, MidnightAfterTheDueDayLocksTheWaitingScreenAndLeavesTheServiceConsoleOpen) {
    ShellStation s;
    s.fake(QString::fromLatin1(screens::kStartTest));
    s.ctx->settings.calibrationLockout = true;
    const QDate due = s.clock.today();
    calibratedDueOn(s, due);
    s.start();
    EXPECT_EQ(calibrationLabel(s)->text(), QStringLiteral("Calibration due on 15/01/2024"));
    // Stops one second short of midnight, so that advancing 1000 ms crosses into the next day. No
    // key is pressed in between: the waiting screen has to notice the new date by itself.
    s.clock.setNow(QDateTime(due, QTime(23, 59, 59)));
    s.clock.advance(1000);
    EXPECT_EQ(calibrationLabel(s)->text(), QStringLiteral("CALIBRATION OVERDUE"));
    s.prompter.expectMessage(kLocked.arg(QStringLiteral("15/01/2024")));
    QTest::keyClick(s.top(), Qt::Key_Return);
    EXPECT_TRUE(s.opened.isEmpty());
    // The lock covers tests only. The service key must still work, because the console is where a
    // new calibration gets recorded.
    QTest::keyClick(s.top(), Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(s.topName(), QStringLiteral("FrmPassword"));
    QTest::keyClick(s.control(QStringLiteral("Text1")), Qt::Key_Escape);
    ASSERT_EQ(s.topName(), QStringLiteral("FrmWelcome"));

    // The engineer's calibration recorded meanwhile: the screen comes back open for tests.
    calibratedDueOn(s, due.addDays(181));
    // The new row is dated due + 181 - 180, which is 16 January, the station's current day. Going
    // into the password gate and back out returns to the welcome screen, which must by then have
    // dropped the warning and the lock.
    QTest::keyClick(s.top(), Qt::Key_F1);
    QTest::keyClick(s.control(QStringLiteral("Text1")), Qt::Key_Escape);
    EXPECT_FALSE(calibrationLabel(s)->isVisible());
    QTest::keyClick(s.top(), Qt::Key_Return);
    EXPECT_EQ(s.opened.size(), 1);
}

TEST(MainScreen, EscapeAsksAndTheClosingScreenEndsTheProgramAfterTwoSeconds) {
    ShellStation s;
    s.start();
    // Answering no must change nothing: the welcome screen stays on top and the kiosk stays
    // active.
    s.prompter.expectQuestion(QStringLiteral("Do you want to exit?"), false);
    QTest::keyClick(s.top(), Qt::Key_Escape);
    EXPECT_EQ(s.topName(), QStringLiteral("FrmWelcome"));
    EXPECT_TRUE(s.ctx->kiosk.active());

    s.prompter.expectQuestion(QStringLiteral("Do you want to exit?"), true);
    QTest::keyClick(s.top(), Qt::Key_Escape);
    ASSERT_EQ(s.topName(), QStringLiteral("Shutdown"));
    EXPECT_FALSE(s.ctx->kiosk.active());
    // The welcome screen is gone from the frame here, not merely hidden as it is behind the
    // password gate.
    EXPECT_EQ(s.frame->find<FrmWelcome>(), nullptr);
    // Checks both sides of the limit: nothing at 1999 ms, and exactly one end signal at 2000 ms.
    s.clock.advance(1999);
    EXPECT_EQ(s.ended->count(), 0);
    s.clock.advance(1);
    EXPECT_EQ(s.ended->count(), 1);
    EXPECT_FALSE(s.frame->isVisible());
}

TEST(MainScreen, TamilNaduPreviousJobResumesTheLastTest) {
    struct Case {
        QStringList serials;
        bool answer;
        QString resumed; // empty: nothing happens
    };
    // The serials are inserted out of order, 1, 3, 2, so resuming TN0003 shows that the highest
    // serial counts and not the last row inserted. With no readings, even a yes resumes nothing.
    const Case cases[] = {
        {{}, true, {}},
        {{QStringLiteral("TN0001"), QStringLiteral("TN0003"), QStringLiteral("TN0002")},
         true,
         QStringLiteral("TN0003")},
        {{QStringLiteral("TN0001")}, false, {}},
    };
    for (const Case& c : cases) {
        ShellStation s;
        s.fake(QString::fromLatin1(screens::kViewer));
        s.station.setCustomer(
            {{QStringLiteral("StateCode"), QStringLiteral("TN")}, {QStringLiteral("PREVIOUSJOB"), 1}});
        for (const QString& serial : c.serials)
            s.station.insertReading({{QStringLiteral("Serialno"), serial}});
        // Scripted before start(), because the question comes up during start-up and not after a
        // key press.
        s.prompter.expectQuestion(QStringLiteral("Previous Job Not Completed.Resume old job ?"), c.answer);
        s.start();
        EXPECT_EQ(s.ctx->currentSerialNo, c.resumed);
        if (c.resumed.isEmpty()) {
            EXPECT_TRUE(s.opened.isEmpty());
            EXPECT_EQ(s.topName(), QStringLiteral("FrmWelcome"));
        } else {
            EXPECT_EQ(s.opened, QStringList{QString::fromLatin1(screens::kViewer)});
            ASSERT_EQ(s.viewerRequests.size(), 1u);
            EXPECT_EQ(s.viewerRequests[0].mode, ViewerMode::JustCompleted);
            EXPECT_EQ(s.viewerRequests[0].currentSerial, c.resumed);
        }
    }
}

TEST(MainScreen, ResumeOpensTheRealViewerOnAStationWithoutPositionRows) {
    // The position tables may be empty: the certificates then use their design values.
    ShellStation s;
    // Registers the real screens instead of a fake, so the viewer is actually built. This has to
    // precede start(), which opens it as part of resuming.
    RegisterScreens(*s.ctx, *s.frame);
    s.station.setCustomer(
        {{QStringLiteral("StateCode"), QStringLiteral("TN")}, {QStringLiteral("PREVIOUSJOB"), 1}});
    s.station.insertReading({{QStringLiteral("Serialno"), QStringLiteral("TN0007")},
                             {QStringLiteral("Result"), QStringLiteral("PASS")}});
    // Only the rows go; both tables stay in place, so the viewer meets empty tables rather than
    // missing ones.
    s.station.main().exec(QStringLiteral("DELETE FROM printersetting"));
    s.station.main().exec(QStringLiteral("DELETE FROM rejprintersetting"));
    s.prompter.expectQuestion(QStringLiteral("Previous Job Not Completed.Resume old job ?"), true);
    s.start();
    EXPECT_TRUE(s.prompter.allConsumed());
    EXPECT_EQ(s.topName(), QString::fromLatin1(screens::kViewer));
    EXPECT_EQ(s.ctx->currentSerialNo, QStringLiteral("TN0007"));
}

TEST(MainScreen, NoPreviousJobQuestionElsewhere) {
    // The previous-job flag is set and a reading exists, just as in the Tamil Nadu cases, which
    // leaves the state code as the reason for not asking.
    for (const char* state : {"KA", "DL"}) {
        ShellStation s; // the scripted prompter fails on any question
        s.station.setCustomer(
            {{QStringLiteral("StateCode"), QString::fromLatin1(state)}, {QStringLiteral("PREVIOUSJOB"), 1}});
        s.station.insertReading();
        s.start();
        EXPECT_EQ(s.topName(), QStringLiteral("FrmWelcome"));
    }
}

} // namespace
} // namespace fx
