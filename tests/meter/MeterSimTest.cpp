// The link code over a real pseudo-terminal, with meter-sim on the other end.
#include "FastClock.h"
#include "ScriptedPrompter.h"
#include "TaskRun.h"
#include "meter/CommunicationLink.h"
#include "meter/EntryLink.h"
#include "platform/serial/SystemPort.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>

using namespace Qt::StringLiterals;

using namespace fx;
using namespace fx::meter;

namespace {

// The build's bin/ beside tests/, where this program runs from, unless FX_BINARY_DIR names the build.
QString simPath() {
    const QString bin = qEnvironmentVariable("FX_BINARY_DIR");
    return (bin.isEmpty() ? QCoreApplication::applicationDirPath() + u"/.."_s : bin) + u"/bin/meter-sim"_s;
}

constexpr int kSpeed = 4;

// One simulator process; its line is reachable at link(). It answers after 20 ms of the tests' fast clock.
class MeterSim {
public:
    MeterSim(const QString& link, QStringList args) : m_link(link) {
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc.start(
            simPath(),
            QStringList{u"--link"_s, link, u"--quiet"_s, u"--delay"_s, QString::number(20 / kSpeed)} + args);
        m_started = m_proc.waitForStarted(5000);
        for (int i = 0; i < 100 && m_started && !QFileInfo::exists(link); ++i)
            m_proc.waitForReadyRead(50);
    }
    ~MeterSim() {
        m_proc.terminate();
        if (!m_proc.waitForFinished(3000)) m_proc.kill();
    }
    bool ready() const { return m_started && QFileInfo::exists(m_link); }
    void key(char k) {
        m_proc.write(QByteArray(1, k) + '\n');
        m_proc.waitForBytesWritten(1000);
    }

private:
    QString m_link;
    QProcess m_proc;
    bool m_started = false;
};

class OverPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFileInfo(simPath()).isExecutable()) << simPath().toStdString();
        tv.reset();
    }
    // Lock files are named after the device's file name: one name per test process and line.
    QString linkPath(const char* tag) const {
        return dir.filePath(QStringLiteral("meter-%1-%2.pty")
                                .arg(QCoreApplication::applicationPid())
                                .arg(QLatin1String(tag)));
    }
    bool waitFor(const std::function<bool()>& pred, int maxMs) { return QTest::qWaitFor(pred, maxMs); }
    QTemporaryDir dir;
    // The link's waits and meter-sim's (MeterSim gives it its delays divided by the same speed) run four
    // times faster than the real meter's: the same exchanges in a quarter of the time.
    test::FastClock clock{kSpeed};
    test::ScriptedPrompter prompter;
    TrialValues tv;
};

TEST_F(OverPty, EntryScreenRunsATestAgainstTheSimulator) {
    const QString link = linkPath("entry");
    MeterSim sim(link, {u"--k"_s, u"1.20,1.30,1.25"_s, u"--targets"_s, u"70,750,2600"_s, u"--vehicle-class"_s,
                        u"2"_s});
    ASSERT_TRUE(sim.ready());
    serial::SystemPort port;
    EntryLink entry(port, clock, prompter, tv, {1, true, link});
    QSignalSpy accepted(&entry, &EntryLink::blockAccepted);

    prompter.expectMessage(u"Start the test in Fumetrix"_s);
    ASSERT_EQ(test::finishInRealTime(entry.check_commport()), true);
    ASSERT_EQ(test::finishInRealTime(entry.CheckCommunication()), true);
    EXPECT_FALSE(entry.keepAliveActive());
    ASSERT_EQ(test::finishInRealTime(entry.armForResult()), true);
    EXPECT_EQ(port.rThreshold(), 10);

    sim.key('r');
    ASSERT_TRUE(waitFor([&] { return accepted.size() == 1; }, 8000));
    EXPECT_EQ(tv.RecCount, 7);
    EXPECT_EQ(tv.TargetOilTemp, u"070"_s);
    EXPECT_EQ(tv.TargetMaxRpm, 2600);
    const double ks[] = {1.20, 1.30, 1.25};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(tv.KValue[i], ks[i]);
        EXPECT_NEAR(tv.Opacity[i], 100 * (1 - std::exp(-ks[i] * 0.43)), 0.051);
        EXPECT_NEAR(tv.MaxRpm[i], 2600, 150);
    }
    EXPECT_DOUBLE_EQ(tv.AvgK, 1.25);
    EXPECT_EQ(tv.Result, u"PASS"_s);
    EXPECT_EQ(tv.RpmTolerance, 500);
}

TEST_F(OverPty, EntryScreenAsksAgainForABlockWhoseTrialLineOnlyTrickles) {
    // The meter stalls inside its first trial line and sends one digit every 0.4 s (of the fast clock) for
    // 20 s: a block that never closes. The link asks for it again and takes nothing, however long the trickle
    // goes on.
    const QString link = linkPath("trickle");
    MeterSim sim(link, {u"--trickle"_s, QStringLiteral("%1,%2").arg(400 / kSpeed).arg(20 / kSpeed)});
    ASSERT_TRUE(sim.ready());
    serial::SystemPort port;
    EntryLink entry(port, clock, prompter, tv, {1, true, link});
    QSignalSpy decoded(&entry, &EntryLink::blockDecoded);
    QSignalSpy accepted(&entry, &EntryLink::blockAccepted);

    prompter.expectMessage(u"Start the test in Fumetrix"_s);
    ASSERT_EQ(test::finishInRealTime(entry.check_commport()), true);
    ASSERT_EQ(test::finishInRealTime(entry.CheckCommunication()), true);
    ASSERT_EQ(test::finishInRealTime(entry.armForResult()), true);

    sim.key('r');
    ASSERT_TRUE(waitFor([&] { return entry.state().FormatErrorCount >= 1; }, 8000));
    EXPECT_TRUE(decoded.isEmpty());
    EXPECT_TRUE(accepted.isEmpty());
    EXPECT_EQ(tv.RecCount, -1);
}

TEST_F(OverPty, CommunicationScreenTakesABlockThatArrivesInPieces) {
    const QString link = linkPath("comm");
    MeterSim sim(link, {u"--answer-from"_s, u"2"_s, u"--auto-result"_s, QString::number(0.5 / kSpeed),
                        u"--split"_s, QString::number(1500 / kSpeed), u"--trials"_s, u"6"_s});
    ASSERT_TRUE(sim.ready());
    serial::SystemPort port;
    CommunicationLink comm(port, clock, prompter, tv, {1, false, link});
    QSignalSpy accepted(&comm, &CommunicationLink::blockAccepted);

    ASSERT_TRUE(comm.OpenMeterPort());
    comm.begin();
    ASSERT_TRUE(waitFor([&] { return accepted.size() == 1; }, 15000));
    EXPECT_FALSE(comm.polling());
    EXPECT_EQ(tv.RecCount, 4);
    for (int i = 0; i < 6; ++i)
        EXPECT_GT(tv.MaxRpm[i], 2000) << i; // every trial of the block arrived
    EXPECT_EQ(tv.RpmTolerance, 300);
    EXPECT_TRUE(comm.message().startsWith(tv.Result + u"  OPA : "_s)) << comm.message().toStdString();
}

TEST_F(OverPty, PortHeldByAnotherProgramIsInUse) {
    const QString link = linkPath("held");
    MeterSim sim(link, {});
    ASSERT_TRUE(sim.ready());
    // A second program holds the line open.
    QProcess holder;
    holder.start(simPath(), {u"--device"_s, link, u"--quiet"_s});
    ASSERT_TRUE(holder.waitForReadyRead(5000));

    serial::SystemPort port;
    EntryLink entry(port, clock, prompter, tv, {1, true, link});
    QSignalSpy frame(&entry, &EntryLink::portInUseFrameVisible);
    EXPECT_EQ(test::finishInRealTime(entry.check_commport()), false);
    ASSERT_EQ(frame.size(), 1);
    EXPECT_TRUE(frame[0][0].toBool());
    EXPECT_EQ(port.lastError().code, serial::kPortInUse) << port.lastError().text.toStdString();
    holder.terminate();
    holder.waitForFinished(3000);

    serial::SystemPort missing;
    missing.setDevice(dir.filePath(u"no-such-tty"_s));
    const serial::PortError err = missing.open();
    EXPECT_EQ(err.code, serial::kInvalidPort);
    EXPECT_FALSE(err.text.isEmpty());
}

} // namespace
