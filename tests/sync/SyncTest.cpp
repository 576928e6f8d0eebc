// fumetrix --sync against a private PostgreSQL server, as a station sends its tests to the chain's register:
// a sync killed at any moment or a register that goes away loses and doubles nothing, photos go only when
// asked, and the password file must be the owner's only.
#include "SyncFixture.h"
#include "service/Archive.h"
#include "sync/RegisterSync.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>

using namespace Qt::StringLiterals;

namespace fx {
namespace {

using test::args;
using test::Held;
using test::held;
using test::kPassword;
using test::PgServer;
using test::program;
using test::ProgramRun;
using test::registerFor;
using test::run;
using test::SyncStation;

TEST(Sync, AKilledSyncAndAStoppedRegisterLoseAndDoubleNothing) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString url = registerFor(server, QStringLiteral("centre_mh01"));
    ASSERT_FALSE(url.isEmpty()) << server.error().toStdString();
    SyncStation st(QStringLiteral("MH01"), url, 600);
    auto check =
        pg::Connection::open(server.conninfo(url.section(QStringLiteral("dbname="), 1).section(u' ', 0, 0)));

    // Killed once the register holds part of the tests.
    QProcess p;
    p.start(program(), args(QStringLiteral("--sync"), st.station.root()));
    const QDeadlineTimer deadline(60000);
    int onServer = 0;
    while (p.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        try {
            onServer = check->exec(QStringLiteral("SELECT count(*) AS n FROM register_test"))
                           .text(0, u"n"_s)
                           .toInt();
        } catch (const pg::PgError&) { // the table is not there yet
        }
        if (onServer >= 50) break;
        QThread::msleep(5);
    }
    p.kill();
    p.waitForFinished(10000);
    EXPECT_GE(onServer, 50);
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "the sync ended before it was killed";

    // The register goes away: nothing pending is given up.
    ASSERT_TRUE(server.stop());
    ProgramRun r = run(QStringLiteral("--sync"), st.station.root());
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("still to send"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(kPassword));
    ASSERT_TRUE(server.start()) << server.error().toStdString();

    r = run(QStringLiteral("--sync"), st.station.root());
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    check =
        pg::Connection::open(server.conninfo(url.section(QStringLiteral("dbname="), 1).section(u' ', 0, 0)));
    const QHash<QString, QString> tags = st.tags();
    QHash<QString, Held> h = held(*check, QStringLiteral("MH01"));
    ASSERT_EQ(tags.size(), 600);
    ASSERT_EQ(h.size(), tags.size());
    int doubled = 0, wrong = 0;
    for (auto it = tags.constBegin(); it != tags.constEnd(); ++it) {
        const Held x = h.value(it.key());
        wrong += x.tag != it.value();
        doubled += x.versions != 1;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(doubled, 0);
    EXPECT_TRUE(h.value(QStringLiteral("MH0100003")).photo.isEmpty()); // photos were not asked for

    // Killed after the register's commit and before the station recorded it: the batch goes again and
    // changes nothing there.
    st.station.main().exec(QStringLiteral("DELETE FROM registersync WHERE Serialno <= ?"),
                           {QStringLiteral("MH0100100")});
    r = run(QStringLiteral("--sync"), st.station.root());
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("sent to the register +100\n"))))
        << r.out.toStdString();
    h = held(*check, QStringLiteral("MH01"));
    EXPECT_EQ(h.size(), 600);
    EXPECT_EQ(h.value(QStringLiteral("MH0100001")).versions, 1);
    EXPECT_EQ(h.value(QStringLiteral("MH0100003")).result, QStringLiteral("FAIL"));

    // The program's own change of a test goes as its new version; nothing else goes again.
    st.station.main().exec(QStringLiteral("UPDATE reading SET Remarks = ? WHERE Serialno = ?"),
                           {QStringLiteral("CANCELLED BY OPERATOR"), QStringLiteral("MH0100042")});
    seal::ResealTest(st.station.main(), st.station.settings().sealKey, QStringLiteral("MH0100042"));
    r = run(QStringLiteral("--sync"), st.station.root());
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("sent to the register +1\\n"))))
        << r.out.toStdString();
    h = held(*check, QStringLiteral("MH01"));
    EXPECT_EQ(h.value(QStringLiteral("MH0100042")).versions, 2);
    EXPECT_EQ(h.value(QStringLiteral("MH0100042")).remarks, QStringLiteral("CANCELLED BY OPERATOR"));
    EXPECT_EQ(h.value(QStringLiteral("MH0100042")).tag, st.tags().value(QStringLiteral("MH0100042")));
}

// The station records a batch while the register works on the next one; what it records is what the
// register committed. The register's connection is cut while the station records a batch: every test the
// station holds as confirmed is on the register as it is on the station, and the next sync sends the rest
// once.
TEST(Sync, TheStationRecordsOnlyWhatTheRegisterCommitted) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString url = registerFor(server, QStringLiteral("centre_tn12"));
    ASSERT_FALSE(url.isEmpty()) << server.error().toStdString();
    SyncStation st(QStringLiteral("TN12"), url, 60);
    db::Connection& main = st.station.main();
    sync::EnsureStationTable(main);
    auto check = test::registerConnection(server, url);
    auto cut = pg::Connection::open(url, st.passfile);
    const QString pid =
        cut->exec(QStringLiteral("SELECT pg_backend_pid() AS pid")).text(0, QStringLiteral("pid"));

    sync::SyncOptions options;
    options.batch = 10;
    bool done = false;
    options.inStationTransaction = [&] {
        // The first of the station's transactions that records tests, before its commit.
        if (done || main.first(QStringLiteral("SELECT count(*) FROM registersync")).value(0).toInt() == 0)
            return;
        done = true;
        check->exec(QStringLiteral("SELECT pg_terminate_backend($1::int)"), {pid});
    };
    EXPECT_THROW(sync::SyncPending(main, *cut, options), pg::PgError);
    ASSERT_TRUE(done);

    const QHash<QString, Held> h = held(*check, QStringLiteral("TN12"));
    const QHash<QString, QString> tags = st.tags();
    const QVector<db::Row> recorded = main.query(QStringLiteral("SELECT Serialno, Tag FROM registersync"));
    EXPECT_FALSE(recorded.isEmpty());
    for (const db::Row& r : recorded) {
        EXPECT_TRUE(h.contains(r.text(0))) << r.text(0).toStdString() << " recorded, not on the register";
        EXPECT_EQ(h.value(r.text(0)).tag, r.text(1));
    }

    auto again = pg::Connection::open(url, st.passfile);
    options.inStationTransaction = {};
    sync::SyncPending(main, *again, options);
    const QHash<QString, Held> after = held(*check, QStringLiteral("TN12"));
    ASSERT_EQ(after.size(), tags.size());
    for (auto it = tags.constBegin(); it != tags.constEnd(); ++it) {
        EXPECT_EQ(after.value(it.key()).tag, it.value());
        EXPECT_EQ(after.value(it.key()).versions, 1);
    }
    EXPECT_EQ(sync::PendingTests(main), 0);
}

// What the program does to a test after the register has it goes there as the test's next version: a move
// to the archive and back, a deletion from the archive, a remark on a test stored before signing existed.
// A test rewritten and signed again on the station does not: the register keeps its copy, and both the sync
// and --verify name it.
TEST(Sync, TheProgramsOwnChangesGoAsVersionsAndARewriteIsRefused) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString url = registerFor(server, QStringLiteral("centre_gj05"));
    ASSERT_FALSE(url.isEmpty()) << server.error().toStdString();
    SyncStation st(QStringLiteral("GJ05"), url, 6, true);
    // A test from before signing existed.
    db::Connection& c = st.station.main();
    c.exec(
        QStringLiteral("INSERT INTO reading (Serialno, Result, Remarks) VALUES ('GJ0599999', 'PASS', '-')"));
    seal::MarkStoredBeforeSigning(c);
    ProgramRun r = run(QStringLiteral("--sync"), st.station.root());
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    auto check =
        pg::Connection::open(server.conninfo(url.section(QStringLiteral("dbname="), 1).section(u' ', 0, 0)));
    ASSERT_EQ(held(*check, QStringLiteral("GJ05")).size(), 7);

    // The unsigned test gets a remark; two tests go to the archive, one of them is then deleted there.
    c.exec(QStringLiteral("UPDATE reading SET Remarks = 'RETEST DUE' WHERE Serialno = 'GJ0599999'"));
    seal::ResealTest(c, st.station.settings().sealKey, QStringLiteral("GJ0599999"));
    {
        service::TestMover mover(service::WorkingPair(st.station.folder()),
                                 service::ArchivePair(st.station.folder()),
                                 st.station.settings().databasePassword);
        for (const char* s : {"GJ0500002", "GJ0500003"})
            ASSERT_TRUE(mover.move(c.first(QStringLiteral("SELECT rowid FROM reading WHERE Serialno = ?"),
                                           {QString::fromLatin1(s)})
                                       .value(0)
                                       .toLongLong()));
    }
    service::DeleteArchivedTest(
        service::WorkingPair(st.station.folder()), service::ArchivePair(st.station.folder()),
        st.station.settings().databasePassword, st.station.settings().sealKey, QStringLiteral("GJ0500003"));
    r = run(QStringLiteral("--sync"), st.station.root());
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("sent to the register +3\n"))))
        << r.out.toStdString();
    QHash<QString, Held> h = held(*check, QStringLiteral("GJ05"));
    EXPECT_EQ(h.value(QStringLiteral("GJ0599999")).remarks, QStringLiteral("RETEST DUE"));
    EXPECT_EQ(h.value(QStringLiteral("GJ0599999")).versions, 2);
    EXPECT_EQ(h.value(QStringLiteral("GJ0500002")).place, QStringLiteral("archive"));
    EXPECT_EQ(h.value(QStringLiteral("GJ0500002")).photo, QByteArray("\xff\xd8jpeg-GJ0500002"));
    EXPECT_EQ(h.value(QStringLiteral("GJ0500003")).place, QStringLiteral("deleted"));
    EXPECT_EQ(h.value(QStringLiteral("GJ0500003")).result, QStringLiteral("FAIL")); // its last values stay
    EXPECT_EQ(h.value(QStringLiteral("GJ0500001")).place, QStringLiteral("working"));
    // The register's chain is the station's, archived and deleted tests included.
    r = run(QStringLiteral("--verify"), st.station.root());
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("differs from the register +0\n"))))
        << r.out.toStdString();

    // Back from the archive: working again.
    {
        service::TestMover back(service::ArchivePair(st.station.folder()),
                                service::WorkingPair(st.station.folder()),
                                st.station.settings().databasePassword);
        const QVector<qint64> ids = back.testsBetween(QDate(2026, 12, 31), QDate(2026, 12, 31));
        ASSERT_EQ(ids.size(), 1);
        ASSERT_TRUE(back.move(ids.first()));
    }
    // A test rewritten and signed again with the station's key: the register keeps what it received.
    c.exec(QStringLiteral("UPDATE reading SET Result = 'PASS', Kavg = 0.4 WHERE Serialno = 'GJ0500006'"));
    seal::ResealTest(c, st.station.settings().sealKey, QStringLiteral("GJ0500006"));
    r = run(QStringLiteral("--sync"), st.station.root());
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(
        r.out.contains(QRegularExpression(QStringLiteral("refused by the register +1\n    GJ0500006\n"))))
        << r.out.toStdString();
    h = held(*check, QStringLiteral("GJ05"));
    EXPECT_EQ(h.value(QStringLiteral("GJ0500002")).place, QStringLiteral("working"));
    EXPECT_EQ(h.value(QStringLiteral("GJ0500006")).result, QStringLiteral("FAIL"));
    EXPECT_EQ(h.value(QStringLiteral("GJ0500006")).versions, 1);
    r = run(QStringLiteral("--verify"), st.station.root());
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(
        r.out.contains(QRegularExpression(QStringLiteral("differs from the register +1\n    GJ0500006\n"))))
        << r.out.toStdString();
}

TEST(Sync, PhotosGoWhenAskedAndThePasswordFileMustBeTheOwnersOnly) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString url = registerFor(server, QStringLiteral("centre_ka02"));
    ASSERT_FALSE(url.isEmpty()) << server.error().toStdString();
    SyncStation st(QStringLiteral("KA02"), url, 5, true);

    QFile::setPermissions(st.passfile,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    ProgramRun r = run(QStringLiteral("--sync"), st.station.root());
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.contains(QStringLiteral("refused"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(kPassword));

    QFile::setPermissions(st.passfile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    r = run(QStringLiteral("--sync"), st.station.root());
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    auto check =
        pg::Connection::open(server.conninfo(url.section(QStringLiteral("dbname="), 1).section(u' ', 0, 0)));
    const QHash<QString, Held> h = held(*check, QStringLiteral("KA02"));
    ASSERT_EQ(h.size(), 5);
    EXPECT_EQ(h.value(QStringLiteral("KA0200004")).photo, QByteArray("\xff\xd8jpeg-KA0200004"));

    // A test rewritten and signed again with the station's key verifies on the station, but not against
    // the register's copy of the chain.
    r = run(QStringLiteral("--verify"), st.station.root());
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    st.station.main().exec(QStringLiteral("UPDATE reading SET Result = ? WHERE Serialno = ?"),
                           {QStringLiteral("PASS"), QStringLiteral("KA0200003")});
    seal::ResealTest(st.station.main(), st.station.settings().sealKey, QStringLiteral("KA0200003"));
    r = run(QStringLiteral("--verify"), st.station.root());
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("altered +0\n")))) << r.out.toStdString();
    EXPECT_TRUE(
        r.out.contains(QRegularExpression(QStringLiteral("differs from the register +1\n    KA0200003\n"))))
        << r.out.toStdString();

    // A password written into the connection string would show wherever the setting shows: refused.
    {
        QSettings ini(st.station.folder().iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("sync/url"), url + QStringLiteral(" password=") + kPassword);
    }
    r = run(QStringLiteral("--sync"), st.station.root());
    EXPECT_NE(r.code, 0);
    EXPECT_FALSE(r.out.contains(kPassword)) << r.out.toStdString();
}

} // namespace
} // namespace fx
