// The storing step against a real encrypted station: the record, fee totals, master, photo and counters.
#include "ColumnCheck.h"
#include "StoringFixture.h"

#include "testing/TestStore.h"

#include <QDir>
#include <QFile>

namespace fx::test {
namespace {

using StoringStep = StoringFixture;

TEST_F(StoringStep, FirstTestOfTheDayWritesRecordFeesMasterPhotoAndCounters) {
    const QByteArray photo(30000, 'j');
    writePhoto(photo);

    const StoreOutcome out = store();
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.serialNo, QStringLiteral("KA0042"));
    EXPECT_EQ(out.result, QStringLiteral("PASS"));

    const auto rows = station.main().query(QStringLiteral("SELECT * FROM reading"));
    ASSERT_EQ(rows.size(), 1);
    std::vector<std::pair<QString, Expected>> want{
        {"Jobno", QString("18")},
        {"Serialno", QString("KA0042")},
        {"Customername", QString("RAVI KUMAR")},
        {"VehicleNo", QString("KA05MN1234")},
        {"EngNo", QString("E123")},
        {"Chassisno", QString("C456")},
        {"kmscovered", 45000.0},
        {"make", QString("TATA'S")},
        {"model", QString("STAR \"BUS\"")},
        {"vehicletype", QString("Bus")},
        {"YrReg", QString("2015")},
        {"vehiclecolor", QString("WHITE")},
        {"TestedBy", QString("SURESH")},
        {"Testdate", QString("2024-03-15")},
        {"Testtime", QString("10:20:30")},
        {"Validtill", QString("2025-03-14")}, // BSIII: 12 months
        {"Fee", 150.0},
        {"Oavg", QString("0.6")},
        {"Kavg", QString("0.01")},
        {"Result", QString("PASS")},
        {"RecCount", 6.0},
        {"PrePrintedNo", QString("-----")},
        {"Remarks", QString("-----")},
        {"EngType", QString("-")},
        {"SpecOT", QString("027")},
        {"SpecIr", QString("0541")},
        {"SpecMr", QString("5481")},
        {"RPMLIMITS", QString("300")},
        {"cancel", QString("0")},
        {"VHMODE", 1.0},
        {"BHAddress1", QString("L1")},
        {"BHAddress2", QString("L2")},
        {"BHAddress3", QString("L3")},
        {"OLIMIT", QString("65")},
        {"KLIMIT", QString("2.45")},
    };
    for (int i = 0; i < 10; ++i) {
        const QString n = QString::number(i + 1);
        want.emplace_back("O" + n, trials.Opacity[i]);
        want.emplace_back("K" + n, trials.KValue[i]);
        want.emplace_back("ir" + n, double(trials.IdleRpm[i]));
        want.emplace_back("mr" + n, double(trials.MaxRpm[i]));
        want.emplace_back("tm" + n, trials.FlushTime[i]);
        want.emplace_back("OT" + n, QString::number(int(trials.OilTemp[i])));
    }
    expectStoredColumns(rows[0], want);
    EXPECT_EQ(rows[0].text(96), QStringLiteral("2.45")); // certificates read the K limit back by position

    expectStoredColumns(station.main().first("SELECT * FROM feesummary"),
                        {{"dte", QString("2024-03-15")}, {"type", QString("1")}, {"Fee", 150.0}});
    expectStoredColumns(station.main().first("SELECT * FROM dailyfee"),
                        {{"dte", QString("2024-03-15")},
                         {"FeeTotal", 60.0}, // the bus fee of the fee table, not the category fee
                         {"Count2W", 0.0},
                         {"Count3W", 0.0},
                         {"Count4W", 0.0},
                         {"CountBus", 1.0}});
    expectStoredColumns(station.main().first("SELECT * FROM master WHERE Make = ?", {pending.make}),
                        {{"Model", pending.model}, {"Category", QString("Bus")}, {"DelCat", QString("CAR")}});

    const auto images = station.image().query(QStringLiteral("SELECT Jobno, Photo FROM image1"));
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].text(0), QStringLiteral("KA0042"));
    EXPECT_EQ(images[0].value(1).toByteArray(), photo);
    EXPECT_FALSE(photoFilesLeft());

    EXPECT_EQ(customerValue("testcount"), 42);
    EXPECT_EQ(customerValue("jobcount"), 18);
    EXPECT_EQ(customerValue("PREVIOUSJOB"), 0);
}

TEST_F(StoringStep, LaterTestOfTheDayAddsToTheDayAndKeepsOneMasterRow) {
    ASSERT_TRUE(store().ok);
    pending.serialNo = QStringLiteral("KA0043");
    pending.vehicleType = QStringLiteral("2Wheeler");
    pending.fee = 50;
    ASSERT_TRUE(store().ok);

    expectStoredColumns(station.main().first("SELECT * FROM feesummary"),
                        {{"type", QString("2")}, {"Fee", 200.0}});
    expectStoredColumns(station.main().first("SELECT * FROM dailyfee"),
                        {{"FeeTotal", 80.0}, {"Count2W", 1.0}, {"CountBus", 1.0}});
    EXPECT_EQ(station.main().first("SELECT count(*) FROM feesummary").value(0).toInt(), 1);
    EXPECT_EQ(station.main().first("SELECT count(*) FROM dailyfee").value(0).toInt(), 1);
    EXPECT_EQ(station.main().first("SELECT count(*) FROM master").value(0).toInt(), 1);
    EXPECT_EQ(customerValue("testcount"), 43);

    // A new day starts its own rows.
    clock.setNow(QDateTime(QDate(2024, 3, 16), QTime(9, 0)));
    pending.serialNo = QStringLiteral("KA0044");
    ASSERT_TRUE(store().ok);
    EXPECT_EQ(station.main().first("SELECT count(*) FROM feesummary").value(0).toInt(), 2);
    expectStoredColumns(station.main().first("SELECT * FROM dailyfee WHERE dte = '2024-03-16'"),
                        {{"FeeTotal", 20.0}, {"Count2W", 1.0}, {"CountBus", 0.0}});
}

TEST_F(StoringStep, OtherVehicleTypesLeaveTheDailyCountsAtZero) {
    pending.vehicleType = QStringLiteral("bus"); // the type names are matched exactly
    ASSERT_TRUE(store().ok);
    expectStoredColumns(
        station.main().first("SELECT * FROM dailyfee"),
        {{"FeeTotal", 0.0}, {"Count2W", 0.0}, {"Count3W", 0.0}, {"Count4W", 0.0}, {"CountBus", 0.0}});
}

TEST_F(StoringStep, FailAndDirectEntryRecordsCarryNoValidityAndNoNegativeCount) {
    struct Case {
        const char* name;
        TrialValues tv;
        const char* oavg;
        const char* kavg;
        const char* result;
    };
    TrialValues aborted = fourTrialPass(); // judged FAIL by the entry screen, averages as the meter sent them
    aborted.AvgOpacity = 999;
    aborted.AvgK = 999;
    aborted.Result = QStringLiteral("FAIL");
    TrialValues direct = fourTrialPass(); // direct entry: the values as reset on ENTER, no meter exchange
    direct.reset();
    TrialValues meterAborted = fourTrialPass();
    meterAborted.Result = QStringLiteral("ABORTED");
    const std::vector<Case> cases{{"aborted at the meter", aborted, "999", "999", "FAIL"},
                                  {"direct entry", direct, "0", "0", "-1"},
                                  {"verdict left at ABORTED", meterAborted, "-----", "-----", "ABORTED"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trials = c.tv;
        pending.serialNo = QStringLiteral("KA%1").arg(++n);
        ASSERT_TRUE(store().ok);
        const db::Row r =
            station.main().first("SELECT * FROM reading WHERE Serialno = ?", {pending.serialNo});
        EXPECT_EQ(r.text("Validtill"), QStringLiteral("*****"));
        EXPECT_EQ(r.text("Oavg"), QLatin1String(c.oavg));
        EXPECT_EQ(r.text("Kavg"), QLatin1String(c.kavg));
        EXPECT_EQ(r.text("Result"), QLatin1String(c.result));
        EXPECT_EQ(r.value("RecCount").toInt(), std::max<int>(c.tv.RecCount, 0));
    }
    const db::Row d = station.main().first("SELECT * FROM reading WHERE Serialno = 'KA2'");
    for (int i = 1; i <= 10; ++i)
        for (const char* p : {"O", "K", "ir", "mr", "tm"})
            EXPECT_EQ(d.value(p + QString::number(i)).toDouble(), 0);
}

TEST_F(StoringStep, RpmLimitOfTheRecordWhenTheMeterGaveNoVehicleClass) {
    const std::vector<std::pair<QString, QString>> cases{
        {"3Wheeler", "500"}, {"4Wheeler", "300"}, {"2wheeler", "500"}};
    int n = 0;
    for (const auto& [type, limit] : cases) {
        pending.vehicleType = type;
        pending.serialNo = QString::number(++n);
        ASSERT_TRUE(store().ok);
        EXPECT_EQ(station.main()
                      .first("SELECT RPMLIMITS FROM reading WHERE Serialno = ?", {pending.serialNo})
                      .text(0),
                  limit)
            << type.toStdString();
    }
    trials.RpmTolerance = 300; // an answered vehicle class wins over the type
    pending.vehicleType = QStringLiteral("2Wheeler");
    pending.serialNo = QStringLiteral("X");
    ASSERT_TRUE(store().ok);
    EXPECT_EQ(station.main().first("SELECT RPMLIMITS FROM reading WHERE Serialno = 'X'").text(0), "300");
}

TEST_F(StoringStep, ValidityUsesTheMonthsOfTheBharatStage) {
    bsFlag = BsFlag::BsIVAndAbove; // 6 months
    clock.setNow(QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    ASSERT_TRUE(store().ok);
    EXPECT_EQ(station.main().first("SELECT Validtill FROM reading").text(0), QStringLiteral("2024-08-31"));
}

TEST(ValidityDate, RunsOverTheCalendar) {
    struct Case {
        QDate today;
        int months;
        QDate want;
    };
    const std::vector<Case> cases{
        {{2024, 3, 15}, 12, {2025, 3, 14}},
        {{2024, 3, 1}, 6, {2024, 8, 31}},  // day 0: last day of the month before
        {{2024, 1, 31}, 1, {2024, 3, 1}},  // 30 February runs into March
        {{2024, 1, 1}, 0, {2023, 12, 31}}, // day 0 of January
        {{2023, 11, 30}, 3, {2024, 2, 29}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidityDate(c.today, c.months), c.want) << c.today.toString(Qt::ISODate).toStdString();
}

class DelhiStoring : public StoringFixture {
protected:
    DelhiStoring() {
        profile.StateCode = QStringLiteral("DL");
        profile.SerialPrefix = QStringLiteral("DL1");
        station.setCustomer(QStringLiteral("StateCode"), QStringLiteral("DL"));
    }
    void storeNonPassRows(int n) {
        for (int i = 0; i < n; ++i)
            station.insertReading(
                {{QStringLiteral("Result"), i % 2 ? QStringLiteral("FAIL") : QStringLiteral("ABORTED")}});
        station.insertReading({{QStringLiteral("Result"), QStringLiteral("PASS")}});
    }
};

TEST_F(DelhiStoring, RejectionsAreNumberedInTheirOwnSeriesAndMoveNoCounter) {
    // Two non-pass rows stored: the next rejection is the third. Four more: with the one just stored that
    // makes seven before the next, which is the eighth.
    for (const auto& [more, serial] :
         std::vector<std::pair<int, QString>>{{2, "RDL10003"}, {4, "RDL10008"}}) {
        storeNonPassRows(more);
        trials.Result = QStringLiteral("FAIL");
        pending.serialNo = QStringLiteral("DL10042");
        writePhoto(serial.toLatin1());
        const StoreOutcome out = store();
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.serialNo, serial);
        EXPECT_EQ(pending.serialNo, serial); // the photo, test-over screen and viewer use it from here on
        EXPECT_EQ(station.main()
                      .first("SELECT count(*) FROM reading WHERE Serialno = ?", {serial})
                      .value(0)
                      .toInt(),
                  1);
        // The photo is stored under the rejection's own number, the one its certificate looks up.
        const db::Row photo = station.image().first("SELECT Jobno, Photo FROM image1 ORDER BY rowid DESC");
        EXPECT_EQ(photo.text(0), serial);
        EXPECT_EQ(photo.value(1).toByteArray(), serial.toLatin1());
        EXPECT_EQ(customerValue("testcount"), 41);
        EXPECT_EQ(customerValue("jobcount"), 17);
    }
}

// Clean-up moves old tests to the archive, so fewer rejections are left to count: the series goes on from
// its highest number instead of giving one again (the second would be refused as stored already).
TEST_F(DelhiStoring, RejectionsMovedAwayDoNotBringTheirNumbersBack) {
    const auto storeRejection = [this] {
        trials.Result = QStringLiteral("FAIL");
        pending.serialNo = QStringLiteral("DL10042");
        writePhoto("x");
        const StoreOutcome out = store();
        EXPECT_TRUE(out.ok) << out.error.toStdString();
        return out.serialNo;
    };
    EXPECT_EQ(storeRejection(), QStringLiteral("RDL10001"));
    EXPECT_EQ(storeRejection(), QStringLiteral("RDL10002"));
    EXPECT_EQ(storeRejection(), QStringLiteral("RDL10003"));
    station.main().exec("DELETE FROM reading WHERE Serialno IN ('RDL10001', 'RDL10002')"); // archived
    EXPECT_EQ(storeRejection(), QStringLiteral("RDL10004"));
    EXPECT_EQ(storeRejection(), QStringLiteral("RDL10005"));
    // A station whose count is ahead of the series (rejections from before it numbered them) keeps counting.
    storeNonPassRows(4);
    EXPECT_EQ(storeRejection(), QStringLiteral("RDL10008"));
}

TEST_F(DelhiStoring, PassCountsTheTestOnlyAndSkipsTheDailyTypeCounts) {
    pending.serialNo = QStringLiteral("DL10042");
    ASSERT_TRUE(store().ok);
    EXPECT_EQ(station.main().first("SELECT Serialno FROM reading").text(0), QStringLiteral("DL10042"));
    EXPECT_EQ(customerValue("testcount"), 42);
    EXPECT_EQ(customerValue("jobcount"), 17);
    expectStoredColumns(station.main().first("SELECT * FROM dailyfee"),
                        {{"FeeTotal", 0.0}, {"CountBus", 0.0}});
    expectStoredColumns(station.main().first("SELECT * FROM master"),
                        {{"Category", QString(" ")}, {"DelCat", QString("Bus")}});
}

TEST_F(StoringStep, TamilNaduSetsThePreviousJobFlag) {
    profile.StateCode = QStringLiteral("TN");
    station.setCustomer(QStringLiteral("PREVIOUSJOB"), 0);
    ASSERT_TRUE(store().ok);
    EXPECT_EQ(customerValue("PREVIOUSJOB"), 1);
}

// A failure anywhere in the step, in either database, must leave the station exactly as it was.
TEST_F(StoringStep, FailureInTheMiddleStoresNothingAndKeepsThePhoto) {
    struct Case {
        const char* name;
        QString trigger;
    };
    const std::vector<Case> cases{
        {"record", "CREATE TEMP TRIGGER fail BEFORE INSERT ON main.reading BEGIN SELECT RAISE(ABORT, 'disk "
                   "full'); END"},
        {"photo",
         "CREATE TEMP TRIGGER fail BEFORE INSERT ON img.image1 BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
        {"counters", "CREATE TEMP TRIGGER fail BEFORE UPDATE ON main.customer BEGIN SELECT RAISE(ABORT, "
                     "'disk full'); END"},
    };
    const QByteArray photo(5000, 'p');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePhoto(photo);
        const QStringList before = snapshot();
        const PendingTest kept = pending;
        // The trigger names the attached image database, so attach it as the step does.
        station.main().attach(station.folder().imageDb(), QLatin1String(kImageSchema),
                              station.settings().databasePassword);
        station.main().exec(c.trigger);

        const StoreOutcome out = store();
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.error.contains(QLatin1String("disk full"))) << out.error.toStdString();
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(pending.serialNo, kept.serialNo);
        EXPECT_TRUE(photoFilesLeft());

        station.main().exec(QStringLiteral("DROP TRIGGER temp.fail"));
        station.main().detach(QLatin1String(kImageSchema));
    }
    // Once the fault is gone the same test stores, with its photo.
    const StoreOutcome out = store();
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(station.image().first("SELECT Photo FROM image1").value(0).toByteArray(), photo);
    EXPECT_EQ(customerValue("testcount"), 42);
}

// A serial number already in reading (counters set back, another program's rows): the test would share the
// earlier one's certificate and photo, so nothing of it is written.
TEST_F(StoringStep, ASerialNumberThatIsAlreadyStoredIsRefused) {
    station.insertReading({{QStringLiteral("Serialno"), QStringLiteral("KA0042")}});
    writePhoto("second vehicle");
    const QStringList before = snapshot();
    const StoreOutcome out = store();
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error,
              QStringLiteral("The serial number KA0042 is already stored for another test: this test "
                             "was not stored."));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(photoFilesLeft());
    EXPECT_EQ(pending.serialNo, QStringLiteral("KA0042"));

    // A Delhi rejection is checked under the number it is stored with.
    profile.StateCode = QStringLiteral("DL");
    station.insertReading({{QStringLiteral("Serialno"), QStringLiteral("RKA0001")}, {"Result", "PASS"}});
    trials.Result = QStringLiteral("FAIL");
    pending.serialNo = QStringLiteral("KA0043");
    const StoreOutcome delhi = store();
    EXPECT_FALSE(delhi.ok);
    EXPECT_TRUE(delhi.error.contains(QLatin1String("RKA0001"))) << delhi.error.toStdString();
}

TEST_F(StoringStep, MissingImageTableStoresNothing) {
    const QStringList before = snapshot();
    station.image().exec("DROP TABLE image1"); // the image table the step needs is gone
    writePhoto("x");
    const StoreOutcome out = store();
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.error.isEmpty());
    EXPECT_EQ(snapshot(), before);
}

// On an upgraded station the later columns sit where the upgrade appended them: the step goes by name.
TEST_F(StoringStep, StoresByNameWhateverTheColumnOrder) {
    db::Connection& db = station.main();
    QStringList cols = db.columns(QStringLiteral("reading"));
    std::reverse(cols.begin(), cols.end());
    QStringList defs;
    for (const QString& c : cols)
        defs << db::quoteIdent(c);
    db.exec("DROP TABLE reading");
    db.exec(QStringLiteral("CREATE TABLE reading (%1)").arg(defs.join(u',')));

    ASSERT_TRUE(store().ok);
    const db::Row r = db.first("SELECT * FROM reading");
    EXPECT_EQ(r.text("Serialno"), QStringLiteral("KA0042"));
    EXPECT_EQ(r.text("KLIMIT"), QStringLiteral("2.45"));
    EXPECT_EQ(r.text("OT1"), QStringLiteral("67"));
    EXPECT_EQ(r.text("Validtill"), QStringLiteral("2025-03-14"));
}

} // namespace
} // namespace fx::test
