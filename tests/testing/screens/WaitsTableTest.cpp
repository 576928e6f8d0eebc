// Every wait of the test run, interrupted at that moment: the screen is closed, the operator presses ESC, or
// the meter's line goes away. Nothing of the interrupted step runs afterwards, nothing is stored, the
// counters stay, and the main screen has the focus again.
#include "testrun/TestRunFixture.h"

#include "meter/EntryLink.h"
#include "meter/Telegrams.h"
#include "shell/screens/FrmWelcome.h"
#include "testing/screens/FrmEntry.h"
#include "testing/screens/FrmTestOver.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// Crosses a table of moments with three kinds of interruption and runs each pair in the same
// fixture. For each pair the loop brings up the communication screen, or goes on to the entry
// screen and presses Save, and the row's function then drives the fake clock and the fake port
// into the wait. The interruption strikes there, and the clock runs on to show that no leftover
// timer or reply acts. Frame, station, prompter and clock are shared by the pairs, so each must
// end on the main screen, where the next begins with Return.
enum class Interrupt { Close, Esc, PortGone };

const char* nameOf(Interrupt i) {
    switch (i) {
    case Interrupt::Close:
        return "the screen is closed";
    case Interrupt::Esc:
        return "ESC";
    case Interrupt::PortGone:
        return "the port disappears";
    }
    return "";
}

// The functions in kMoments are not members of the fixture, so what they reach through Waits& has
// to be public here.
class Waits : public TestRun {
public: // for the table's moments
    using TestRun::answerLikeTheMeter;
    using TestRun::clock;
    using TestRun::control;
    using TestRun::settle;

protected:
    // The communication screen is up and its port is the last one made.
    serial::FakePort* startCommunication() {
        QTest::keyClick(welcome, Qt::Key_Return);
        EXPECT_EQ(topName(), QStringLiteral("Reading"));
        return lastPort();
    }
    // The entry screen with its fields filled; Save is pressed and its first prompts answered.
    serial::FakePort* startSave(bool answers) {
        if (!reachEntryScreen()) return nullptr;
        // Set only now: the way to the entry screen goes through the communication screen, which
        // needs a meter that answers.
        meterAnswers = answers;
        fillEntry();
        prompter.expectMessage(QStringLiteral("Focus the camera towards the number plate"));
        prompter.expectMessage(QStringLiteral("Start the test in Fumetrix"));
        key(Qt::Key_Return);
        // Fetched after the key press, so that a port made by Save is the one returned.
        return lastPort();
    }

    void interrupt(Interrupt how, serial::FakePort* port) {
        // Taken before anything is interrupted, since closing or leaving the screen changes what
        // is on top.
        QWidget* screen = frame.topScreen();
        const bool onEntry = qobject_cast<FrmEntry*>(screen) != nullptr;
        switch (how) {
        case Interrupt::Close:
            frame.closeScreen(screen);
            // Qt destroys an object given to deleteLater() only when its DeferredDelete event is
            // handled; sending it here destroys the screen while its wait is still pending.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // gone inside the wait
            break;
        case Interrupt::Esc:
            // Only the communication screen asks before ESC leaves it. A question expected on the
            // entry screen would stay unconsumed and fail the check at the end.
            if (!onEntry) prompter.expectQuestion(QStringLiteral("Do you want to exit?"), true);
            QTest::keyClick(screen, Qt::Key_Escape);
            break;
        case Interrupt::PortGone:
            ASSERT_NE(port, nullptr);
            prompter.allowMessages(true); // the line's error on the communication screen
            port->hangUp();
            if (onEntry) {
                // The entry screen offers Reconnect and Exit on its port frame.
                EXPECT_EQ(topName(), QStringLiteral("FrmEntry"));
                ASSERT_TRUE(control<QWidget>("FrameCommError")->isVisible());
                EXPECT_FALSE(control<QWidget>("Frame_Mesg")->isVisible());
                // It says the meter went away, and what to do; the port was never "in use".
                EXPECT_EQ(control<QLabel>("LbCommError")->text(),
                          meter::EntryLink::kLineLost.arg(port->deviceName()));
                // From here each prompt has to be expected again, so the exit question is checked
                // by its text.
                prompter.allowMessages(false);
                prompter.expectQuestion(QStringLiteral("Do you want to exit?"), true);
                QTest::mouseClick(control<QPushButton>("CmdCommExit"), Qt::LeftButton);
            }
            break;
        }
    }

    // Whatever was interrupted stays interrupted for a good while.
    void expectNothingHappened() {
        // Fake time, far longer than the waits the table drives through. It also covers the delay
        // after which the communication screen goes back by itself when its line is lost.
        clock.advance(40000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frame.topScreen(), static_cast<QWidget*>(welcome));
        QWidget* f = QApplication::focusWidget();
        // With no focus at all f is null; isAncestorOf() then gives false and the message says
        // "none".
        EXPECT_TRUE(f == welcome || welcome->isAncestorOf(f)) << (f ? f->objectName().toStdString() : "none");
        EXPECT_EQ(readingRows(), 0);
        // 41 and 17 are the counts from before the run. An interrupted test must not use up a
        // number, or the next one would skip it.
        EXPECT_EQ(customerValue("testcount"), 41);
        EXPECT_EQ(customerValue("jobcount"), 17);
        EXPECT_EQ(station.main().first(u"SELECT count(*) FROM feesummary"_s).value(0).toInt(), 0);
        EXPECT_TRUE(opened.isEmpty());
        // A QPointer turns null when its port is destroyed, so a port passes either by being gone
        // or by being closed.
        for (const QPointer<serial::FakePort>& p : ports)
            EXPECT_TRUE(p.isNull() || !p->portOpen());
        prompter.allowMessages(false);
        EXPECT_TRUE(prompter.allConsumed())
            << prompter.pending()
            << " prompts not shown; shown: " << prompter.shownTexts().join(u" | "_s).toStdString();
    }
};

// For an entry row, meterAnswers counts only from Save on. reach is a plain function pointer, so a
// row's lambda cannot capture and gets all it needs as arguments.
struct Moment {
    const char* what;
    bool meterAnswers;
    bool onEntry;
    // Brings the run to the moment: it waits there now.
    void (*reach)(Waits& t, serial::FakePort& port);
};

const Moment kMoments[] = {
    {"communication screen: polling, unanswered", false, false,
     [](Waits& t, serial::FakePort&) { t.clock.advance(1500); }},
    {"communication screen: 2 s after the answer", true, false,
     [](Waits& t, serial::FakePort& p) {
         t.clock.advanceUntil([&p] { return p.count("QCV") > 0; }, 2000);
         // Halfway through the 2 s between the answer to "QCV" and the first "QMN".
         t.clock.advance(1000);
     }},
    {"communication screen: identification polls", true, false,
     [](Waits& t, serial::FakePort& p) { t.clock.advanceUntil([&p] { return p.count("QMN") > 0; }, 10000); }},
    {"communication screen: the block settles", true, false,
     [](Waits& t, serial::FakePort& p) {
         t.clock.advanceUntil([&p] { return p.count("QMN") > 0; }, 10000);
         t.clock.advance(500);
         p.deliver(exampleBlock());
         // Short of the time the screen gives a block to arrive whole, so the block is received
         // but not yet acted on.
         t.clock.advance(400);
     }},
    {"communication screen: vehicle class", true, false,
     [](Waits& t, serial::FakePort& p) {
         t.clock.advanceUntil([&p] { return p.count("QMN") > 0; }, 10000);
         t.clock.advance(500);
         p.deliver(exampleBlock());
         // Stops once "VT" has gone out, with the rest of that step still ahead.
         t.clock.runUntil([&p] { return p.count("VT") > 0; }, 5000);
     }},
    {"communication screen: hand-over", true, false,
     [](Waits& t, serial::FakePort& p) {
         t.clock.advanceUntil([&p] { return p.count("QMN") > 0; }, 10000);
         t.clock.advance(500);
         p.deliver(exampleBlock());
         t.clock.runUntil([&p] { return p.count("VT") > 0; }, 5000);
         t.clock.advance(300);
     }},
    {"entry screen: the port's first 500 ms", true, true, [](Waits&, serial::FakePort&) {}},
    {"entry screen: handshake, unanswered", false, true,
     [](Waits& t, serial::FakePort&) { t.clock.advance(3000); }},
    {"entry screen: identification", true, true,
     [](Waits& t, serial::FakePort& p) { t.clock.runUntil([&p] { return p.count("QMN") > 0; }, 10000); }},
    {"entry screen: waiting for the block", true, true, [](Waits& t, serial::FakePort&) { t.settle(); }},
    {"entry screen: the block settles", true, true,
     [](Waits& t, serial::FakePort& p) {
         t.settle();
         p.deliver(exampleBlock());
         t.clock.advance(500);
     }},
    {"entry screen: vehicle class", true, true,
     [](Waits& t, serial::FakePort& p) {
         t.settle();
         p.deliver(exampleBlock());
         t.clock.runUntil([&p] { return p.count("VT") > 0; }, 5000);
     }},
    {"entry screen: Reconnect after no answer", false, true,
     [](Waits& t, serial::FakePort& p) {
         t.settle();
         // The meter was silent until now; it has to answer before the click so that the new
         // attempt gets going. interrupt() later acts on this same port.
         Waits::answerLikeTheMeter(p);
         QTest::mouseClick(t.control<QPushButton>("CmdReconnect"), Qt::LeftButton);
         t.clock.advance(1200);
     }},
};

TEST_F(Waits, EveryWaitInterruptedLeavesNothingBehind) {
    for (const Moment& m : kMoments) {
        for (const Interrupt how : {Interrupt::Close, Interrupt::Esc, Interrupt::PortGone}) {
            SCOPED_TRACE(std::string(m.what) + ", then " + nameOf(how));
            meterAnswers = m.onEntry || m.meterAnswers;
            serial::FakePort* port = m.onEntry ? startSave(m.meterAnswers) : startCommunication();
            ASSERT_NE(port, nullptr);
            m.reach(*this, *port);
            // Guards against a moment that overshoots: a run already on the next screen would test
            // another wait than the row names.
            ASSERT_EQ(topName(), QLatin1String(m.onEntry ? "FrmEntry" : "Reading"));
            interrupt(how, port);
            expectNothingHappened();
            meterAnswers = true;
        }
    }
}

TEST_F(Waits, TheTestOverScreenClosedInItsWaitOpensNoViewer) {
    ASSERT_NE(reachEntryScreen(), nullptr);
    fillEntry();
    save();
    deliver(exampleBlock());
    expectStoredAndOver();
    // The test is already stored here, so expectNothingHappened() would not fit; only the pending
    // report is cut off.
    frame.closeScreen(frame.topScreen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Twice the report delay, so a timer that outlived the screen would have fired by now.
    clock.advance(2 * FrmTestOver::kReportDelayMs);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(frame.topScreen(), static_cast<QWidget*>(welcome));
}

} // namespace
} // namespace fx::test
