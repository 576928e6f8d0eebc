// Test records that show tampering: edits made with the database tool outside the program, tests deleted,
// swapped or slipped in are found; the program's own changes are not reported.
#include "ScriptedPrompter.h"
#include "TempStation.h"

#include "store/CalibrationLog.h"
#include "store/RecordSeal.h"
#include "store/Schema.h"
#include "store/StationProfile.h"
#include "store/Upgrade.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// What someone with the database key does outside the program: the sqlcipher tool on the file.
void outsideEdit(const TempStation& st, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlcipher"), {st.folder().mainDb()});
    ASSERT_TRUE(p.waitForStarted());
    p.write(
        QStringLiteral("PRAGMA key = '%1';\n%2;\n.quit\n").arg(st.settings().databasePassword, sql).toUtf8());
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

struct SealedStation {
    TempStation st;
    QString key = seal::NewSealKey();
    QStringList serials;
    explicit SealedStation(int tests = 5, int beforeSigning = 0) {
        // Tests from before the station signed anything.
        st.main().exec(u"DROP TABLE testseal"_s);
        for (int i = 0; i < beforeSigning; ++i)
            st.insertReading({{u"Serialno"_s, QStringLiteral("OLD%1").arg(i)}});
        seal::EnsureSealTables(st.main());
        seal::BeginSigning(st.main(), key, QString()); // its first start by this program
        for (int i = 1; i <= tests; ++i)
            store(QStringLiteral("MH2024%1").arg(i, 4, 10, QLatin1Char('0')));
        st.close(); // the outside tool gets the file to itself
    }
    // What the storing step does: the row and its seal in one transaction.
    void store(const QString& serial) {
        db::Transaction t(st.main());
        st.insertReading(
            {{u"Serialno"_s, serial}, {u"Kavg"_s, u"1.23"_s}, {u"VehicleNo"_s, u"MH12"_s + serial.right(4)}});
        seal::SealTest(st.main(), key, serial);
        t.commit();
        serials << serial;
    }
    // As --verify does on a station whose settings say that signing began (or, `began` false, on one whose
    // settings are from before).
    seal::ChainReport verify(bool began = true) {
        st.reopen();
        seal::ChainCheck check;
        check.signingBegan = began;
        check.chunk = 2; // the steps of a long verification, on a few tests
        auto r = seal::VerifyChain(st.main(), key, check);
        st.close();
        return r;
    }
    seal::SealState check(const QString& serial) {
        st.reopen();
        const auto s = seal::CheckTest(st.main(), key, serial);
        st.close();
        return s;
    }
};

TEST(RecordSeal, AnUntouchedChainVerifiesAndOldTestsAreUnsigned) {
    SealedStation s(4, 2);
    const seal::ChainReport r = s.verify();
    EXPECT_TRUE(r.clean());
    EXPECT_EQ(r.tests, 6);
    EXPECT_EQ(r.unsignedTests, 2);
    EXPECT_EQ(s.check(QStringLiteral("OLD0")), seal::SealState::Unsigned);
    EXPECT_EQ(s.check(s.serials.at(2)), seal::SealState::Valid);
}

TEST(RecordSeal, WhatIsDoneOutsideTheProgramIsFound) {
    struct Case {
        const char* what;
        const char* sql; // %1, %2: the 2nd and 4th serial numbers
        QStringList seal::ChainReport::*list;
        QList<int> expected; // indexes into the serial numbers
        QList<int> altered;  // tests the viewer shows as altered
    };
    const Case cases[] = {
        {"a signed column edited",
         "UPDATE reading SET Kavg = '0.41' WHERE Serialno = '%1'",
         &seal::ChainReport::altered,
         {1},
         {1}},
        {"a trial's engine speed edited",
         "UPDATE reading SET mr3 = 2500 WHERE Serialno = '%1'",
         &seal::ChainReport::altered,
         {1},
         {1}},
        {"the meter that identified itself edited",
         "UPDATE reading SET MeterModel = 'OTHERMETER' WHERE Serialno = '%1'",
         &seal::ChainReport::altered,
         {1},
         {1}},
        {"another calibration put in force",
         "UPDATE reading SET CalibId = 7 WHERE Serialno = '%1'",
         &seal::ChainReport::altered,
         {1},
         {1}},
        {"the test's start moved",
         "UPDATE reading SET Startdate = '2024-03-05', Starttime = '10:02:00' WHERE Serialno = '%1'",
         &seal::ChainReport::altered,
         {1},
         {1}},
        {"a test deleted from the middle with its seal",
         "DELETE FROM reading WHERE Serialno = '%1'; DELETE FROM testseal WHERE Serialno = '%1'",
         &seal::ChainReport::breaks,
         {2},
         {}},
        {"a test deleted, its seal left",
         "DELETE FROM reading WHERE Serialno = '%1'",
         &seal::ChainReport::missing,
         {1},
         {}},
        {"two tests swapped",
         "UPDATE reading SET VehicleNo = 'MH12' || substr('%2', -4), Kavg = '2.90' WHERE Serialno = '%1'; "
         "UPDATE reading SET VehicleNo = 'MH12' || substr('%1', -4), Kavg = '1.23' WHERE Serialno = '%2'",
         &seal::ChainReport::altered,
         {1, 3},
         {1, 3}},
        {"a second row of a stored test",
         "INSERT INTO reading SELECT * FROM reading WHERE Serialno = '%1'",
         &seal::ChainReport::inserted,
         {1},
         {1}},
        {"a test deleted and passed off as deleted from the archive",
         "DELETE FROM reading WHERE Serialno = '%1'; UPDATE testseal SET Archived = 2 WHERE Serialno = '%1'",
         &seal::ChainReport::missing,
         {1},
         {}},
        {"a test copied with its seal",
         "INSERT INTO reading SELECT * FROM reading WHERE Serialno = '%1'; "
         "INSERT INTO testseal SELECT * FROM testseal WHERE Serialno = '%1'",
         &seal::ChainReport::breaks,
         {1},
         {1}},
        {"two seals swapped",
         "UPDATE testseal SET Seq = CASE Seq WHEN 2 THEN 4 ELSE 2 END WHERE Seq IN (2, 4)",
         &seal::ChainReport::breaks,
         {1, 2, 3, 4},
         {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SealedStation s;
        outsideEdit(s.st, QString::fromLatin1(c.sql).arg(s.serials.at(1), s.serials.at(3)));
        const seal::ChainReport r = s.verify();
        EXPECT_FALSE(r.clean());
        QStringList expected;
        for (int i : c.expected)
            expected << s.serials.at(i);
        QStringList got = r.*c.list;
        got.sort();
        expected.sort();
        EXPECT_EQ(got, expected) << got.join(u' ').toStdString();
        for (int i : c.altered)
            EXPECT_EQ(s.check(s.serials.at(i)), seal::SealState::Altered);
        EXPECT_EQ(s.check(s.serials.at(0)), seal::SealState::Valid);
    }
}

// A row without a serial number counts as a pass in every summary: it was put in outside the program too.
TEST(RecordSeal, ATestSlippedIntoTheTableIsFound) {
    SealedStation s(3, 1);
    s.st.reopen();
    EXPECT_EQ(seal::VerifyNewSeals(s.st.main(), s.key, true), 0);
    s.st.close();
    outsideEdit(s.st, u"INSERT INTO reading (Serialno, Result) VALUES ('MH20249999', 'PASS'); "
                      "INSERT INTO reading (Result, Kavg) VALUES ('PASS', '0.10')"_s);
    const seal::ChainReport r = s.verify();
    EXPECT_EQ(r.inserted, (QStringList{u"MH20249999"_s, seal::NoSerialNumber()}));
    EXPECT_EQ(r.unsignedTests, 1);
    EXPECT_EQ(s.check(QStringLiteral("MH20249999")), seal::SealState::Altered);
    s.st.reopen();
    EXPECT_EQ(seal::VerifyNewSeals(s.st.main(), s.key, true), 1); // the one without a serial number
}

// What the settings say once signing began cannot be taken back in the database: a head that is gone, or
// seals that all look unsigned, are reported, by --verify and at every start.
TEST(RecordSeal, AStationThatSignsNeverLosesItsHead) {
    struct Case {
        const char* what;
        int tests;
        const char* sql;
    };
    const Case cases[] = {
        {"every seal made unsigned and the head removed", 3,
         "UPDATE testseal SET Ver = 0, Seq = 0, Link = NULL, Tag = NULL; DELETE FROM sealhead"},
        {"every seal made unsigned, the head left", 3,
         "UPDATE testseal SET Ver = 0, Seq = 0, Link = NULL, Tag = NULL"},
        {"the signed beginning of a chain without tests removed", 0, "DELETE FROM sealhead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SealedStation s(c.tests, 2);
        EXPECT_TRUE(s.verify().clean());
        outsideEdit(s.st, QString::fromLatin1(c.sql));
        const seal::ChainReport r = s.verify();
        EXPECT_FALSE(r.clean());
        EXPECT_TRUE(r.headGone || r.endCut);
        s.st.reopen();
        EXPECT_EQ(seal::VerifyNewSeals(s.st.main(), s.key, true), 1);
        s.st.close();
    }
    // A station whose settings are from before has never kept a head: it verifies without one.
    SealedStation old(0, 2);
    outsideEdit(old.st, u"DELETE FROM sealhead"_s);
    EXPECT_TRUE(old.verify(false).clean());
}

// --verify reads in short transactions: a test stored while it runs is stored, never refused as locked.
TEST(RecordSeal, StoringGoesOnWhileTheChainIsVerified) {
    SealedStation s(6);
    s.st.reopen();
    auto other = db::Connection::open(s.st.folder().mainDb(), s.st.settings().databasePassword);
    seal::ChainCheck check;
    check.signingBegan = true;
    check.chunk = 2;
    int stored = 0;
    check.betweenChunks = [&] {
        const QString serial = QStringLiteral("MH2025%1").arg(++stored, 4, 10, QLatin1Char('0'));
        db::Transaction t(*other);
        other->exec(u"INSERT INTO reading (Serialno, Kavg) VALUES (?, '1.10')"_s, {serial});
        seal::SealTest(*other, s.key, serial);
        t.commit();
    };
    const seal::ChainReport r = seal::VerifyChain(s.st.main(), s.key, check);
    EXPECT_TRUE(r.clean());
    EXPECT_GE(stored, 3);
    EXPECT_EQ(s.st.main().first(u"SELECT count(*) FROM reading"_s).value(0).toInt(), 6 + stored);
}

// A seal made by an earlier release must verify in this one: the text a tag signs stays as it was, for
// text, whole numbers, decimals, pictures and empty columns alike. A seal keeps the version it was made
// under: the first version's tag of this row (an earlier release made it) still verifies, beside the tag
// this release makes.
TEST(RecordSeal, ATagIsMadeAsEarlierReleasesMadeIt) {
    TempStation st;
    const QString key = QStringLiteral("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    seal::BeginSigning(st.main(), key, QString());
    st.insertReading({{u"Serialno"_s, u"MH20240001"_s},
                      {u"Customername"_s, QString::fromUtf8("R\u0101m Kum\u0101r")},
                      {u"kmscovered"_s, 45210},
                      {u"Fee"_s, -150},
                      {u"O1"_s, 12.5},
                      {u"K1"_s, 0.1},
                      {u"Kavg"_s, u"1.23"_s},
                      {u"BHAddress1"_s, QByteArray("\x01\xff", 2)},
                      {u"MeterModel"_s, u"FUMETRIXSM"_s},
                      {u"CalibId"_s, 3},
                      {u"Startdate"_s, u"2024-03-05"_s},
                      {u"Starttime"_s, u"10:41:07"_s}});
    seal::SealTest(st.main(), key, QStringLiteral("MH20240001"));
    st.main().exec(
        u"INSERT INTO calibration (rowid, Calibdate, Duedate) VALUES (3, '2024-01-02', '2024-06-30')"_s);
    const db::Row made = st.main().first(u"SELECT Ver, Tag FROM testseal WHERE Serialno = 'MH20240001'"_s);
    EXPECT_EQ(made.value(0).toInt(), seal::kSealVersion);
    EXPECT_EQ(made.text(1).toStdString(), "19452b0f6391ba7a5091e37db124f4b400ab53cd93706475642e63b02f73dc08");
    EXPECT_EQ(seal::CheckTest(st.main(), key, QStringLiteral("MH20240001")), seal::SealState::Valid);

    st.main().exec(u"UPDATE testseal SET Ver = 1, Tag = "
                   "'c922f5153cf85351075711e5a5fd8c8fc4419024029fec3aea72b57b3996ddda'"_s);
    EXPECT_EQ(seal::CheckTest(st.main(), key, QStringLiteral("MH20240001")), seal::SealState::Valid);
    EXPECT_TRUE(seal::VerifyChain(st.main(), key).clean());
    // A version this release does not know verifies nothing.
    st.main().exec(u"UPDATE testseal SET Ver = 3"_s);
    EXPECT_EQ(seal::CheckTest(st.main(), key, QStringLiteral("MH20240001")), seal::SealState::Altered);
}

// A station of the release before: its tests lack the meter, calibration and start columns and carry
// first-version seals. The upgrade adds the columns; the old seals verify on (in the start-up's check and in
// --verify), the tests stored after it get the new version, and an edit of a new column is found.
TEST(RecordSeal, AnUpgradedStationsOldSealsVerifyBesideTheNewOnes) {
    TempStation st;
    const QString key = QStringLiteral("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const QStringList added{u"MeterModel"_s, u"CalibId"_s, u"Startdate"_s, u"Starttime"_s};
    QStringList before;
    for (const schema::Column& c : schema::table(QStringLiteral("reading")).columns)
        if (!added.contains(c.name)) before << db::quoteIdent(c.name) + QLatin1Char(' ') + c.type;
    st.main().exec(u"DROP TABLE reading"_s);
    st.main().exec(QStringLiteral("CREATE TABLE reading (%1)").arg(before.join(QStringLiteral(", "))));
    for (const QString& c : added)
        ASSERT_EQ(st.main().probe(QStringLiteral("reading"), c), db::ErrorKind::NoSuchColumn);
    seal::BeginSigning(st.main(), key, QString());
    // The row and the seal the earlier release made of it (as in ATagIsMadeAsEarlierReleasesMadeIt).
    st.insertReading({{u"Serialno"_s, u"MH20240001"_s},
                      {u"Customername"_s, QString::fromUtf8("R\u0101m Kum\u0101r")},
                      {u"kmscovered"_s, 45210},
                      {u"Fee"_s, -150},
                      {u"O1"_s, 12.5},
                      {u"K1"_s, 0.1},
                      {u"Kavg"_s, u"1.23"_s},
                      {u"BHAddress1"_s, QByteArray("\x01\xff", 2)}});
    seal::SealTest(st.main(), key, QStringLiteral("MH20240001"));
    st.main().exec(u"UPDATE testseal SET Ver = 1, Tag = "
                   "'c922f5153cf85351075711e5a5fd8c8fc4419024029fec3aea72b57b3996ddda'"_s);

    // The calibration the new test names, recorded by the release before (unsigned).
    st.main().exec(u"DROP TABLE calibration"_s);
    st.main().exec(
        u"CREATE TABLE calibration (Calibdate TEXT, SetOpacity TEXT, SetK TEXT, MeasuredOpacity TEXT, "
        "MeasuredK TEXT, MeterModel TEXT, MeterSerial TEXT, Engineer TEXT, Duedate TEXT)"_s);
    st.main().exec(u"INSERT INTO calibration (Calibdate, Duedate) VALUES ('2024-01-02', '2024-06-30')"_s);

    ScriptedPrompter prompter;
    StationProfile profile;
    RunStartupUpgrade(st.main(), prompter, profile);
    for (const QString& c : added)
        EXPECT_EQ(st.main().probe(QStringLiteral("reading"), c), db::ErrorKind::None) << c.toStdString();
    {
        db::Transaction t(st.main());
        st.insertReading({{u"Serialno"_s, u"MH20240002"_s},
                          {u"Kavg"_s, u"0.80"_s},
                          {u"MeterModel"_s, u"FUMETRIXSM"_s},
                          {u"CalibId"_s, 1},
                          {u"Startdate"_s, u"2024-03-05"_s},
                          {u"Starttime"_s, u"10:41:07"_s}});
        seal::SealTest(st.main(), key, QStringLiteral("MH20240002"));
        t.commit();
    }
    EXPECT_EQ(st.main().query(u"SELECT Ver FROM testseal ORDER BY Seq"_s).size(), 2);
    EXPECT_EQ(st.main().first(u"SELECT Ver FROM testseal WHERE Serialno = 'MH20240002'"_s).value(0).toInt(),
              seal::kSealVersion);
    seal::ChainCheck check;
    check.signingBegan = true;
    const seal::ChainReport clean = seal::VerifyChain(st.main(), key, check);
    EXPECT_TRUE(clean.clean());
    EXPECT_EQ(clean.calibrations.unsignedRows, 1);

    st.main().exec(u"UPDATE reading SET CalibId = 2 WHERE Serialno = 'MH20240002'"_s);
    EXPECT_EQ(seal::VerifyNewSeals(st.main(), key, true), 1);
    const seal::ChainReport edited = seal::VerifyChain(st.main(), key, check);
    EXPECT_EQ(edited.altered, QStringList{u"MH20240002"_s});
    EXPECT_EQ(edited.calibrations.missing, QStringList{u"calibration 2"_s}); // and it names none that exists
    EXPECT_EQ(seal::CheckTest(st.main(), key, QStringLiteral("MH20240001")), seal::SealState::Valid);
}

// The calibrations are signed too: a due date moved, a calibration put in by hand to get past the lockout,
// or one deleted that a test names are found by --verify, the first two by the start-up's check as well.
TEST(RecordSeal, ACalibrationChangedOrPutInByHandIsFound) {
    struct Case {
        const char* what;
        const char* sql;
        QStringList altered, missing;
    };
    const Case cases[] = {
        {"nothing done", "SELECT 1", {}, {}},
        {"the due date moved",
         "UPDATE calibration SET Duedate = '2030-01-01' WHERE rowid = 2",
         {u"calibration 2 (due 2030-01-01)"_s},
         {}},
        {"the engineer's name changed",
         "UPDATE calibration SET Engineer = 'X' WHERE rowid = 2",
         {u"calibration 2 (due 2024-08-28)"_s},
         {}},
        {"a calibration put in by hand",
         "INSERT INTO calibration (Calibdate, MeterModel, Duedate) VALUES ('2024-03-20', 'FUMETRIXSM', "
         "'2030-01-01')",
         {u"calibration 3 (due 2030-01-01)"_s},
         {}},
        {"the calibration a test names deleted",
         "DELETE FROM calibration WHERE rowid = 2",
         {},
         {u"calibration 2"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempStation st;
        const QString key = seal::NewSealKey();
        seal::BeginSigning(st.main(), key, QString());
        CalibrationRecord r;
        r.date = QDate(2023, 9, 1);
        r.due = QDate(2024, 2, 28);
        r.meterModel = QStringLiteral("FUMETRIXSM");
        AddCalibration(st.main(), r, key);
        r.date = QDate(2024, 3, 1);
        r.due = QDate(2024, 8, 28);
        const qint64 id = AddCalibration(st.main(), r, key);
        SetCalibrationEngineer(st.main(), id, QStringLiteral("S. RAO"), key); // signed again
        st.insertReading({{u"Serialno"_s, u"MH20240001"_s}, {u"CalibId"_s, id}});
        seal::SealTest(st.main(), key, QStringLiteral("MH20240001"));

        st.main().exec(QString::fromLatin1(c.sql));
        const seal::ChainReport rep = seal::VerifyChain(st.main(), key);
        EXPECT_EQ(rep.calibrations.altered, c.altered);
        EXPECT_EQ(rep.calibrations.missing, c.missing);
        EXPECT_EQ(rep.calibrations.unsignedRows, 0);
        EXPECT_EQ(rep.clean(), c.altered.isEmpty() && c.missing.isEmpty());
        EXPECT_EQ(seal::VerifyNewSeals(st.main(), key), int(c.altered.size()));
    }
}

TEST(RecordSeal, TheProgramsOwnChangesAreSignedAgain) {
    SealedStation s;
    s.st.reopen();
    {
        db::Transaction t(s.st.main());
        s.st.main().exec(u"UPDATE reading SET cancel = '1', Remarks = 'WRONG VEHICLE' WHERE Serialno = ?"_s,
                         {s.serials.at(2)});
        seal::ResealTest(s.st.main(), s.key, s.serials.at(2));
        t.commit();
    }
    s.st.close();
    EXPECT_TRUE(s.verify().clean());
    EXPECT_EQ(s.check(s.serials.at(2)), seal::SealState::Valid);
    // Another key (another installation) verifies nothing.
    s.key = seal::NewSealKey();
    EXPECT_EQ(s.verify().altered.size(), 5);
}

TEST(RecordSeal, TheStartUpCheckGoesOnFromWhereItStopped) {
    SealedStation s(3);
    s.st.reopen();
    EXPECT_EQ(seal::VerifyNewSeals(s.st.main(), s.key), 0);
    EXPECT_EQ(seal::VerifyNewSeals(s.st.main(), s.key), 0); // nothing new
    s.store(QStringLiteral("MH20240004"));
    s.store(QStringLiteral("MH20240005"));
    s.st.close();
    outsideEdit(s.st, u"UPDATE reading SET Result = 'PASS', Kavg = '0.10' WHERE Serialno = 'MH20240005'; "
                      "INSERT INTO reading SELECT * FROM reading WHERE Serialno = 'MH20240004'"_s);
    s.st.reopen();
    EXPECT_EQ(seal::VerifyNewSeals(s.st.main(), s.key), 2); // the edit and the second row
    EXPECT_EQ(seal::VerifyNewSeals(s.st.main(), s.key), 0); // already looked at; --verify still finds it
    const seal::ChainReport r = seal::VerifyChain(s.st.main(), s.key);
    EXPECT_EQ(r.altered, QStringList{u"MH20240005"_s});
    EXPECT_EQ(r.inserted, QStringList{u"MH20240004"_s});
}

TEST(RecordSeal, TestsCutOffTheChainsEndAreFound) {
    SealedStation s(4);
    s.st.reopen();
    EXPECT_EQ(seal::VerifyNewSeals(s.st.main(), s.key), 0);
    s.st.close();
    // The newest two tests and their seals, after the start-up check had seen them.
    outsideEdit(s.st,
                QStringLiteral("DELETE FROM reading WHERE Serialno IN ('%1', '%2'); DELETE FROM testseal "
                               "WHERE Serialno IN ('%1', '%2')")
                    .arg(s.serials.at(2), s.serials.at(3)));
    const seal::ChainReport r = s.verify();
    EXPECT_TRUE(r.endCut);
    EXPECT_FALSE(r.clean());
    EXPECT_TRUE(r.breaks.isEmpty() && r.missing.isEmpty() && r.altered.isEmpty());
    s.st.reopen();
    EXPECT_EQ(seal::VerifyNewSeals(s.st.main(), s.key), 1);
    s.st.close();
    // The head cannot be moved back by hand: its own tag does not verify.
    outsideEdit(s.st, QStringLiteral(
                          "UPDATE sealhead SET Seq = 2, Link = (SELECT Link FROM testseal WHERE Seq = 2)"));
    EXPECT_TRUE(s.verify().endCut);
}

} // namespace
} // namespace fx::test
