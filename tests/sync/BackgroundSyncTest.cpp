// The running program's background sync against a private PostgreSQL server: a stored test reaches the
// register with no step of the program waiting for it, a register that goes away turns the main screen's
// line red and comes back to it, a store beside a sync succeeds, the end of the program mid-sync loses
// nothing, and a test rewritten after the register had it is marked on the viewer.
#include "sync/BackgroundSync.h"
#include "ScriptedPrompter.h"
#include "SyncFixture.h"
#include "certificates/screens/FrmReportshow.h"
#include "data/DataEnvironment.h"
#include "shell/screens/FrmWelcome.h"
#include "station/AppContext.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QThread>

#include <atomic>

namespace fx {
namespace {

using test::PgServer;
using test::SyncStation;

// Lets the worker's results arrive (the worker runs on real time; the program's side on the test clock).
bool waitFor(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return done();
}

// The running program around a sync station: its settings as loaded, the test clock, the main screen.
struct RunningStation {
    explicit RunningStation(SyncStation& st)
        : settings(StationSettings::load(st.station.folder().iniPath())),
          ctx(st.station.folder(), settings, clock, prompter) {
        ctx.mainDb = db::Connection::open(st.station.folder().mainDb(), settings.databasePassword);
        ctx.imageDb = db::Connection::open(st.station.folder().imageDb(), settings.databasePassword);
        sync = std::make_unique<sync::BackgroundSync>(st.station.folder(), settings, clock);
        ctx.registerState.configured = true;
        sync->setOnChange([this] { ctx.registerState = sync->state(); });
        ctx.testsChanged = [this] { sync->nudge(); };
    }
    // One more sync's result, after what `act` started.
    bool synced(const std::function<void()>& act) {
        const int before = sync->finishedSyncs();
        act();
        return waitFor([&] { return sync->finishedSyncs() > before; });
    }
    StationSettings settings;
    VirtualClock clock{QDateTime(QDate(2026, 12, 31), QTime(10, 42, 0))};
    test::ScriptedPrompter prompter;
    AppContext ctx;
    std::unique_ptr<sync::BackgroundSync> sync;
};

std::string registerLine(FrmWelcome& w, VirtualClock& clock, QColor* colour) {
    clock.advance(500); // the main screen's cycle reads the sync's state
    auto* l = w.findChild<QLabel*>(QStringLiteral("LbRegister"));
    *colour = l->palette().color(QPalette::WindowText);
    return l->isVisibleTo(&w) ? l->text().toStdString() : std::string();
}

TEST(BackgroundSync, AStoredTestGoesAndARegisterAwayTurnsTheLineRedUntilItIsBack) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString url = test::registerFor(server, QStringLiteral("centre_dl03"));
    ASSERT_FALSE(url.isEmpty()) << server.error().toStdString();
    SyncStation st(QStringLiteral("DL03"), url, 3);
    RunningStation run(st);
    FrmWelcome welcome(run.ctx);
    welcome.show();
    welcome.startPromptCycle();
    QColor colour;
    EXPECT_EQ(registerLine(welcome, run.clock, &colour), "Register: not checked yet, nothing sent yet");

    const qint64 started = run.clock.tickMs();
    ASSERT_TRUE(run.synced([&] { run.sync->start(0); }));
    auto check = test::registerConnection(server, url);
    EXPECT_EQ(test::held(*check, QStringLiteral("DL03")).size(), 3);
    EXPECT_EQ(registerLine(welcome, run.clock, &colour), "Register: all tests sent, last sent 10:42");
    EXPECT_EQ(colour, QColor(255, 255, 255));

    // A test stored: the storing step's nudge sends it.
    run.clock.advance(60000);
    ASSERT_TRUE(run.synced([&] {
        st.store(QStringLiteral("DL0300004"));
        run.ctx.testsChanged();
    }));
    EXPECT_TRUE(test::held(*check, QStringLiteral("DL03")).contains(QStringLiteral("DL0300004")));
    EXPECT_EQ(registerLine(welcome, run.clock, &colour), "Register: all tests sent, last sent 10:43");

    // The register goes away: the tests wait, the line turns red, and the reason names no password.
    ASSERT_TRUE(server.stop());
    run.clock.advance(60000);
    ASSERT_TRUE(run.synced([&] {
        st.store(QStringLiteral("DL0300005"));
        st.store(QStringLiteral("DL0300006"));
        run.ctx.testsChanged();
    }));
    EXPECT_EQ(registerLine(welcome, run.clock, &colour),
              "Register: 2 tests to send, last sent 10:43 (last try failed)");
    EXPECT_EQ(colour, QColor(255, 90, 90));
    EXPECT_TRUE(
        run.ctx.registerState.reason.startsWith(QStringLiteral("the register did not take the tests")))
        << run.ctx.registerState.reason.toStdString();
    EXPECT_FALSE(run.ctx.registerState.reason.contains(test::kPassword));

    // Back: the next interval sends what waited.
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    ASSERT_TRUE(run.synced([&] { run.clock.advance(started + 5 * 60000 - run.clock.tickMs()); }));
    check = test::registerConnection(server, url);
    EXPECT_EQ(test::held(*check, QStringLiteral("DL03")).size(), 6);
    EXPECT_EQ(registerLine(welcome, run.clock, &colour), "Register: all tests sent, last sent 10:47");
    EXPECT_EQ(colour, QColor(255, 255, 255));
    EXPECT_TRUE(run.ctx.registerState.reason.isEmpty());
}

// The station is written to while the sync holds each of its transactions on it: the store waits for the
// sync's short read or write and succeeds, and its test goes with the next sync.
TEST(BackgroundSync, AStoreDuringASyncSucceeds) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString url = test::registerFor(server, QStringLiteral("centre_ka09"));
    ASSERT_FALSE(url.isEmpty()) << server.error().toStdString();
    SyncStation st(QStringLiteral("KA09"), url, 30);
    RunningStation run(st);
    std::atomic<int> inside{0};
    std::atomic<bool> release{false};
    run.sync->setInStationTransaction([&] {
        ++inside;
        // Held until the store beside it has begun (and a moment longer, which the store waits out).
        while (!release)
            QThread::msleep(1);
        QThread::msleep(50);
    });
    int stored = 0;
    ASSERT_TRUE(run.synced([&] {
        run.sync->start(0);
        for (int i = 0; i < 4; ++i) { // the sync's read, its record, the next read, ...
            const int seen = inside;
            ASSERT_TRUE(waitFor([&] { return inside > seen || run.sync->finishedSyncs() > 0; }));
            if (run.sync->finishedSyncs() > 0) break;
            release = true;
            EXPECT_NO_THROW(st.store(QStringLiteral("KA09%1").arg(90 + i, 5, 10, QLatin1Char('0'))));
            ++stored;
            release = false;
        }
        release = true;
    }));
    EXPECT_GE(stored, 2);
    run.sync->setInStationTransaction({});
    ASSERT_TRUE(run.synced([&] { run.ctx.testsChanged(); }));
    auto check = test::registerConnection(server, url);
    EXPECT_EQ(test::held(*check, QStringLiteral("KA09")).size(), 30 + stored);
    EXPECT_EQ(run.ctx.registerState.pending, 0);
}

// The program ends while a sync is under way: it does not wait for the sync to finish, and what the register
// did not commit goes with the next one, once.
TEST(BackgroundSync, EndingTheProgramMidSyncLosesNothing) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString url = test::registerFor(server, QStringLiteral("centre_tn11"));
    ASSERT_FALSE(url.isEmpty()) << server.error().toStdString();
    SyncStation st(QStringLiteral("TN11"), url, 300);
    {
        RunningStation run(st);
        std::atomic<int> transactions{0};
        std::atomic<bool> ending{false};
        // After three batches the sync waits in its transaction until the program is ending.
        run.sync->setInStationTransaction([&] {
            if (++transactions < 6) return;
            while (!ending)
                QThread::msleep(1);
        });
        run.sync->start(0);
        ASSERT_TRUE(waitFor([&] { return transactions >= 6; }));
        ending = true;
        run.sync.reset(); // the end of the program
    }
    auto check = test::registerConnection(server, url);
    const int first = test::held(*check, QStringLiteral("TN11")).size();
    EXPECT_LT(first, 300) << "the sync was not cut off";
    RunningStation again(st);
    ASSERT_TRUE(again.synced([&] { again.sync->start(0); }));
    const QHash<QString, test::Held> h = test::held(*check, QStringLiteral("TN11"));
    EXPECT_EQ(h.size(), 300);
    int doubled = 0;
    for (const test::Held& x : h)
        doubled += x.versions != 1;
    EXPECT_EQ(doubled, 0);
}

// A test rewritten and signed again after the register had it: the register refuses it, the line is red
// with the reason, and the viewer marks the test where it marks an altered record.
TEST(BackgroundSync, ATestRewrittenAfterTheRegisterHadItIsMarkedOnTheViewer) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString url = test::registerFor(server, QStringLiteral("centre_up07"));
    ASSERT_FALSE(url.isEmpty()) << server.error().toStdString();
    SyncStation st(QStringLiteral("UP07"), url, 4);
    RunningStation run(st);
    ASSERT_TRUE(run.synced([&] { run.sync->start(0); }));
    ASSERT_FALSE(run.ctx.registerState.failed) << run.ctx.registerState.reason.toStdString();
    st.station.main().exec(QStringLiteral("UPDATE reading SET Result = 'PASS' WHERE Serialno = 'UP0700003'"));
    seal::ResealTest(st.station.main(), st.station.settings().sealKey, QStringLiteral("UP0700003"));
    ASSERT_TRUE(run.synced([&] { run.ctx.testsChanged(); }));
    const RegisterState& r = run.ctx.registerState;
    EXPECT_TRUE(r.failed);
    EXPECT_TRUE(r.reason.contains(QStringLiteral("UP0700003"))) << r.reason.toStdString();
    EXPECT_EQ(r.differs, QSet<QString>{QStringLiteral("UP0700003")});
    EXPECT_EQ(r.pending, 1);

    run.ctx.dataEnvironment = std::make_unique<data::DataEnvironment>(*run.ctx.mainDb);
    for (const char* serial : {"UP0700002", "UP0700003"}) {
        ViewerRequest request;
        request.mode = ViewerMode::JustCompleted;
        request.currentSerial = QString::fromLatin1(serial);
        run.ctx.currentSerialNo = request.currentSerial;
        cert::FrmReportshow viewer(run.ctx, request);
        viewer.show();
        auto* mark = viewer.findChild<QLabel*>(QStringLiteral("LbRegisterDiffers"));
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->isVisible(), qstrcmp(serial, "UP0700003") == 0) << serial;
        EXPECT_EQ(mark->text(), QStringLiteral("DIFFERS FROM THE REGISTER"));
        EXPECT_FALSE(viewer.findChild<QLabel*>(QStringLiteral("LbAltered"))->isVisible()); // its seal holds
    }
}

} // namespace
} // namespace fx
