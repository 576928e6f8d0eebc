// fumetrix --sync killed with kill -9 at random moments, and the register stopped and started under it,
// while the station changes some of its tests between the runs: in the end the register holds every test
// once, in its latest version, and --verify finds nothing that differs from it.
#include "SyncFixture.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <random>

namespace fx {
namespace {

using test::PgServer;
using test::ProgramRun;
using test::SyncStation;

TEST(SyncKill, RandomKillsAndAStoppedServerLoseAndDoubleNothing) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    // FX_SEED repeats a failed run.
    const unsigned seed = qEnvironmentVariableIsSet("FX_SEED") ? qEnvironmentVariableIntValue("FX_SEED")
                                                               : std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (FX_SEED=" + std::to_string(seed) + " repeats this run)");
    std::mt19937 rng(seed);
    const auto chance = [&](int percent) { return int(rng() % 100) < percent; };

    const QString su = test::makeRegister(server, {QStringLiteral("MH01")});
    ASSERT_FALSE(su.isEmpty());
    constexpr int kTests = 2000;
    SyncStation st(QStringLiteral("MH01"), test::asUser(su, QStringLiteral("centre_mh01")), kTests);
    {
        QSettings ini(st.station.folder().iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("sync/batch"), 40);
    }
    QHash<QString, int> changes; // serial number → times the station changed it

    int kills = 0, stops = 0;
    // A run takes about as long as the last one that ended by itself (the program starts, connects and sends
    // what is left), so each is killed at a random moment within that: a moment after its end kills nothing.
    qint64 runMs = 900;
    for (int round = 0; round < 14; ++round) {
        QProcess p;
        QElapsedTimer running;
        running.start();
        p.start(test::program(), test::args(QStringLiteral("--sync"), st.station.root()));
        ASSERT_TRUE(p.waitForStarted(10000));
        if (p.waitForFinished(int(rng() % std::max<qint64>(runMs, 20)))) runMs = running.elapsed();
        const bool stop = chance(30);
        if (stop) {
            // The register goes away mid-sync, and comes back before the next run.
            ASSERT_TRUE(server.stop()) << server.error().toStdString();
            ++stops;
            p.waitForFinished(int(rng() % 200));
        }
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            ++kills;
        }
        p.waitForFinished(30000);
        if (stop) {
            ASSERT_TRUE(server.start()) << server.error().toStdString();
        }
        // A kill between the register's commit and the station's record of it, which a random kill seldom
        // hits: the station forgets the last tests it recorded, and sends them again.
        if (chance(40))
            st.station.main().exec(
                QStringLiteral("DELETE FROM registersync WHERE rowid IN (SELECT rowid FROM "
                               "registersync ORDER BY rowid DESC LIMIT ?)"),
                {1 + int(rng() % 40)});
        // The program changes some tests between the runs (a remark, signed again): they go as versions.
        if (chance(60)) {
            for (int k = 0; k < 5; ++k) {
                const QString serial = SyncStation::serialOf(QStringLiteral("MH01"), 1 + int(rng() % kTests));
                const int n = ++changes[serial];
                st.station.main().exec(QStringLiteral("UPDATE reading SET Remarks = ? WHERE Serialno = ?"),
                                       {QStringLiteral("CHANGED %1").arg(n), serial});
                seal::ResealTest(st.station.main(), st.station.settings().sealKey, serial);
            }
        }
    }
    EXPECT_GT(kills, 0);

    ProgramRun r = test::run(QStringLiteral("--sync"), st.station.root());
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    auto check = pg::Connection::open(su);
    const pg::Result rows = check->exec(QStringLiteral(
        "SELECT serialno, seal_tag, versions, test->>'Remarks' AS remarks FROM register_test"));
    const QHash<QString, QString> tags = st.tags();
    ASSERT_EQ(tags.size(), kTests);
    EXPECT_EQ(rows.rows(), kTests) << "kills " << kills << ", stops " << stops;
    int stale = 0, doubled = 0, unknown = 0;
    for (int i = 0; i < rows.rows(); ++i) {
        const QString serial = rows.text(i, QStringLiteral("serialno"));
        if (!tags.contains(serial)) {
            ++unknown;
            continue;
        }
        const int n = changes.value(serial);
        stale += rows.text(i, QStringLiteral("seal_tag")) != tags.value(serial) ||
                 rows.text(i, QStringLiteral("remarks")) !=
                     (n ? QStringLiteral("CHANGED %1").arg(n) : QStringLiteral("-----"));
        // Every version that reached the register counts once: never more than the station made
        const int versions = rows.text(i, QStringLiteral("versions")).toInt();
        // (A test changed before it first went arrives as version 1.)
        const bool wrong = n == 0 ? versions != 1 : versions > n + 1;
        if (wrong && doubled < 5)
            ADD_FAILURE() << serial.toStdString() << ": version " << versions << " on the register, changed "
                          << n << " times";
        doubled += wrong;
    }
    EXPECT_EQ(unknown, 0);
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(doubled, 0) << "kills " << kills << ", stops " << stops;

    r = test::run(QStringLiteral("--verify"), st.station.root());
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("differs from the register +0\n"))))
        << r.out.toStdString();
}

} // namespace
} // namespace fx
