// Moving tests between the working databases and the archive: what moves, what is kept, and that a move
// killed at any moment loses and duplicates nothing.
#include "ServiceStation.h"

#include "service/Archive.h"
#include "store/RecordSeal.h"
#include "store/StationProfile.h"
#include "testing/TestNumbering.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

using service::TestMover;

TEST(Archive, MovesTheTestsOfTheRangeWithTheirPhotosAndOnlyThose) {
    ServiceStation s;
    const QString before = s.addTest(QDate(2024, 1, 9));
    const QString first = s.addTest(QDate(2024, 1, 10));
    const QString noPhoto = s.addTest(QDate(2024, 1, 15), false);
    const QString last = s.addTest(QDate(2024, 1, 20));
    const QString after = s.addTest(QDate(2024, 1, 21));

    TestMover mover(s.working(), s.archive(), s.key());
    const QVector<qint64> ids = mover.testsBetween(QDate(2024, 1, 10), QDate(2024, 1, 20));
    ASSERT_EQ(ids.size(), 3); // both days of the range included
    for (qint64 id : ids)
        EXPECT_TRUE(mover.move(id));
    EXPECT_FALSE(mover.move(ids.first())); // already gone

    EXPECT_EQ(s.tests(s.archive()), (QSet<QString>{first, noPhoto, last}));
    EXPECT_EQ(s.photos(s.archive()), (QSet<QString>{first, last})); // no photo row for the test without one
    EXPECT_EQ(s.tests(s.working()), (QSet<QString>{before, after}));
    EXPECT_EQ(s.photos(s.working()), (QSet<QString>{before, after}));

    // Every column arrives as it was stored, the photo byte for byte.
    auto arc = db::Connection::open(s.archive().main, s.key());
    const db::Row moved = arc->first(
        u"SELECT Customername, VehicleNo, Testdate, Result FROM reading WHERE Serialno = ?"_s, {first});
    EXPECT_EQ(moved.text(2), QStringLiteral("2024-01-10"));
    EXPECT_EQ(moved.text(3), QStringLiteral("PASS"));
    EXPECT_FALSE(moved.text(1).isEmpty());
    auto arcImg = db::Connection::open(s.archive().image, s.key());
    EXPECT_EQ(arcImg->first(u"SELECT Photo FROM image1 WHERE Jobno = ?"_s, {first}).value(0).toByteArray(),
              jpegOf(Qt::red));

    // And back again.
    TestMover back(s.archive(), s.working(), s.key());
    for (qint64 id : back.testsBetween(QDate(2003, 1, 1), QDate(2024, 12, 31)))
        back.move(id);
    EXPECT_EQ(s.tests(s.working()).size(), 5);
    EXPECT_EQ(s.photos(s.working()).size(), 4);
    EXPECT_TRUE(s.tests(s.archive()).isEmpty());
}

TEST(Archive, AnArchiveFromBeforeAnUpgradeGainsTheColumnsItLacks) {
    ServiceStation s;
    {
        // The archive was copied when the station was new; the working table has grown a column since.
        auto arc = db::Connection::open(s.archive().main, s.key());
        arc->exec(u"DROP TABLE reading"_s);
        arc->exec(u"CREATE TABLE reading (Jobno TEXT, Serialno TEXT, Testdate TEXT, Result TEXT)"_s);
    }
    const QString serial = s.addTest(QDate(2024, 2, 1));
    s.station.main().exec(u"UPDATE reading SET KLIMIT = '2.45', Customername = 'R. SHARMA', MeterModel = "
                          "'FUMETRIXSM', CalibId = 4, Startdate = '2024-02-01', Starttime = '09:58:12'"_s);
    const QString sealKey = seal::NewSealKey();
    seal::SealTest(s.station.main(), sealKey, serial);
    TestMover mover(s.working(), s.archive(), s.key());
    for (qint64 id : mover.testsBetween(QDate(2024, 2, 1), QDate(2024, 2, 1)))
        mover.move(id);
    {
        auto arc = db::Connection::open(s.archive().main, s.key());
        const db::Row r = arc->first(
            u"SELECT KLIMIT, Customername, MeterModel, CalibId, Startdate, Starttime FROM reading WHERE "
            "Serialno = ?"_s,
            {serial});
        EXPECT_EQ(r.text(0), QStringLiteral("2.45"));
        EXPECT_EQ(r.text(1), QStringLiteral("R. SHARMA"));
        EXPECT_EQ(r.text(2), QStringLiteral("FUMETRIXSM"));
        EXPECT_EQ(r.value(3).toInt(), 4);
        EXPECT_EQ(r.text(4), QStringLiteral("2024-02-01"));
        EXPECT_EQ(r.text(5), QStringLiteral("09:58:12"));
    }
    // The archived test verifies under its seal, the meter, calibration and start included.
    s.station.main().attach(s.archive().main, QStringLiteral("arc"), s.key());
    seal::ChainCheck check;
    check.archiveSchema = QStringLiteral("arc");
    EXPECT_TRUE(seal::VerifyChain(s.station.main(), sealKey, check).clean());
    s.station.main().exec(u"UPDATE arc.reading SET Starttime = '09:30:00'"_s);
    EXPECT_EQ(seal::VerifyChain(s.station.main(), sealKey, check).altered, QStringList{serial});
}

TEST(Archive, ResetClearsTheHistoryKeepsTheJobCounterAndRestartsTheSerial) {
    ServiceStation s;
    s.station.setCustomer({{u"testcount"_s, 41}, {u"jobcount"_s, 57}});
    s.addTest(QDate(2024, 1, 5));
    s.addTest(QDate(2024, 1, 6));
    {
        TestMover mover(s.working(), s.archive(), s.key());
        mover.move(mover.testsBetween(QDate(2024, 1, 5), QDate(2024, 1, 5)).first());
    }
    s.station.main().exec(u"INSERT INTO dailyfee (dte, FeeTotal) VALUES ('2024-01-06', 100)"_s);
    s.station.main().exec(u"INSERT INTO feesummary (dte, type, Fee) VALUES ('2024-01-06', '4', 100)"_s);
    const auto numbers = [&s] {
        StationProfile profile;
        LoadStationProfile(s.station.main(), profile);
        return NumberTest(s.station.main(), profile);
    };
    const TestNumbers beforeReset = numbers();

    service::ResetJobNumber(s.working(), s.archive(), s.key(), QString());

    for (const auto& p : {s.working(), s.archive()}) {
        EXPECT_TRUE(s.tests(p).isEmpty());
        EXPECT_TRUE(s.photos(p).isEmpty());
    }
    EXPECT_EQ(s.station.main().first(u"SELECT count(*) FROM dailyfee"_s).value(0).toInt(), 0);
    EXPECT_EQ(s.station.main().first(u"SELECT count(*) FROM feesummary"_s).value(0).toInt(), 1);
    const TestNumbers after = numbers();
    EXPECT_EQ(after.jobNo, beforeReset.jobNo); // the job number goes on ...
    const db::Row counters = s.station.main().first(u"SELECT testcount, jobcount FROM customer"_s);
    EXPECT_EQ(counters.value(0).toInt(), 0); // ... while the serial number starts again from 1
    EXPECT_EQ(counters.value(1).toInt(), 57);
}

// A process moving 1 000 tests in chunks is killed at random moments, several times over: afterwards every
// test is in exactly one of the two pairs, once, with its photo, and all four files are sound.
TEST(Archive, AMoveKilledAtAnyMomentLosesAndDuplicatesNothing) {
    ServiceStation s;
    constexpr int kTests = 1000;
    QSet<QString> all;
    {
        db::Transaction tx(s.station.main());
        db::Transaction ti(s.station.image());
        for (int i = 0; i < kTests; ++i)
            all.insert(s.addTest(QDate(2023, 1, 1).addDays(i % 300)));
        ti.commit();
        tx.commit();
    }
    s.ctx.mainDb.reset();
    s.ctx.imageDb.reset();
    s.station.close();
    const QString mover =
        QString::fromUtf8(qgetenv("FX_BINARY_DIR")) + QStringLiteral("/tests/archive-mover");
    QRandomGenerator rng(20241231);
    int runs = 0;
    for (; runs < 8; ++runs) {
        QProcess p;
        p.start(mover, {s.station.root(), s.key()});
        ASSERT_TRUE(p.waitForStarted());
        // Let it move a random number of tests (it prints each), then kill it outright.
        const int stopAfter = rng.bounded(1, 120);
        int seen = 0;
        while (seen < stopAfter && p.state() == QProcess::Running) {
            p.waitForReadyRead(2000);
            seen += p.readAllStandardOutput().count('\n');
        }
        // ... anywhere inside the moves that follow.
        QThread::usleep(rng.bounded(0, 30000));
        p.kill();
        p.waitForFinished();
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) break; // it finished first
    }
    ASSERT_GE(runs, 3) << "the mover finished before it was killed three times";

    const QSet<QString> working = s.tests(s.working()), archived = s.tests(s.archive());
    EXPECT_TRUE((working & archived).isEmpty());
    EXPECT_EQ(working | archived, all);
    EXPECT_EQ(s.photos(s.working()), working);
    EXPECT_EQ(s.photos(s.archive()), archived);
    // The sets hide a row or photo that arrived twice: the counts do not. And all four files are sound.
    const auto check = [&s](const QString& path, const char* table, qsizetype expected) {
        auto c = db::Connection::open(path, s.key());
        EXPECT_EQ(
            c->first(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).value(0).toInt(),
            expected)
            << path.toStdString();
        EXPECT_EQ(c->first(u"PRAGMA integrity_check"_s).text(0), QStringLiteral("ok")) << path.toStdString();
    };
    check(s.working().main, "reading", working.size());
    check(s.archive().main, "reading", archived.size());
    check(s.working().image, "image1", working.size());
    check(s.archive().image, "image1", archived.size());
}

} // namespace
} // namespace fx::test

namespace fx::test {
namespace {

// The seals of moved tests stay in the working chain: clean-up, restore, deleting from the archive and the
// job-number reset are the program's own doing and never show as tampering.
TEST(Archive, TheProgramsOwnMovesKeepTheChainOfSealsClean) {
    ServiceStation s;
    const QString key = seal::NewSealKey();
    QStringList serials;
    for (int i = 0; i < 4; ++i) {
        serials << s.addTest(QDate(2024, 1, 10 + i));
        seal::SealTest(s.station.main(), key, serials.last());
    }
    const auto verify = [&] {
        s.station.main().attach(s.archive().main, QStringLiteral("arc"), s.key());
        seal::ChainCheck check;
        check.archiveSchema = QStringLiteral("arc");
        check.signingBegan = true;
        const seal::ChainReport r = seal::VerifyChain(s.station.main(), key, check);
        s.station.main().detach(QStringLiteral("arc"));
        return r;
    };
    {
        TestMover m(s.working(), s.archive(), s.key());
        for (qint64 id : m.testsBetween(QDate(2024, 1, 10), QDate(2024, 1, 11)))
            m.move(id);
    }
    seal::ChainReport r = verify();
    EXPECT_TRUE(r.clean()) << r.missing.join(u' ').toStdString();
    EXPECT_EQ(r.archived, 2);
    // An archived test changed in the archive is found there.
    {
        auto arc = db::Connection::open(s.archive().main, s.key());
        arc->exec(u"UPDATE reading SET Result = 'FAIL' WHERE Serialno = ?"_s, {serials.at(0)});
    }
    EXPECT_EQ(verify().altered, QStringList{serials.at(0)});
    {
        auto arc = db::Connection::open(s.archive().main, s.key());
        arc->exec(u"UPDATE reading SET Result = 'PASS' WHERE Serialno = ?"_s, {serials.at(0)});
        // A second row of an archived test, put in there by hand.
        arc->exec(u"INSERT INTO reading SELECT * FROM reading WHERE Serialno = ?"_s, {serials.at(1)});
    }
    EXPECT_EQ(verify().inserted, QStringList{serials.at(1)});
    {
        auto arc = db::Connection::open(s.archive().main, s.key());
        arc->exec(u"DELETE FROM reading WHERE rowid = (SELECT max(rowid) FROM reading WHERE Serialno = ?)"_s,
                  {serials.at(1)});
    }
    {
        TestMover back(s.archive(), s.working(), s.key());
        for (qint64 id : back.testsBetween(QDate(2024, 1, 11), QDate(2024, 1, 11)))
            back.move(id);
    }
    r = verify();
    EXPECT_TRUE(r.clean());
    EXPECT_EQ(r.archived, 1);
    service::DeleteArchivedTest(s.working(), s.archive(), s.key(), key, serials.at(0));
    r = verify();
    EXPECT_TRUE(r.clean());
    EXPECT_EQ(r.purged, 1);

    // Only the program's own deletion carries its signed record: a test deleted by hand and marked as deleted
    // from the archive is not one.
    s.station.main().exec(u"DELETE FROM reading WHERE Serialno = ?"_s, {serials.at(3)});
    s.station.main().exec(u"UPDATE testseal SET Archived = 2 WHERE Serialno = ?"_s, {serials.at(3)});
    EXPECT_EQ(verify().missing, QStringList{serials.at(3)});

    service::ResetJobNumber(s.working(), s.archive(), s.key(), key);
    EXPECT_TRUE(verify().clean());
    seal::SealTest(s.station.main(), key, s.addTest(QDate(2024, 2, 1))); // the new history's first test
    EXPECT_TRUE(verify().clean());
}

// A station from an earlier version: tests moved to the archive before signing existed and tests that
// version deleted from the archive (marked, not signed) verify clean once its first start by this one has
// been.
TEST(Archive, AnEarlierVersionsArchiveVerifiesAfterTheFirstStart) {
    ServiceStation s;
    const QString key = seal::NewSealKey();
    {
        auto arc = db::Connection::open(s.archive().main, s.key());
        arc->exec(
            u"INSERT INTO reading (Serialno, Testdate, Result) VALUES ('OLD1', '2023-05-01', 'PASS')"_s);
    }
    QStringList serials;
    for (int i = 0; i < 3; ++i) {
        serials << s.addTest(QDate(2024, 1, 10 + i));
        seal::SealTest(s.station.main(), key, serials.last());
    }
    {
        TestMover m(s.working(), s.archive(), s.key());
        for (qint64 id : m.testsBetween(QDate(2024, 1, 10), QDate(2024, 1, 11)))
            m.move(id);
    }
    // What the earlier version did to delete an archived test.
    {
        auto arc = db::Connection::open(s.archive().main, s.key());
        arc->exec(u"DELETE FROM reading WHERE Serialno = ?"_s, {serials.at(0)});
    }
    s.station.main().exec(u"UPDATE testseal SET Archived = 2 WHERE Serialno = ?"_s, {serials.at(0)});

    db::Connection& c = s.station.main();
    c.attach(s.archive().main, QStringLiteral("arc"), s.key());
    seal::ChainCheck check;
    check.archiveSchema = QStringLiteral("arc");
    check.signingBegan = true;
    seal::ChainReport r = seal::VerifyChain(c, key, check);
    EXPECT_EQ(r.inserted, QStringList{u"OLD1"_s});
    EXPECT_EQ(r.missing, QStringList{serials.at(0)});
    ASSERT_TRUE(seal::BeginSigning(c, key, QStringLiteral("arc")));
    r = seal::VerifyChain(c, key, check);
    EXPECT_TRUE(r.clean()) << r.inserted.join(u' ').toStdString() << r.missing.join(u' ').toStdString();
    EXPECT_EQ(r.purged, 1);
    EXPECT_EQ(r.archived, 1);
    c.detach(QStringLiteral("arc"));
    // The test from before signing comes back unsigned, not as put in outside the program.
    {
        TestMover back(s.archive(), s.working(), s.key());
        for (qint64 id : back.testsBetween(QDate(2023, 5, 1), QDate(2023, 5, 1)))
            back.move(id);
    }
    c.attach(s.archive().main, QStringLiteral("arc"), s.key());
    r = seal::VerifyChain(c, key, check);
    EXPECT_TRUE(r.clean()) << r.inserted.join(u' ').toStdString();
    EXPECT_EQ(r.unsignedTests, 1);
    c.detach(QStringLiteral("arc"));
}

} // namespace
} // namespace fx::test
