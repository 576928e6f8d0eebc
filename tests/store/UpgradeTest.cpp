// The in-place upgrade: an old station gains every column with its default in one start, and a second start
// changes nothing; the version and Gujarat summary tables; the vehicle category clean-up.
#include "ScriptedPrompter.h"
#include "StoreTestHelpers.h"
#include "TempStation.h"

#include "store/Schema.h"
#include "store/Upgrade.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace fx;

namespace {

QStringList schemaColumns(const QString& table) {
    QStringList cols = schema::table(table).columnNames();
    for (QString& s : cols)
        s = s.toLower();
    cols.sort();
    return cols;
}

} // namespace

TEST(Upgrade, OldStationGainsEveryColumnWithDefaultsAndSecondStartChangesNothing) {
    test::TempStation st;
    test::makeOldMainDatabase(st);
    StationProfile profile;
    VehicleCategories cats;
    test::runStart(st.main(), profile, cats);

    for (const schema::Table& t : schema::tables()) {
        if (t.db != schema::Db::Main) continue;
        EXPECT_EQ(test::sortedColumns(st.main(), t.name), schemaColumns(t.name)) << t.name.toStdString();
    }

    const auto readings = st.main().query(QStringLiteral("SELECT * FROM reading ORDER BY Jobno"));
    ASSERT_EQ(readings.size(), 2);
    for (const db::Row& r : readings) {
        const QString specOt = r.text(QStringLiteral("SpecOT"));
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(r.text(QStringLiteral("OT%1").arg(n)), specOt);
        EXPECT_EQ(r.text(QStringLiteral("Grade")), QStringLiteral("0"));
        EXPECT_TRUE(r.isNull(QStringLiteral("Catalyst")));
        EXPECT_EQ(r.text(QStringLiteral("cancel")), QStringLiteral("0"));
        EXPECT_EQ(r.value(QStringLiteral("VHMODE")).toDouble(), 0.0);
        EXPECT_FALSE(r.isNull(QStringLiteral("VHMODE")));
        for (const char* c : {"BHAddress1", "BHAddress2", "BHAddress3", "OLIMIT", "KLIMIT"})
            EXPECT_EQ(r.text(QLatin1String(c)), QStringLiteral("0")) << c;
        EXPECT_EQ(r.text(QStringLiteral("RPMLIMITS")), QStringLiteral("-"));
        // Nothing is known of the meter, calibration or start of a test from before.
        for (const char* c : {"MeterModel", "CalibId", "Startdate", "Starttime"})
            EXPECT_TRUE(r.isNull(QLatin1String(c))) << c;
    }
    EXPECT_EQ(readings[1].text(QStringLiteral("OT7")), QStringLiteral("75"));

    const db::Row c = st.main().first(QStringLiteral("SELECT * FROM customer"));
    for (const auto& [col, v] :
         {std::pair{"Centervalidity", "0"}, std::pair{"DteFormat", "dd/MM/YYYY"}, std::pair{"serialno", "-"},
          std::pair{"Licdate", "0"}, std::pair{"License_Number", "0"}})
        EXPECT_EQ(c.text(QLatin1String(col)), QLatin1String(v)) << col;
    for (const char* col : {"Madurai", "baudrate", "bmtc", "jobcount"}) {
        EXPECT_FALSE(c.isNull(QLatin1String(col))) << col;
        EXPECT_EQ(c.value(QLatin1String(col)).toDouble(), 0.0) << col;
    }
    EXPECT_EQ(c.text(QStringLiteral("StationName")), QStringLiteral("OLD STATION"));
    EXPECT_EQ(profile.StationName, QStringLiteral("OLD STATION"));
    EXPECT_EQ(profile.DateFormat, QStringLiteral("dd/MM/YYYY"));

    const db::Row p = st.main().first(QStringLiteral("SELECT * FROM printersetting"));
    for (const char* col : {"Addressx", "ChkAddress", "Statey", "OTX", "ChkOT", "RPMLIMITX", "ChkRPMLIMIT"})
        EXPECT_EQ(p.value(QLatin1String(col)), 0) << col;
    EXPECT_EQ(p.text(QStringLiteral("PUCBACKGROUND")), QStringLiteral("0"));
    EXPECT_EQ(p.text(QStringLiteral("FITNESSFOREGROUND")), QStringLiteral("0"));
    EXPECT_EQ(p.value(QStringLiteral("Jobnox")), 1000);
    const db::Row rej = st.main().first(QStringLiteral("SELECT * FROM rejprintersetting"));
    for (const char* col : {"Addressx", "Statex", "ChkState", "OTY"})
        EXPECT_EQ(rej.value(QLatin1String(col)), 0) << col;
    const db::Row delhi = st.main().first(QStringLiteral("SELECT * FROM DelhiSummary"));
    for (const char* col : {"OthersTOT", "OthersPass", "OthersFail"})
        EXPECT_EQ(delhi.value(QLatin1String(col)), 0);
    EXPECT_EQ(st.main().first(QStringLiteral("SELECT ver FROM version")).text(0), QStringLiteral("1.09"));
    // Certificates look tests up by serial number: an old station gains the index too.
    EXPECT_TRUE(st.main()
                    .first(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM reading WHERE Serialno = ?"), {1})
                    .text(3)
                    .contains(QStringLiteral("reading_serialno")));

    // The second start: every probe is satisfied and the files stay byte for byte as they were.
    const QStringList mainBefore = test::dump(st.main());
    const QStringList imageBefore = test::dump(st.image());
    const QByteArray bytesBefore = test::fileBytes(st.folder().mainDb());
    StationProfile again;
    test::runStart(st.main(), again, cats);
    EXPECT_EQ(test::dump(st.main()), mainBefore);
    EXPECT_EQ(test::dump(st.image()), imageBefore);
    EXPECT_EQ(test::fileBytes(st.folder().mainDb()), bytesBefore);
}

// The first start of an old station rewrites its history once, not once per column it adds.
TEST(Upgrade, AnOldHistoryIsRewrittenInOnePass) {
    test::TempStation st;
    test::makeOldMainDatabase(st);
    const int rows = st.main().first(QStringLiteral("SELECT count(*) FROM reading")).value(0).toInt();
    ASSERT_GT(rows, 0);
    st.main().exec(QStringLiteral("CREATE TEMP TABLE rewritten (n)"));
    st.main().exec(QStringLiteral("CREATE TEMP TRIGGER reading_rewritten AFTER UPDATE ON main.reading "
                                  "BEGIN INSERT INTO rewritten VALUES (1); END"));
    StationProfile profile;
    VehicleCategories cats;
    test::runStart(st.main(), profile, cats);
    EXPECT_EQ(st.main().first(QStringLiteral("SELECT count(*) FROM rewritten")).value(0).toInt(), rows);
}

TEST(Upgrade, NewStationIsAlreadyComplete) {
    test::TempStation st;
    const QByteArray before = test::fileBytes(st.folder().mainDb());
    StationProfile profile;
    VehicleCategories cats;
    test::runStart(st.main(), profile, cats);
    EXPECT_EQ(test::fileBytes(st.folder().mainDb()), before);
}

// The version table is written once; the start that creates it drops the old Gujarat summary.
TEST(Upgrade, VersionTableAndGujaratSummary) {
    struct Case {
        const char* name;
        bool hasVersion;
        bool gjHasNewColumns;
        const char* verAfter;
        int gjRowsAfter;
    } cases[] = {
        {"existing version keeps its text and the summary rows", true, true, "1.05", 2},
        {"creating version drops and rebuilds the summary", false, true, "1.09", 0},
        {"an old summary layout loses its rows when it gains columns", true, false, "1.05", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        test::TempStation st;
        db::Connection& m = st.main();
        m.exec(QStringLiteral("DROP TABLE GJ_SUM"));
        if (k.gjHasNewColumns)
            m.exec(schema::createSql(schema::table(QStringLiteral("GJ_SUM"))));
        else
            m.exec(QStringLiteral("CREATE TABLE GJ_SUM (Tot2W REAL, issuedlist TEXT)"));
        m.exec(QStringLiteral("INSERT INTO GJ_SUM (Tot2W) VALUES (1), (2)"));
        if (k.hasVersion)
            m.exec(QStringLiteral("UPDATE version SET ver = '1.05'"));
        else
            m.exec(QStringLiteral("DROP TABLE version"));

        test::ScriptedPrompter prompter;
        StationProfile profile;
        RunStartupUpgrade(m, prompter, profile);

        const auto ver = m.query(QStringLiteral("SELECT ver FROM version"));
        ASSERT_EQ(ver.size(), 1);
        EXPECT_EQ(ver[0].text(0), QLatin1String(k.verAfter));
        EXPECT_EQ(m.first(QStringLiteral("SELECT count(*) FROM GJ_SUM")).value(0), k.gjRowsAfter);
        for (const char* col : {"Pass10W", "Can10W", "Cantrailor", "Tot10W"})
            EXPECT_EQ(m.probe(QStringLiteral("GJ_SUM"), QLatin1String(col)), db::ErrorKind::None) << col;
    }
}

TEST(Upgrade, VehicleCategoriesWithoutANameAreRemoved) {
    test::TempStation st;
    db::Connection& m = st.main();
    m.exec(QStringLiteral(
        "INSERT INTO vehicletype (VType, Fee) VALUES ('CAR', 100), (NULL, 5), ('', 6), ('0', 7), "
        "(0, 8), ('BUS', 200), ('10W', 300)"));
    test::ScriptedPrompter prompter;
    StationProfile profile;
    RunStartupUpgrade(m, prompter, profile);
    QStringList left;
    for (const db::Row& r : m.query(QStringLiteral("SELECT VType FROM vehicletype")))
        left << r.text(0);
    EXPECT_EQ(left, (QStringList{u"CAR"_s, u"BUS"_s, u"10W"_s}));
}

TEST(Upgrade, StartupReadsTheStationFlags) {
    test::TempStation st;
    st.setCustomer(
        {{QStringLiteral("Madurai"), 1}, {QStringLiteral("baudrate"), 1}, {QStringLiteral("bmtc"), 1}});
    test::ScriptedPrompter prompter;
    StationProfile profile;
    RunStartupUpgrade(st.main(), prompter, profile);
    EXPECT_EQ(profile.MaduraiStatement, 1);
    EXPECT_EQ(profile.Baud9600, 1);
    EXPECT_EQ(profile.BmtcAfterTest, 1);
}

// A caller that asks for a group its table already has must not reset what the station stored.
TEST(Upgrade, RepeatedTagNeverOverwritesStoredValues) {
    test::TempStation st;
    st.insertReading({{QStringLiteral("SpecOT"), QStringLiteral("60")},
                      {QStringLiteral("OT1"), QStringLiteral("58")},
                      {QStringLiteral("KLIMIT"), QStringLiteral("2.45")}});
    st.setCustomer(QStringLiteral("DteFormat"), QStringLiteral("dd-MM-YYYY"));
    for (const char* tag : {"OT", "KLIMIT", "DteFormat", "SERIALNO", "NoSuchTag"})
        AddColumnUpgrade(st.main(), QLatin1String(tag));
    const db::Row r = st.main().first(QStringLiteral("SELECT OT1, KLIMIT FROM reading"));
    EXPECT_EQ(r.text(0), QStringLiteral("58"));
    EXPECT_EQ(r.text(1), QStringLiteral("2.45"));
    EXPECT_EQ(st.main().first(QStringLiteral("SELECT DteFormat FROM customer")).text(0),
              QStringLiteral("dd-MM-YYYY"));
}

TEST(Upgrade, FailingFitnessCreateIsShown) {
    test::TempStation st;
    db::Connection& m = st.main();
    m.exec(QStringLiteral("DROP TABLE Fitness"));
    m.exec(QStringLiteral("PRAGMA query_only = 1")); // every write fails, the create among them
    test::ScriptedPrompter prompter;
    prompter.allowMessages(true);
    StationProfile profile;
    RunStartupUpgrade(m, prompter, profile);
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].icon, PromptIcon::Error);
    EXPECT_FALSE(prompter.shown()[0].text.isEmpty());
}
