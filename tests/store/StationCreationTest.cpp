// A new station: its files, its tables in the described order, its single rows, and no overwriting.
#include "FileModes.h"
#include "TempStation.h"

#include "store/Databases.h"

#include "store/Schema.h"
#include "store/StationCreation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

using namespace fx;

// Creates a station in a folder that does not exist yet, checks the files and their permissions,
// then creates it a second time and compares the main database byte for byte with what it was
// before.
TEST(StationCreation, MakesEveryFileAndRefusesToOverwrite) {
    QTemporaryDir dir;
    const StationFolder f(dir.path() + QStringLiteral("/new"));
    createStation(f.root());
    for (const QString& p : {f.mainDb(), f.imageDb(), f.trashMainDb(), f.trashImageDb(), f.iniPath()})
        EXPECT_TRUE(QFileInfo(p).isFile()) << p.toStdString();
    EXPECT_TRUE(QFileInfo(f.photoDir()).isDir());
    // Masking out all but the two read bits and comparing with 0 means that neither the group nor
    // other users can read the ini, which holds the database password.
    EXPECT_EQ(QFile::permissions(f.iniPath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    StationSettings changed = StationSettings::load(f.iniPath());
    changed.printFolder = QStringLiteral("/tmp/x");
    ASSERT_TRUE(changed.save(f.iniPath())); // a later save keeps the file owner-only
    EXPECT_EQ(QFile::permissions(f.iniPath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // The password contains an ampersand, so this also shows that a special character survives
    // being saved to the ini and loaded again.
    EXPECT_EQ(StationSettings::load(f.iniPath()).databasePassword, QStringLiteral("hiku&t"));

    // The bytes are read inside a lambda so that the file is closed again before the second
    // creation is tried.
    const QByteArray before = [&] {
        QFile main(f.mainDb());
        main.open(QIODevice::ReadOnly);
        return main.readAll();
    }();
    EXPECT_THROW(createStation(f.root()), std::runtime_error);
    QFile main(f.mainDb());
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    // Throwing is not enough: the refusal must come before the existing database has been touched.
    EXPECT_EQ(main.readAll(), before);
    // Encrypted: the file does not start with the plain engine's header, and opens only with the key.
    EXPECT_FALSE(before.startsWith("SQLite format 3"));
    EXPECT_NO_THROW(db::Connection::open(f.trashMainDb(), StationSettings{}.databasePassword));
    // This key lacks just one character of the right one, the ampersand, so the open would succeed
    // if that character were dropped on the way to the engine.
    EXPECT_THROW(db::Connection::open(f.mainDb(), QStringLiteral("hikut")), db::DbError);
}

// The databases, the photo and archive folders carry owners' names and vehicle data: no other user reads
// them, on a new station and on one an older release made readable by every user.
TEST(StationCreation, StationFilesAreTheOwnersOnly) {
    QTemporaryDir dir;
    const StationFolder f(dir.path() + QStringLiteral("/new"));
    createStation(f.root());
    const QStringList all{f.root(),    f.dataDir(),     f.trashDir(),     f.photoDir(), f.mainDb(),
                          f.imageDb(), f.trashMainDb(), f.trashImageDb(), f.iniPath()};
    for (const QString& p : all)
        EXPECT_FALSE(test::OthersCanAccess(p)) << p.toStdString();

    // Opens everything to group and others, to stand for a station made readable by an older
    // release.
    for (const QString& p : all)
        QFile::setPermissions(p,
                              QFileInfo(p).permissions() | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    // Makes sure the loosening took effect; without it the checks after opening would pass even if
    // OpenDatabases changed nothing.
    ASSERT_TRUE(test::OthersCanAccess(f.mainDb()));
    const StationDatabases dbs = OpenDatabases(f, StationSettings{}.databasePassword);
    ASSERT_FALSE(dbs.failed) << dbs.error.toStdString();
    // Takes entries 1 to 7 of the list: the three folders and the four databases. The root at 0
    // and the ini at 8 are left out, so opening the databases is not held to tightening those two.
    for (const QString& p : all.mid(1, 7))
        EXPECT_FALSE(test::OthersCanAccess(p)) << p.toStdString();
}

TEST(StationCreation, TablesFollowTheDescriptionInOrder) {
    test::TempStation st;
    // Compares the columns of the real tables with the description, names and order both, because
    // rows are also read by position.
    for (const schema::Table& t : schema::tables()) {
        db::Connection& c = t.db == schema::Db::Main ? st.main() : st.image();
        EXPECT_EQ(c.columns(t.name), t.columnNames()) << t.name.toStdString();
    }
    const schema::Table& reading = schema::table(QStringLiteral("reading"));
    // Positions count from 0, so with 102 columns the last one is 101, which is where Starttime is
    // expected below.
    EXPECT_EQ(reading.columns.size(), 102);
    EXPECT_EQ(reading.indexOf(QStringLiteral("KLIMIT")), 96);
    EXPECT_EQ(reading.indexOf(QStringLiteral("OwnerMobile")), 97);
    EXPECT_EQ(reading.indexOf(QStringLiteral("MeterModel")), 98);
    EXPECT_EQ(reading.indexOf(QStringLiteral("Starttime")), 101);
    EXPECT_EQ(reading.indexOf(QStringLiteral("OT1")), 80);
    EXPECT_EQ(reading.indexOf(QStringLiteral("cancel")), 90);
    const schema::Table& customer = schema::table(QStringLiteral("customer"));
    EXPECT_EQ(customer.indexOf(QStringLiteral("BSIV_VALIDITY")), 27);
    // Ten names for the ten positions 17 to 26, between PREVIOUSJOB at 16 and BSIV_VALIDITY at 27.
    // Their order within that range is not fixed by this test.
    for (const char* named : {"VALIDITYPERIOD", "DteFormat", "Licdate", "License_Number", "serialno",
                              "Centervalidity", "Madurai", "baudrate", "bmtc", "jobcount"}) {
        const int i = customer.indexOf(QLatin1String(named));
        EXPECT_GE(i, 17) << named;
        EXPECT_LE(i, 26) << named;
    }
    EXPECT_EQ(customer.indexOf(QStringLiteral("testcount")), 6);
    EXPECT_EQ(customer.indexOf(QStringLiteral("PREVIOUSJOB")), 16);
    EXPECT_EQ(schema::table(QStringLiteral("Fitness")).columns.size(), 106);
    EXPECT_EQ(schema::table(QStringLiteral("printersetting")).indexOf(QStringLiteral("ChkOT")), 132);
    EXPECT_EQ(schema::table(QStringLiteral("printersetting")).indexOf(QStringLiteral("RPMLIMITX")), 133);
    // The two printer tables are not the same width, 136 columns here against 140 in
    // printersetting, so a position valid in one need not exist in the other.
    EXPECT_EQ(schema::table(QStringLiteral("rejprintersetting")).columns.size(), 136);
    EXPECT_EQ(schema::table(QStringLiteral("printersetting")).columns.size(), 140);
    EXPECT_EQ(schema::table(QStringLiteral("tempreading")).indexOf(QStringLiteral("Sno")), 43);
}

TEST(StationCreation, SingleRowsAndNoTests) {
    test::TempStation st;
    // These tables hold exactly one row from the start, so code can read their first row without
    // looking for a key.
    for (const char* single :
         {"customer", "serialno", "fee", "printersetting", "rejprintersetting", "version"})
        EXPECT_EQ(
            st.main().first(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(single))).value(0), 1)
            << single;
    EXPECT_EQ(st.main().first(QStringLiteral("SELECT count(*) FROM reading")).value(0), 0);
    const db::Row c = st.main().first(QStringLiteral("SELECT * FROM customer"));
    EXPECT_EQ(c.value(QStringLiteral("testcount")).toInt(), 0);
    EXPECT_EQ(c.value(QStringLiteral("jobcount")).toInt(), 0);
    EXPECT_EQ(c.text(QStringLiteral("DteFormat")), QStringLiteral("dd/MM/YYYY"));
    EXPECT_TRUE(c.isNull(9)); // no password stored: the installation's default applies
    // The stored value is two blanks, not an empty text, so a comparison with an empty string
    // would fail on it.
    EXPECT_EQ(c.text(7), QStringLiteral("  "));
}

// Writes fields by name and reads them back by number, which ties the names to their positions in
// a stored row.
TEST(StationCreation, StoredTestReadsBackByPosition) {
    test::TempStation st;
    st.insertReading({{QStringLiteral("KLIMIT"), QStringLiteral("2.45")},
                      {QStringLiteral("Validtill"), QStringLiteral("*****")},
                      {QStringLiteral("OT3"), QStringLiteral("61")}});
    const db::Row r = st.main().first(QStringLiteral("SELECT * FROM reading"));
    EXPECT_EQ(r.text(96), QStringLiteral("2.45"));
    EXPECT_EQ(r.text(15), QStringLiteral("*****"));
    // OT3 lies two places after OT1, which the description puts at 80, so it is read at 82.
    EXPECT_EQ(r.text(82), QStringLiteral("61"));
    // Position 13 was not among the fields given above, so this value comes from the row's own
    // defaults.
    EXPECT_EQ(r.text(13), QStringLiteral("2024-01-31"));
}

TEST(StationSettings, CalibrationKeysAndTheirDefaults) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("fumetrix.ini"));
    // The ini does not exist yet at this point, so these are the values that a station without any
    // calibration settings gets.
    const StationSettings none = StationSettings::load(ini);
    EXPECT_EQ(none.calibrationIntervalDays, 180);
    EXPECT_EQ(none.calibrationWarnDays, 15);
    EXPECT_FALSE(none.calibrationLockout);
    struct Case {
        const char *interval, *warn, *lockout;
        int intervalDays, warnDays;
        bool locked;
    };
    // A value that does not read as a number of days keeps the default; no warning is 0 days.
    const Case cases[] = {
        {"90", "0", "true", 90, 0, true},
        {"0", "-1", "false", 180, 15, false},
        {"half a year", "", "yes", 180, 15, true},
    };
    // All three keys are written on every pass, so nothing carries over from the case before. An
    // interval of 0 falls back to 180, while a warning of 0 is kept and only -1 falls back to 15;
    // "yes" counts as true for the lockout.
    for (const Case& c : cases) {
        {
            // The inner block ends the life of this object, which writes the values to disk before
            // the load below reads the file.
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("calibration/interval_days"), QLatin1String(c.interval));
            s.setValue(QStringLiteral("calibration/warn_days"), QLatin1String(c.warn));
            s.setValue(QStringLiteral("calibration/lockout"), QLatin1String(c.lockout));
        }
        const StationSettings got = StationSettings::load(ini);
        EXPECT_EQ(got.calibrationIntervalDays, c.intervalDays) << c.interval;
        EXPECT_EQ(got.calibrationWarnDays, c.warnDays) << c.warn;
        EXPECT_EQ(got.calibrationLockout, c.locked) << c.lockout;
    }
}
