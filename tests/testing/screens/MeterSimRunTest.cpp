// One whole test on the real clock over a pseudo-terminal, with meter-sim as the meter.
#include "ScriptedPrompter.h"
#include "TempStation.h"
#include "TestRunFixture.h"

#include "station/AppContext.h"
#include "platform/camera/TestPatternCamera.h"
#include "shell/MDIForm1.h"
#include "shell/screens/FrmWelcome.h"
#include "store/StationProfile.h"
#include "testing/screens/TestRunScreens.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace fx::test {
namespace {

QString simPath() {
    const QString bin = qEnvironmentVariable("FX_BINARY_DIR");
    return (bin.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/..") : bin) +
           QStringLiteral("/bin/meter-sim");
}

TEST(MeterSimRun, AWholeTestOverAPseudoTerminal) {
    ASSERT_TRUE(QFileInfo(simPath()).isExecutable()) << simPath().toStdString();
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("meter-%1.pty").arg(QCoreApplication::applicationPid()));
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A block one second after every identification: one for the communication screen, one for the test.
    sim.start(simPath(), {"--link", link, "--quiet", "--auto-result", "1", "--k", "1.20,1.30,1.25"});
    ASSERT_TRUE(sim.waitForStarted(5000));
    for (int i = 0; i < 100 && !QFileInfo::exists(link); ++i)
        sim.waitForReadyRead(50);
    ASSERT_TRUE(QFileInfo::exists(link));

    StationSettings settings;
    settings.meterDevice = link;
    TempStation station(settings);
    station.setCustomer({{"StateCode", "KL"}, {"testcount", 0}, {"jobcount", 0}, {"baudrate", 1}});
    station.main().exec(
        "INSERT INTO vehicletype VALUES ('2Wheeler', 50), ('3Wheeler', 60), ('4Wheeler', 100)");
    RealClock clock;
    ScriptedPrompter prompter;
    AppContext ctx(station.folder(), station.settings(), clock, prompter);
    ctx.mainDb = db::Connection::open(station.folder().mainDb(), settings.databasePassword);
    LoadStationProfile(*ctx.mainDb, ctx.profile);
    ctx.profile.SerialPrefix = QStringLiteral("KL");
    ctx.profile.SerialDigits = 4;
    ctx.profile.TesterName = QStringLiteral("SURESH");
    ctx.cameras = std::make_unique<camera::TestPatternSystem>(clock);
    {
        MDIForm1 frame(clock);
        ctx.frame = &frame;
        RegisterTestRunScreens(ctx, frame);
        frame.resize(1280, 900);
        frame.show();
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        auto* welcome = new FrmWelcome(ctx);
        frame.push(welcome);
        auto top = [&frame] { return frame.topScreen() ? frame.topScreen()->objectName() : QString(); };
        auto waitFor = [](const std::function<bool()>& pred, int maxMs) { return QTest::qWaitFor(pred, maxMs); };

        QTest::keyClick(welcome, Qt::Key_Return);
        ASSERT_EQ(top(), QStringLiteral("Reading"));
        ASSERT_TRUE(waitFor([&] { return top() == QLatin1String("FrmEntry"); }, 30000));
        FillEntryFromKeyboard();
        prompter.expectMessage(QStringLiteral("Focus the camera towards the number plate"));
        prompter.expectMessage(QStringLiteral("Start the test in Fumetrix"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return top() == QLatin1String("FrmTestOver"); }, 30000));
        EXPECT_TRUE(prompter.allConsumed());
        for (QWidget* s : frame.screens())
            frame.discard(s);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    const db::Row r =
        station.main().first("SELECT Serialno, VehicleNo, Result, Kavg, RecCount, RPMLIMITS FROM reading");
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.text(0), QStringLiteral("KL0001"));
    EXPECT_EQ(r.text(1), QStringLiteral("KA05MN1234"));
    EXPECT_EQ(r.text(2), QStringLiteral("PASS"));
    EXPECT_EQ(r.text(3), QStringLiteral("1.25"));
    EXPECT_EQ(r.value(4).toInt(), 7); // three trials
    EXPECT_EQ(r.text(5), QStringLiteral("300"));
    EXPECT_EQ(station.image().first("SELECT Jobno FROM image1").text(0), QStringLiteral("KL0001"));
    sim.terminate();
    if (!sim.waitForFinished(3000)) sim.kill();
}

} // namespace
} // namespace fx::test
