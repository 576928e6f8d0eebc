// One whole test over a pseudo-terminal, with meter-sim as the meter, on the real clock run four times faster
// (meter-sim gets its delays divided by the same speed).
#include "FastClock.h"
#include "ScriptedPrompter.h"
#include "TempStation.h"
#include "testrun/TestRunFixture.h"

#include "platform/camera/TestPatternCamera.h"
#include "shell/MDIForm1.h"
#include "shell/screens/FrmWelcome.h"
#include "station/AppContext.h"
#include "store/StationProfile.h"
#include "testing/screens/TestRunScreens.h"

#include "testing/screens/FrmEntry.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

QString simPath() {
    const QString bin = qEnvironmentVariable("FX_BINARY_DIR");
    return (bin.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/..") : bin) +
           QStringLiteral("/bin/meter-sim");
}

constexpr int kSpeed = 4;

// meter-sim on a pseudo-terminal of its own and a Kerala station whose meter is that line, on the fast clock,
// with the main frame and the main screen up.
struct PtyStation {
    QTemporaryDir dir;
    QProcess sim;
    std::unique_ptr<TempStation> station;
    FastClock clock{kSpeed};
    ScriptedPrompter prompter;
    std::unique_ptr<AppContext> ctx;

    ~PtyStation() {
        if (sim.state() == QProcess::NotRunning) return;
        sim.terminate();
        if (!sim.waitForFinished(3000)) sim.kill();
    }

    // Starts meter-sim with `args` and makes the station; false when the simulator did not come up.
    bool start(const QString& name, const QStringList& args) {
        if (!QFileInfo(simPath()).isExecutable()) return false;
        const QString link =
            dir.filePath(QStringLiteral("%1-%2.pty").arg(name).arg(QCoreApplication::applicationPid()));
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start(simPath(),
                  QStringList{u"--link"_s, link, u"--quiet"_s, u"--delay"_s, QString::number(20 / kSpeed)} +
                      args);
        if (!sim.waitForStarted(5000)) return false;
        for (int i = 0; i < 100 && !QFileInfo::exists(link); ++i)
            sim.waitForReadyRead(50);
        if (!QFileInfo::exists(link)) return false;

        StationSettings settings;
        settings.meterDevice = link;
        station = std::make_unique<TempStation>(settings);
        station->setCustomer(
            {{u"StateCode"_s, u"KL"_s}, {u"testcount"_s, 0}, {u"jobcount"_s, 0}, {u"baudrate"_s, 1}});
        station->main().exec(
            u"INSERT INTO vehicletype VALUES ('2Wheeler', 50), ('3Wheeler', 60), ('4Wheeler', 100)"_s);
        ctx = std::make_unique<AppContext>(station->folder(), station->settings(), clock, prompter);
        ctx->mainDb = db::Connection::open(station->folder().mainDb(), settings.databasePassword);
        LoadStationProfile(*ctx->mainDb, ctx->profile);
        ctx->profile.SerialPrefix = QStringLiteral("KL");
        ctx->profile.SerialDigits = 4;
        ctx->profile.TesterName = QStringLiteral("SURESH");
        ctx->cameras = std::make_unique<camera::TestPatternSystem>(clock);
        return true;
    }

    // The frame shown and active, with the main screen on it.
    FrmWelcome* show(MDIForm1& frame) {
        ctx->frame = &frame;
        RegisterTestRunScreens(*ctx, frame);
        frame.resize(1280, 900);
        frame.show();
        QApplication::setActiveWindow(&frame);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        auto* welcome = new FrmWelcome(*ctx);
        frame.push(welcome);
        return welcome;
    }
};

TEST(MeterSimRun, AWholeTestOverAPseudoTerminal) {
    PtyStation p;
    // A block one second (of the fast clock) after every identification: one for the communication screen,
    // one for the test.
    ASSERT_TRUE(p.start(QStringLiteral("meter"),
                        {u"--auto-result"_s, QString::number(1.0 / kSpeed), u"--k"_s, u"1.20,1.30,1.25"_s}))
        << simPath().toStdString();
    TempStation& station = *p.station;
    ScriptedPrompter& prompter = p.prompter;
    {
        MDIForm1 frame(p.clock);
        FrmWelcome* welcome = p.show(frame);
        auto top = [&frame] { return frame.topScreen() ? frame.topScreen()->objectName() : QString(); };
        auto waitFor = [](const std::function<bool()>& pred, int maxMs) {
            return QTest::qWaitFor(pred, maxMs);
        };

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
        station.main().first(u"SELECT Serialno, VehicleNo, Result, Kavg, RecCount, RPMLIMITS FROM reading"_s);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.text(0), QStringLiteral("KL0001"));
    EXPECT_EQ(r.text(1), QStringLiteral("KA05MN1234"));
    EXPECT_EQ(r.text(2), QStringLiteral("PASS"));
    EXPECT_EQ(r.text(3), QStringLiteral("1.25"));
    EXPECT_EQ(r.value(4).toInt(), 7); // three trials
    EXPECT_EQ(r.text(5), QStringLiteral("300"));
    EXPECT_EQ(station.image().first(u"SELECT Jobno FROM image1"_s).text(0), QStringLiteral("KL0001"));
}

// Processor time this process has used, user and system, in seconds.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

TEST(MeterSimRun, TheMeterLineThatHangsUpTakesTheLostMeterPathWithoutSpinning) {
    // meter-sim ends (the line hangs up: reads give end of file or an error, the line stays readable)
    // while the communication screen polls, and while the entry screen waits for the block.
    for (const bool onEntry : {false, true}) {
        SCOPED_TRACE(onEntry ? "entry screen waits for the block" : "communication screen polls");
        PtyStation p;
        ASSERT_TRUE(p.start(QStringLiteral("hup-%1").arg(onEntry),
                            {u"--answer-from"_s, onEntry ? u"1"_s : u"1000"_s}))
            << simPath().toStdString();
        TempStation& station = *p.station;
        ScriptedPrompter& prompter = p.prompter;
        QProcess& sim = p.sim;
        {
            MDIForm1 frame(p.clock);
            FrmWelcome* welcome = p.show(frame);
            auto top = [&frame] { return frame.topScreen() ? frame.topScreen()->objectName() : QString(); };

            QTest::keyClick(welcome, Qt::Key_Return);
            ASSERT_EQ(top(), QStringLiteral("Reading"));
            if (onEntry) {
                QTest::qWait(4500 / kSpeed); // answered (1 s), 2 s later identified
                QTest::keyClick(frame.topScreen(), Qt::Key_R, Qt::ControlModifier); // the meter's block
                ASSERT_TRUE(QTest::qWaitFor([&] { return top() == QLatin1String("FrmEntry"); }, 15000));
                FillEntryFromKeyboard();
                prompter.expectMessage(QStringLiteral("Focus the camera towards the number plate"));
                prompter.expectMessage(QStringLiteral("Start the test in Fumetrix"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                auto* entry = qobject_cast<FrmEntry*>(frame.topScreen());
                ASSERT_NE(entry, nullptr);
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return entry->port() && entry->port()->rThreshold() == 10; }, 20000));
            } else {
                QTest::qWait(1500 / kSpeed); // "QCV" every second, unanswered
            }

            prompter.allowMessages(true);
            sim.kill();
            ASSERT_TRUE(sim.waitForFinished(3000));
            // One second of the event loop as the program runs it: a line that stays readable keeps it busy.
            const double before = cpuSeconds();
            QEventLoop loop;
            QTimer::singleShot(1000, &loop, &QEventLoop::quit);
            loop.exec();
            const double used = cpuSeconds() - before;
            EXPECT_LT(used, 0.3) << "the event loop spins on the hung-up line";

            if (onEntry) {
                EXPECT_EQ(top(), QStringLiteral("FrmEntry"));
                EXPECT_TRUE(
                    frame.topScreen()->findChild<QWidget*>(QStringLiteral("FrameCommError"))->isVisible());
                EXPECT_FALSE(
                    frame.topScreen()->findChild<QWidget*>(QStringLiteral("Frame_Mesg"))->isVisible());
            } else {
                EXPECT_EQ(top(), QStringLiteral("FrmWelcome"));
                ASSERT_FALSE(prompter.shown().empty());
                EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Error);
            }
            for (QWidget* s : frame.screens())
                frame.discard(s);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(station.main().first(u"SELECT count(*) FROM reading"_s).value(0).toInt(), 0);
        EXPECT_EQ(station.main().first(u"SELECT testcount FROM customer"_s).value(0).toInt(), 0);
    }
}

} // namespace
} // namespace fx::test
