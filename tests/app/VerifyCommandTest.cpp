// fumetrix --verify on a station folder, as a service engineer or an inspector runs it.
#include "station/TrialValues.h"
#include "store/RecordSeal.h"
#include "store/StationCreation.h"
#include "store/StationFolder.h"
#include "store/StationProfile.h"
#include "store/TestFlags.h"
#include "store/Upgrade.h"
#include "testing/StagedTest.h"

#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QTemporaryDir>

namespace fx {
namespace {

// Exit code and text of one run. The tests below expect code 0 when everything verifies and 1 when
// something was altered or removed.
struct VerifyRun {
    int code;
    QString out;
};

// Runs the built program on dir as a separate process, so the tests see the same exit code and
// text as a user. Error output is appended after standard output, and the wait ends after 60
// seconds at the latest. Tests close their own database connection before calling this.
VerifyRun verify(const QString& dir) {
    QProcess p;
    p.start(QString::fromUtf8(qgetenv("FX_BINARY_DIR")) + QStringLiteral("/bin/fumetrix"),
            {QStringLiteral("--verify"), QStringLiteral("--station"), dir});
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

TEST(VerifyCommand, SaysWhatWasAlteredAndFailsThen) {
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("st"));
    createStation(dir);
    const StationFolder folder(dir);
    const StationSettings settings = StationSettings::load(folder.iniPath());
    // The key is 64 hex digits, that is 32 bytes. Without it the seals below could not be made.
    ASSERT_EQ(settings.sealKey.size(), 64); // made with the station
    {
        // The block closes the connection before the program opens the same database.
        auto c = db::Connection::open(folder.mainDb(), settings.databasePassword);
        for (const char* serial : {"DL0001", "DL0002", "DL0003"}) {
            // The reading and its seal are committed together, so no test is stored without its
            // seal.
            db::Transaction t(*c);
            c->exec(QStringLiteral("INSERT INTO reading (Serialno, Result, Kavg) VALUES (?, 'FAIL', '2.80')"),
                    {QLatin1String(serial)});
            // Sealing comes after the insert, because it covers the stored row of that serial
            // number.
            seal::SealTest(*c, settings.sealKey, QLatin1String(serial));
            t.commit();
        }
    }
    VerifyRun r = verify(dir);
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("all signed tests verify")));

    {
        auto c = db::Connection::open(folder.mainDb(), settings.databasePassword);
        // Changes the row directly and does not seal it again, so the stored seal still belongs to
        // the FAIL result.
        c->exec(QStringLiteral("UPDATE reading SET Result = 'PASS' WHERE Serialno = 'DL0002'"));
    }
    r = verify(dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("altered"))) << r.out.toStdString();
    // The altered test is listed by its serial number on an indented line. DL0001, which was not
    // touched, must not be listed, so one changed row does not cast doubt on its neighbours.
    EXPECT_TRUE(r.out.contains(QStringLiteral("    DL0002\n")));
    EXPECT_FALSE(r.out.contains(QStringLiteral("    DL0001\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("RECORDS ALTERED")));

    // Once the settings say signing began, a removed head is said; the archive is looked at too.
    {
        auto c = db::Connection::open(folder.mainDb(), settings.databasePassword);
        // Puts back the sealed value, so DL0002 matches its seal again and what is reported next
        // comes from the missing head and the archive.
        c->exec(QStringLiteral("UPDATE reading SET Result = 'FAIL' WHERE Serialno = 'DL0002'"));
        c->exec(QStringLiteral("DELETE FROM sealhead"));
        auto arc = db::Connection::open(folder.trashMainDb(), settings.databasePassword);
        // An archive row with neither seal nor serial number. It has to be reported all the same,
        // as "(no serial number)".
        arc->exec(QStringLiteral("INSERT INTO reading (Result) VALUES ('PASS')"));
    }
    // Changes one setting in a copy and saves it over the station's ini file, which the program
    // reads at its next run. This setting is what lets a missing head be told from a station that
    // has not begun to sign.
    StationSettings began = settings;
    began.sealSigningBegan = true;
    ASSERT_TRUE(began.save(folder.iniPath()));
    r = verify(dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("GONE: the signed head of the chain was removed")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("    (no serial number)\n")));
    // A removed head is reported as GONE and must not also be reported as a shortened chain.
    EXPECT_FALSE(r.out.contains(QStringLiteral("CUT")));
}

// The signs of a staged test are sealed with their test: a flag taken off a test is found.
TEST(VerifyCommand, AFlagRowChangedOutsideTheProgramIsReported) {
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("st"));
    createStation(dir);
    const StationFolder folder(dir);
    const StationSettings settings = StationSettings::load(folder.iniPath());
    {
        auto c = db::Connection::open(folder.mainDb(), settings.databasePassword);
        for (const char* serial : {"KA0001", "KA0002"}) {
            db::Transaction t(*c);
            c->exec(QStringLiteral("INSERT INTO reading (Serialno, Testdate) VALUES (?, '2024-03-15')"),
                    {QLatin1String(serial)});
            seal::SealTest(*c, settings.sealKey, QLatin1String(serial));
            // Flags are written after the test is sealed and in the same transaction, as the flag
            // row is tied to the seal of its test. Both tests get the same content apart from the
            // serial number.
            flags::writeFlags(
                *c, settings.sealKey,
                {QLatin1String(serial),
                 QDate(2024, 3, 15),
                 QStringLiteral("ka01ab0001"),
                 7,
                 20.5,
                 {{QLatin1String(flags::kRetest), QStringLiteral("test 4 of this vehicle number "
                                                                 "today (more than 3 a day)")}}});
            t.commit();
        }
    }
    VerifyRun r = verify(dir);
    EXPECT_EQ(r.code, 0) << r.out.toStdString();

    {
        auto c = db::Connection::open(folder.mainDb(), settings.databasePassword);
        // Empties the flag's kind and reason but leaves the row and its tag in place. The reading
        // itself is not touched, so its own seal still holds and the finding has to come from the
        // flag row.
        c->exec(QStringLiteral("UPDATE testflags SET Kinds = '', Reasons = '' WHERE Serialno = 'KA0002'"));
    }
    r = verify(dir);
    EXPECT_EQ(r.code, 1);
    // The count is 1 and KA0002 follows directly, so KA0001 with its unchanged flag row is not
    // among the findings.
    EXPECT_TRUE(r.out.contains(QStringLiteral("flags altered                1\n    KA0002\n")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("RECORDS ALTERED")));
}

// A flag row as the release before wrote it: the hash's four 16-bit bands in Band1..Band4 (looked up through
// an index on each band and the day), sealed over its columns with them.
void writeEarlierFlags(db::Connection& c, const QString& key, const QString& serial, quint64 hash) {
    // The test must be sealed already: its sequence number goes into the flag row, and its link
    // goes into the tag.
    const db::Row seal =
        c.first(QStringLiteral("SELECT Seq, Link FROM testseal WHERE Serialno = ? AND Ver > 0"), {serial});
    // The same column list serves the insert and the read-back, so the order of the values, and
    // with it the sealed text, cannot drift apart.
    const QString columns = QStringLiteral(
        "Serialno, Testdate, Vehicle, PhotoHash, Band1, Band2, Band3, Band4, Smoke, Kinds, Reasons, Seq");
    // The hash is stored as a signed 64-bit integer, which is what SQLite offers; the cast keeps
    // its bits.
    db::Params values{serial, QDate(2024, 3, 1), QStringLiteral("ka05mn1234"), qint64(hash)};
    // Band1 takes the lowest 16 bits and Band4 the highest. For the hash 0x5a5a3c3c0ff0a5a5 used
    // below they are 0xa5a5, 0x0ff0, 0x3c3c and 0x5a5a.
    for (int i = 0; i < 4; ++i)
        values << int((hash >> (16 * i)) & 0xFFFF);
    values << 20.5 << QString() << QString() << seal.value(0);
    c.exec(
        QStringLiteral("INSERT INTO testflags (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(columns),
        values);
    const qint64 rowid = c.lastInsertRowId();
    // The row is read back because the tag covers the values as the database returns them, not as
    // they were bound.
    const db::Row stored =
        c.first(QStringLiteral("SELECT %1 FROM testflags WHERE rowid = ?").arg(columns), {rowid});
    QByteArray m = "F1";
    // Each value is written with its length, so text moved from one column to the next changes the
    // message. Serial KA0001 becomes "|7:VKA0001". The leading V or N keeps an empty text, "|1:V",
    // apart from a null, "|1:N".
    for (int i = 0; i < 12; ++i) {
        const QVariant v = stored.value(i);
        const QByteArray text = v.isNull() ? QByteArray("N") : "V" + v.toString().toUtf8();
        m += '|' + QByteArray::number(text.size()) + ':' + text;
    }
    // The link of the test's seal closes the message, which binds the flag row to that one sealed
    // test.
    m += '|' + seal.text(1).toLatin1();
    const QByteArray tag =
        QMessageAuthenticationCode::hash(m, QByteArray::fromHex(key.toLatin1()), QCryptographicHash::Sha256);
    // Tag is not among the sealed columns, so it can be filled in after the row exists.
    c.exec(QStringLiteral("UPDATE testflags SET Tag = ? WHERE rowid = ?"),
           {QString::fromLatin1(tag.toHex()), rowid});
}

// Reads the index names from SQLite's own catalogue, so the test sees what the upgrade did to the
// schema.
QStringList flagIndexes(db::Connection& c) {
    QStringList out;
    for (const db::Row& r : c.query(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'testflags' ORDER BY name")))
        out << r.text(0);
    return out;
}

// A station whose flag rows were written with the four 16-bit bands and without the table of recent rows:
// after its start-up upgrade (which fills that table from them) a photo of an earlier test is still found,
// and the station verifies clean.
TEST(VerifyCommand, AStationOfTheEarlierFlagLayoutFindsItsPhotosAfterTheUpgradeAndVerifies) {
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("st"));
    createStation(dir);
    const StationFolder folder(dir);
    const StationSettings settings = StationSettings::load(folder.iniPath());
    const quint64 h = 0x5a5a3c3c0ff0a5a5ULL;
    {
        auto c = db::Connection::open(folder.mainDb(), settings.databasePassword);
        // createStation makes the present layout, so it is taken back by hand: the seven photo
        // indexes go and the four band indexes come. This and the dropping of the triggers and
        // tables come before the insert, so that the old row is stored as under the earlier
        // layout.
        for (int i = 1; i <= 7; ++i)
            c->exec(QStringLiteral("DROP INDEX testflags_photo%1").arg(i));
        for (int i = 1; i <= 4; ++i)
            c->exec(QStringLiteral("CREATE INDEX testflags_band%1 ON testflags (Band%1, Testdate)").arg(i));
        for (const char* sql :
             {"DROP TRIGGER flagsrecent_insert", "DROP TRIGGER flagsrecent_update",
              "DROP TRIGGER flagsrecent_delete", "DROP TABLE flagsrecent", "DROP TABLE flagswindow"})
            c->exec(QLatin1String(sql));
        db::Transaction t(*c);
        c->exec(QStringLiteral("INSERT INTO reading (Serialno, VehicleNo, Testdate) VALUES ('KA0001', "
                               "'KA05MN1234', '2024-03-01')"));
        // Has to come before writeEarlierFlags, which looks up this seal inside the same
        // transaction.
        seal::SealTest(*c, settings.sealKey, QStringLiteral("KA0001"));
        writeEarlierFlags(*c, settings.sealKey, QStringLiteral("KA0001"), h);
        t.commit();
    }
    // Checks the hand-built row before the upgrade. If its tag were wrong, a failure at the end
    // would say nothing about the upgrade.
    VerifyRun r = verify(dir);
    ASSERT_EQ(r.code, 0) << r.out.toStdString();

    auto c = db::Connection::open(folder.mainDb(), settings.databasePassword);
    test::ScriptedPrompter prompter;
    StationProfile profile;
    // Brings the schema up to date; the index names then show that the old band indexes gave way
    // to the photo indexes.
    RunStartupUpgrade(*c, prompter, profile);
    const QStringList indexes = flagIndexes(*c);
    EXPECT_FALSE(indexes.contains(QStringLiteral("testflags_band1")))
        << indexes.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(indexes.contains(QStringLiteral("testflags_photo7")))
        << indexes.join(QLatin1Char(' ')).toStdString();

    // A photo 6 bits from the earlier one, each bit in a band of its own, of another vehicle two weeks later.
    const quint64 photo = h ^ 0x0040100400100401ULL;
    const TrialValues trials;
    {
        db::Transaction t(*c);
        c->exec(QStringLiteral("INSERT INTO reading (Serialno, VehicleNo, Testdate) VALUES ('KA0002', "
                               "'KA01AB0001', '2024-03-15')"));
        seal::SealTest(*c, settings.sealKey, QStringLiteral("KA0002"));
        // The photo differs from the earlier one at bits 0, 10, 20, 34, 44 and 54. These fall into
        // all four 16-bit bands, so a search for an equal band of the earlier layout would not
        // find it. Vehicle and day differ too, which leaves the photo as the link between the two
        // tests.
        recordTestFlags(*c, settings.sealKey, FlagSettings{},
                        {QStringLiteral("KA0002"),
                         QStringLiteral("KA01AB0001"),
                         {},
                         QDateTime(QDate(2024, 3, 15), QTime(11, 0)),
                         trials,
                         QString(),
                         photo});
        t.commit();
    }
    const QVector<flags::Flag> found = flags::flagsOf(*c, QStringLiteral("KA0002"));
    // Exactly one flag is expected, and the assertion also protects the access to found[0].
    ASSERT_EQ(found.size(), 1);
    // The reason names the earlier test with its vehicle in capitals, although the flag row holds
    // ka05mn1234, and writes the day as day/month/year.
    EXPECT_EQ(found[0].reason, QStringLiteral("the photo is 6 of 64 bits from the photo of test KA0001 "
                                              "(vehicle KA05MN1234, 01/03/2024)"));
    // Lets go of the connection before the program opens the database. The last run then covers
    // the old row with its old tag and the new row side by side.
    c.reset();
    r = verify(dir);
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("all signed tests verify")));
}

} // namespace
} // namespace fx
