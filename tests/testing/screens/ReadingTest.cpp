// The communication screen: the port, the polling until the meter answers, Ctrl+R, the ways back to the
// main screen, and the hand-over when the camera is not ready.
#include "testrun/TestRunFixture.h"

#include "meter/CommunicationLink.h"
#include "shell/screens/FrmWelcome.h"
#include "testing/screens/Reading.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

using ReadingScreen = TestRun;

TEST_F(ReadingScreen, PollsUntilTheMeterAnswersAndCtrlRAsksForTheResult) {
    meterAnswers = false;
    QTest::keyClick(welcome, Qt::Key_Return);
    ASSERT_EQ(topName(), QStringLiteral("Reading"));
    EXPECT_EQ(control<QLabel>("LbMesg")->text(), meter::CommunicationLink::kChecking);
    EXPECT_EQ(control<QLabel>("Label1")->text(), QStringLiteral("Press 'ESC' to exit"));
    serial::FakePort* port = lastPort();
    clock.advance(3500);
    EXPECT_EQ(port->count("QCV"), 3); // one every second
    port->deliver("#cc");             // a reply without terminator, its code in any case
    clock.advance(100);               // the screen lets a reply arrive whole
    EXPECT_EQ(control<QLabel>("LbMesg")->text(), meter::CommunicationLink::kEstablished);
    clock.advance(5000);
    EXPECT_EQ(port->count("QCV"), 3); // polling stopped
    EXPECT_GE(port->count("QMN"), 1);
    QTest::keyClick(frame.topScreen(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(port->commands().back(), QByteArray("QRD"));
}

TEST_F(ReadingScreen, WaysBackToTheMainScreen) {
    struct Case {
        const char* what;
        bool escYes;     // leave with ESC (answering Yes after a No)
        bool badBuffers; // six buffers with a foreign character
    } const cases[] = {{"ESC", true, false}, {"six rejected buffers", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTest::keyClick(welcome, Qt::Key_Return);
        ASSERT_EQ(topName(), QStringLiteral("Reading"));
        QPointer<serial::FakePort> port = lastPort();
        if (c.escYes) {
            prompter.expectQuestion(QStringLiteral("Do you want to exit?"), false);
            QTest::keyClick(frame.topScreen(), Qt::Key_Escape);
            EXPECT_EQ(topName(), QStringLiteral("Reading"));
            prompter.expectQuestion(QStringLiteral("Do you want to exit?"), true);
            QTest::keyClick(frame.topScreen(), Qt::Key_Escape);
        } else {
            const QByteArray bad = block({"PT02705415481", "TS0", "TA006001", "TR0100x0020541547445067"});
            for (int i = 0; i < 5; ++i) {
                port->deliver(bad);
                clock.advance(100);
            }
            EXPECT_EQ(port->count("QRD"), 5);
            prompter.expectMessage(QStringLiteral("Data Format Error\n\n") + QString::fromLatin1(bad));
            port->deliver(bad);
            clock.advance(100);
            EXPECT_FALSE(port->portOpen());
            EXPECT_EQ(topName(), QStringLiteral("Reading"));
            clock.advance(Reading::kReturnMs);
        }
        EXPECT_TRUE(prompter.allConsumed());
        EXPECT_EQ(frame.topScreen(), static_cast<QWidget*>(welcome));
        EXPECT_TRUE(port.isNull() || !port->portOpen());
        clock.advance(5000);
    }
}

TEST_F(ReadingScreen, AMeterThatGoesAwaySaysSoAndWhatToDoThenGoesBack) {
    QTest::keyClick(welcome, Qt::Key_Return);
    ASSERT_EQ(topName(), QStringLiteral("Reading"));
    serial::FakePort* port = lastPort();
    const QString device = port->deviceName();
    prompter.allowMessages(true);
    port->hangUp(QStringLiteral("Input/output error"));
    clock.advance(100);
    const QStringList shown = prompter.shownTexts();
    ASSERT_EQ(shown.size(), 1);
    // Not the port's bare reason nor "in use": what happened, on which port, and what to do.
    for (const QString& part : {QStringLiteral("stopped answering"), device, QStringLiteral("cable"),
                                QStringLiteral("start the test again"), QStringLiteral("Input/output error")})
        EXPECT_TRUE(shown.first().contains(part))
            << part.toStdString() << " in " << shown.first().toStdString();
    EXPECT_FALSE(shown.first().contains(QStringLiteral("in use")));
    clock.advance(Reading::kReturnMs);
    EXPECT_EQ(frame.topScreen(), static_cast<QWidget*>(welcome));
}

TEST_F(ReadingScreen, APortThatDoesNotOpenKeepsTheMainScreen) {
    ctx.makeMeterPort = [this]() -> std::unique_ptr<serial::Port> {
        auto port = std::make_unique<serial::FakePort>(clock);
        port->failNextOpen({serial::kPortInUse, u"in use"_s});
        return port;
    };
    prompter.expectMessage(QStringLiteral("Port Already open"));
    QTest::keyClick(welcome, Qt::Key_Return);
    EXPECT_TRUE(prompter.allConsumed());
    EXPECT_EQ(frame.topScreen(), static_cast<QWidget*>(welcome));
}

TEST_F(ReadingScreen, WithoutACameraTheHandOverWaitsForEnter) {
    ctx.profile.CameraIndex = 5; // no such driver
    QTest::keyClick(welcome, Qt::Key_Return);
    serial::FakePort* port = lastPort();
    ASSERT_TRUE(clock.advanceUntil([port] { return port->count("QMN") > 0; }, 10000));
    clock.advance(500);
    port->deliver(exampleBlock());
    clock.advance(1200); // the screen lets the block arrive whole, then asks the vehicle class
    clock.advance(Reading::kHandOverMs + 100);
    EXPECT_EQ(topName(), QStringLiteral("Reading"));
    auto* err = control<QLabel>("LbErr");
    EXPECT_TRUE(err->isVisible());
    EXPECT_EQ(err->text(), Reading::kCameraError);
    EXPECT_FALSE(port->portOpen());

    ctx.profile.CameraIndex = 0; // the camera is plugged in
    QTest::keyClick(frame.topScreen(), Qt::Key_Return);
    EXPECT_FALSE(err->isVisible());
    clock.advance(Reading::kRetryHandOverMs);
    EXPECT_EQ(topName(), QStringLiteral("FrmEntry"));
    EXPECT_FALSE(frame.screens().contains(nullptr));
}

} // namespace
} // namespace fx::test
