// The storing step against a real encrypted station: the record, fee totals, master, photo and counters.
#include "ColumnCheck.h"
#include "StoringFixture.h"

#include "testing/TestStore.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

using StoringStep = StoringFixture;

// Runs one passing bus test through the step and then reads back every table it should have
// touched, so a change to any single write shows up here first.
TEST_F(StoringStep, FirstTestOfTheDayWritesRecordFeesMasterPhotoAndCounters) {
    // Long enough to be a plausible photo; it is compared byte for byte with the stored blob
    // further down.
    const QByteArray photo(30000, 'j');
    writePhoto(photo);

    const StoreOutcome out = store();
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.serialNo, QStringLiteral("KA0042"));
    EXPECT_EQ(out.result, QStringLiteral("PASS"));

    const auto rows = station.main().query(QStringLiteral("SELECT * FROM reading"));
    ASSERT_EQ(rows.size(), 1);
    // Text and number expectations differ on purpose: figures such as Fee are given as doubles,
    // while limits such as OLIMIT are given as text. The make holds an apostrophe and the model
    // double quotes, so a statement that pasted values in unescaped would break.
    std::vector<std::pair<QString, Expected>> want{
        {u"Jobno"_s, u"18"_s},
        {u"Serialno"_s, u"KA0042"_s},
        {u"Customername"_s, u"RAVI KUMAR"_s},
        {u"VehicleNo"_s, u"KA05MN1234"_s},
        {u"EngNo"_s, u"E123"_s},
        {u"Chassisno"_s, u"C456"_s},
        {u"kmscovered"_s, 45000.0},
        {u"make"_s, u"TATA'S"_s},
        {u"model"_s, u"STAR \"BUS\""_s},
        {u"vehicletype"_s, u"Bus"_s},
        {u"YrReg"_s, u"2015"_s},
        {u"vehiclecolor"_s, u"WHITE"_s},
        {u"TestedBy"_s, u"SURESH"_s},
        {u"Testdate"_s, u"2024-03-15"_s},
        {u"Testtime"_s, u"10:20:30"_s},
        {u"Validtill"_s, u"2025-03-14"_s}, // BSIII: 12 months
        {u"Fee"_s, 150.0},
        {u"Oavg"_s, u"0.6"_s},
        {u"Kavg"_s, u"0.01"_s},
        {u"Result"_s, u"PASS"_s},
        {u"RecCount"_s, 6.0},
        {u"PrePrintedNo"_s, u"-----"_s},
        {u"Remarks"_s, u"-----"_s},
        {u"EngType"_s, u"-"_s},
        {u"SpecOT"_s, u"027"_s},
        {u"SpecIr"_s, u"0541"_s},
        {u"SpecMr"_s, u"5481"_s},
        {u"RPMLIMITS"_s, u"300"_s},
        {u"cancel"_s, u"0"_s},
        {u"VHMODE"_s, 1.0},
        {u"BHAddress1"_s, u"L1"_s},
        {u"BHAddress2"_s, u"L2"_s},
        {u"BHAddress3"_s, u"L3"_s},
        {u"OLIMIT"_s, u"65"_s},
        {u"KLIMIT"_s, u"2.45"_s},
    };
    // All ten slots are checked although the block has four trials, so the unused ones must be
    // stored just as the trial values hold them. Array index 0 goes to column 1: Opacity[0] is O1,
    // Opacity[9] is O10.
    for (int i = 0; i < 10; ++i) {
        const QString n = QString::number(i + 1);
        want.emplace_back(u"O"_s + n, trials.Opacity[i]);
        want.emplace_back(u"K"_s + n, trials.KValue[i]);
        want.emplace_back(u"ir"_s + n, double(trials.IdleRpm[i]));
        want.emplace_back(u"mr"_s + n, double(trials.MaxRpm[i]));
        want.emplace_back(u"tm"_s + n, trials.FlushTime[i]);
        // Oil temperature is expected as whole-number text with the fraction cut off, unlike the
        // other trial columns, which are compared as doubles.
        want.emplace_back(u"OT"_s + n, QString::number(int(trials.OilTemp[i])));
    }
    expectStoredColumns(rows[0], want);
    // Positions count from 0, so this is the 97th column of SELECT *. Inserting a column ahead of
    // KLIMIT in the table would move it.
    EXPECT_EQ(rows[0].text(96), QStringLiteral("2.45")); // certificates read the K limit back by position

    // The type column holds the number of tests of the day as text, and Fee sums the fee charged
    // for each: one test at 150 here.
    expectStoredColumns(station.main().first(u"SELECT * FROM feesummary"_s),
                        {{u"dte"_s, u"2024-03-15"_s}, {u"type"_s, u"1"_s}, {u"Fee"_s, 150.0}});
    expectStoredColumns(station.main().first(u"SELECT * FROM dailyfee"_s),
                        {{u"dte"_s, u"2024-03-15"_s},
                         {u"FeeTotal"_s, 60.0}, // the bus fee of the fee table, not the category fee
                         {u"Count2W"_s, 0.0},
                         {u"Count3W"_s, 0.0},
                         {u"Count4W"_s, 0.0},
                         {u"CountBus"_s, 1.0}});
    // The make is passed as a bound value, so its apostrophe needs no escaping in the query.
    expectStoredColumns(station.main().first(u"SELECT * FROM master WHERE Make = ?"_s, {pending.make}),
                        {{u"Model"_s, pending.model}, {u"Category"_s, u"Bus"_s}, {u"DelCat"_s, u"CAR"_s}});

    // Despite its name, the Jobno column of image1 holds the serial number; the job number 18
    // appears in reading only.
    const auto images = station.image().query(QStringLiteral("SELECT Jobno, Photo FROM image1"));
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].text(0), QStringLiteral("KA0042"));
    EXPECT_EQ(images[0].value(1).toByteArray(), photo);
    // Once the photo is in the database its file must be gone, so the next test cannot pick up
    // this vehicle's picture.
    EXPECT_FALSE(photoFilesLeft());

    // The stored test moves both counters on by one, from 41 to 42 and from 17 to 18. The Delhi
    // tests below start from the same values and show when they stay put.
    EXPECT_EQ(customerValue(u"testcount"_s), 42);
    EXPECT_EQ(customerValue(u"jobcount"_s), 18);
    EXPECT_EQ(customerValue(u"PREVIOUSJOB"_s), 0);
}

// Stores three tests, two on one day and one on the next, to show that the daily rows are updated
// in place and that the date decides which row is used.
TEST_F(StoringStep, LaterTestOfTheDayAddsToTheDayAndKeepsOneMasterRow) {
    ASSERT_TRUE(store().ok);
    // A new serial number is needed before each further store, since a number already in reading
    // is refused.
    pending.serialNo = QStringLiteral("KA0043");
    pending.vehicleType = QStringLiteral("2Wheeler");
    pending.fee = 50;
    ASSERT_TRUE(store().ok);

    // The charged fees add up, 150 + 50 = 200, in the one row of the day.
    expectStoredColumns(station.main().first(u"SELECT * FROM feesummary"_s),
                        {{u"type"_s, u"2"_s}, {u"Fee"_s, 200.0}});
    // The fee table has its own amounts: 60 for the bus and 20 for the two-wheeler make 80,
    // whatever pending.fee says.
    expectStoredColumns(station.main().first(u"SELECT * FROM dailyfee"_s),
                        {{u"FeeTotal"_s, 80.0}, {u"Count2W"_s, 1.0}, {u"CountBus"_s, 1.0}});
    EXPECT_EQ(station.main().first(u"SELECT count(*) FROM feesummary"_s).value(0).toInt(), 1);
    EXPECT_EQ(station.main().first(u"SELECT count(*) FROM dailyfee"_s).value(0).toInt(), 1);
    // Both tests have the same make and model, so the second must find the master row of the first
    // instead of adding another.
    EXPECT_EQ(station.main().first(u"SELECT count(*) FROM master"_s).value(0).toInt(), 1);
    EXPECT_EQ(customerValue(u"testcount"_s), 43);

    // A new day starts its own rows.
    clock.setNow(QDateTime(QDate(2024, 3, 16), QTime(9, 0)));
    // The vehicle is still the two-wheeler, so the new day's row must show its 20 alone, with no
    // bus carried over from the day before.
    pending.serialNo = QStringLiteral("KA0044");
    ASSERT_TRUE(store().ok);
    EXPECT_EQ(station.main().first(u"SELECT count(*) FROM feesummary"_s).value(0).toInt(), 2);
    expectStoredColumns(station.main().first(u"SELECT * FROM dailyfee WHERE dte = '2024-03-16'"_s),
                        {{u"FeeTotal"_s, 20.0}, {u"Count2W"_s, 1.0}, {u"CountBus"_s, 0.0}});
}

// An unknown type still gets its row for the day, but with no fee and no count in it.
TEST_F(StoringStep, OtherVehicleTypesLeaveTheDailyCountsAtZero) {
    pending.vehicleType = QStringLiteral("bus"); // the type names are matched exactly
    ASSERT_TRUE(store().ok);
    expectStoredColumns(station.main().first(u"SELECT * FROM dailyfee"_s), {{u"FeeTotal"_s, 0.0},
                                                                            {u"Count2W"_s, 0.0},
                                                                            {u"Count3W"_s, 0.0},
                                                                            {u"Count4W"_s, 0.0},
                                                                            {u"CountBus"_s, 0.0}});
}

// Covers three ways a test can end without a pass. Each must store the asterisks in place of a
// validity date, while the averages depend on the verdict.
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
    // After reset() the verdict reads -1 and the averages 0, which the record must carry as they
    // are.
    TrialValues direct = fourTrialPass(); // direct entry: the values as reset on ENTER, no meter exchange
    direct.reset();
    // Only the verdict changes here and the averages stay those of a pass, so the dashes expected
    // below come from the word ABORTED alone.
    TrialValues meterAborted = fourTrialPass();
    meterAborted.Result = QStringLiteral("ABORTED");
    const std::vector<Case> cases{{"aborted at the meter", aborted, "999", "999", "FAIL"},
                                  {"direct entry", direct, "0", "0", "-1"},
                                  {"verdict left at ABORTED", meterAborted, "-----", "-----", "ABORTED"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trials = c.tv;
        // Gives KA1, KA2 and KA3 in the order of the cases; the query after the loop relies on KA2
        // being the direct entry.
        pending.serialNo = QStringLiteral("KA%1").arg(++n);
        ASSERT_TRUE(store().ok);
        const db::Row r =
            station.main().first(u"SELECT * FROM reading WHERE Serialno = ?"_s, {pending.serialNo});
        EXPECT_EQ(r.text(u"Validtill"_s), QStringLiteral("*****"));
        EXPECT_EQ(r.text(u"Oavg"_s), QLatin1String(c.oavg));
        EXPECT_EQ(r.text(u"Kavg"_s), QLatin1String(c.kavg));
        EXPECT_EQ(r.text(u"Result"_s), QLatin1String(c.result));
        // A negative count in the trial values is stored as 0; a count of 0 or more is stored
        // unchanged.
        EXPECT_EQ(r.value(u"RecCount"_s).toInt(), std::max<int>(c.tv.RecCount, 0));
    }
    // The direct entry had no trials, so all fifty numbered columns, five kinds times ten, must
    // read 0.
    const db::Row d = station.main().first(u"SELECT * FROM reading WHERE Serialno = 'KA2'"_s);
    for (int i = 1; i <= 10; ++i)
        for (const char* p : {"O", "K", "ir", "mr", "tm"})
            EXPECT_EQ(d.value(QLatin1String(p) + QString::number(i)).toDouble(), 0);
}

// Without a class from the meter the limit follows the vehicle type. The lower-case 2wheeler gets
// 500 here, although the daily counts accept exact spelling only.
TEST_F(StoringStep, RpmLimitOfTheRecordWhenTheMeterGaveNoVehicleClass) {
    const std::vector<std::pair<QString, QString>> cases{
        {u"3Wheeler"_s, u"500"_s}, {u"4Wheeler"_s, u"300"_s}, {u"2wheeler"_s, u"500"_s}};
    int n = 0;
    for (const auto& [type, limit] : cases) {
        pending.vehicleType = type;
        // Plain numbers 1 to 3 serve as serial numbers; they only have to differ, so that each row
        // can be stored and found again.
        pending.serialNo = QString::number(++n);
        ASSERT_TRUE(store().ok);
        EXPECT_EQ(station.main()
                      .first(u"SELECT RPMLIMITS FROM reading WHERE Serialno = ?"_s, {pending.serialNo})
                      .text(0),
                  limit)
            << type.toStdString();
    }
    trials.RpmTolerance = 300; // an answered vehicle class wins over the type
    // A two-wheeler got 500 in the loop above, so a stored 300 shows that RpmTolerance was used.
    pending.vehicleType = QStringLiteral("2Wheeler");
    pending.serialNo = QStringLiteral("X");
    ASSERT_TRUE(store().ok);
    EXPECT_EQ(station.main().first(u"SELECT RPMLIMITS FROM reading WHERE Serialno = 'X'"_s).text(0),
              u"300"_s);
}

// Six months from 1 March is 1 September, and the certificate ends the day before: 31 August. The
// first test of this file covers the 12 months of the other stage.
TEST_F(StoringStep, ValidityUsesTheMonthsOfTheBharatStage) {
    bsFlag = BsFlag::BsIVAndAbove; // 6 months
    clock.setNow(QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    ASSERT_TRUE(store().ok);
    EXPECT_EQ(station.main().first(u"SELECT Validtill FROM reading"_s).text(0), QStringLiteral("2024-08-31"));
}

// Needs no station, as the function works on the date and the months alone.
TEST(ValidityDate, RunsOverTheCalendar) {
    struct Case {
        QDate today;
        int months;
        QDate want;
    };
    // The day is lowered by one, the months are added, and a day that does not exist runs on into
    // the neighbouring month. So 31 January plus 1 month becomes 30 February, and with 29 days in
    // February 2024 that is 1 March. 30 November plus 3 months gives 29 February, which exists in
    // 2024 and stays.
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

// The common setup turned into a Delhi station. The state is set both in the profile, which the
// store context carries, and in the customer row of the database, so the two agree.
class DelhiStoring : public StoringFixture {
protected:
    DelhiStoring() {
        profile.StateCode = QStringLiteral("DL");
        profile.SerialPrefix = QStringLiteral("DL1");
        station.setCustomer(QStringLiteral("StateCode"), QStringLiteral("DL"));
    }
    // Writes rows straight into reading, bypassing the step: n rejections alternating ABORTED and
    // FAIL, then one PASS. The PASS row is there to show that passes do not count towards the
    // rejection number.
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
         std::vector<std::pair<int, QString>>{{2, u"RDL10003"_s}, {4, u"RDL10008"_s}}) {
        // The rows add up over the two rounds, so the second round depends on what the first one
        // left behind.
        storeNonPassRows(more);
        trials.Result = QStringLiteral("FAIL");
        // The regular number is set anew each round because the step overwrites it. The rejection
        // number is R, the prefix DL1 and four digits, hence RDL10003 for the third.
        pending.serialNo = QStringLiteral("DL10042");
        // The photo's content is its expected serial number, so a picture filed under the wrong
        // test would be noticed.
        writePhoto(serial.toLatin1());
        const StoreOutcome out = store();
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.serialNo, serial);
        EXPECT_EQ(pending.serialNo, serial); // the photo, test-over screen and viewer use it from here on
        EXPECT_EQ(station.main()
                      .first(u"SELECT count(*) FROM reading WHERE Serialno = ?"_s, {serial})
                      .value(0)
                      .toInt(),
                  1);
        // The photo is stored under the rejection's own number, the one its certificate looks up.
        const db::Row photo = station.image().first(u"SELECT Jobno, Photo FROM image1 ORDER BY rowid DESC"_s);
        // The query takes the newest image row, since the second round finds the first round's
        // photo there too.
        EXPECT_EQ(photo.text(0), serial);
        EXPECT_EQ(photo.value(1).toByteArray(), serial.toLatin1());
        // Both counters keep their starting values, so the regular number DL10042 stays free for
        // the next pass.
        EXPECT_EQ(customerValue(u"testcount"_s), 41);
        EXPECT_EQ(customerValue(u"jobcount"_s), 17);
    }
}

// Clean-up moves old tests to the archive, so fewer rejections are left to count: the series goes on from
// its highest number instead of giving one again (the second would be refused as stored already).
TEST_F(DelhiStoring, RejectionsMovedAwayDoNotBringTheirNumbersBack) {
    // Stores one rejection and returns the number it got. The check inside is EXPECT because
    // ASSERT returns without a value and cannot be used in a lambda that returns one.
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
    // Leaves a single rejection, RDL10003. Counting rows would now give RDL10002 and later
    // RDL10003 again; going on from the highest number gives RDL10004.
    station.main().exec(u"DELETE FROM reading WHERE Serialno IN ('RDL10001', 'RDL10002')"_s); // archived
    EXPECT_EQ(storeRejection(), QStringLiteral("RDL10004"));
    EXPECT_EQ(storeRejection(), QStringLiteral("RDL10005"));
    // A station whose count is ahead of the series (rejections from before it numbered them) keeps counting.
    storeNonPassRows(4);
    // The larger of the two wins: three rejections of the series plus four inserted rows make
    // seven, so the count gives 8, while the highest number alone would give 6.
    EXPECT_EQ(storeRejection(), QStringLiteral("RDL10008"));
}

// A pass keeps its regular number and moves testcount, but not jobcount. The dailyfee row is still
// created, with zeros in it.
TEST_F(DelhiStoring, PassCountsTheTestOnlyAndSkipsTheDailyTypeCounts) {
    pending.serialNo = QStringLiteral("DL10042");
    ASSERT_TRUE(store().ok);
    EXPECT_EQ(station.main().first(u"SELECT Serialno FROM reading"_s).text(0), QStringLiteral("DL10042"));
    EXPECT_EQ(customerValue(u"testcount"_s), 42);
    EXPECT_EQ(customerValue(u"jobcount"_s), 17);
    expectStoredColumns(station.main().first(u"SELECT * FROM dailyfee"_s),
                        {{u"FeeTotal"_s, 0.0}, {u"CountBus"_s, 0.0}});
    // The vehicle type goes to DelCat and Category holds a single blank, whereas the station of
    // the first test has Bus in Category and CAR in DelCat.
    expectStoredColumns(station.main().first(u"SELECT * FROM master"_s),
                        {{u"Category"_s, u" "_s}, {u"DelCat"_s, u"Bus"_s}});
}

// The flag is set to 0 beforehand, so the 1 can only come from the step.
TEST_F(StoringStep, TamilNaduSetsThePreviousJobFlag) {
    profile.StateCode = QStringLiteral("TN");
    station.setCustomer(QStringLiteral("PREVIOUSJOB"), 0);
    ASSERT_TRUE(store().ok);
    EXPECT_EQ(customerValue(u"PREVIOUSJOB"_s), 1);
}

// A failure anywhere in the step, in either database, must leave the station exactly as it was.
TEST_F(StoringStep, FailureInTheMiddleStoresNothingAndKeepsThePhoto) {
    struct Case {
        const char* name;
        QString trigger;
    };
    // Each trigger makes one write fail with a known message: the insert into reading, the insert
    // into image1 or the update of customer. Being temporary, they belong to this connection and
    // leave the database files unchanged.
    const std::vector<Case> cases{
        {"record", u"CREATE TEMP TRIGGER fail BEFORE INSERT ON main.reading BEGIN SELECT RAISE(ABORT, 'disk "
                   "full'); END"_s},
        {"photo",
         u"CREATE TEMP TRIGGER fail BEFORE INSERT ON img.image1 BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s},
        {"counters", u"CREATE TEMP TRIGGER fail BEFORE UPDATE ON main.customer BEGIN SELECT RAISE(ABORT, "
                     "'disk full'); END"_s},
    };
    const QByteArray photo(5000, 'p');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePhoto(photo);
        // Taken before the trigger exists, so the comparison below covers nothing but what the
        // step itself did to the rows.
        const QStringList before = snapshot();
        // The step may write a new serial number into pending, as it does for Delhi rejections, so
        // a failed store has to be compared with a copy.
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

        // Every round creates a trigger of the same name and attaches the image database again, so
        // both must be gone before the next. The trigger goes first because it may refer to a
        // table of the attached database.
        station.main().exec(QStringLiteral("DROP TRIGGER temp.fail"));
        station.main().detach(QLatin1String(kImageSchema));
    }
    // Once the fault is gone the same test stores, with its photo.
    const StoreOutcome out = store();
    // The same serial number is accepted after three failures, and testcount reaches 42 rather
    // than 45: no failed attempt left a row or moved a counter.
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(station.image().first(u"SELECT Photo FROM image1"_s).value(0).toByteArray(), photo);
    EXPECT_EQ(customerValue(u"testcount"_s), 42);
}

// A serial number already in reading (counters set back, another program's rows): the test would share the
// earlier one's certificate and photo, so nothing of it is written.
TEST_F(StoringStep, ASerialNumberThatIsAlreadyStoredIsRefused) {
    // Puts another test under the very number that pending carries.
    station.insertReading({{QStringLiteral("Serialno"), QStringLiteral("KA0042")}});
    writePhoto("second vehicle");
    const QStringList before = snapshot();
    const StoreOutcome out = store();
    EXPECT_FALSE(out.ok);
    // The whole message is compared, so a change of its wording has to be made here too.
    EXPECT_EQ(out.error,
              QStringLiteral("The serial number KA0042 is already stored for another test: this test "
                             "was not stored."));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(photoFilesLeft());
    EXPECT_EQ(pending.serialNo, QStringLiteral("KA0042"));

    // A Delhi rejection is checked under the number it is stored with.
    profile.StateCode = QStringLiteral("DL");
    // Stored as PASS, this row is not counted as a rejection, so the next rejection is still given
    // RKA0001 and meets it.
    station.insertReading(
        {{QStringLiteral("Serialno"), QStringLiteral("RKA0001")}, {u"Result"_s, u"PASS"_s}});
    trials.Result = QStringLiteral("FAIL");
    // KA0043 is free, so the refusal can only concern the rejection number that replaces it.
    pending.serialNo = QStringLiteral("KA0043");
    const StoreOutcome delhi = store();
    EXPECT_FALSE(delhi.ok);
    EXPECT_TRUE(delhi.error.contains(QLatin1String("RKA0001"))) << delhi.error.toStdString();
}

TEST_F(StoringStep, MissingImageTableStoresNothing) {
    // Taken before the table is dropped and still equal afterwards: a snapshot holds rows, and
    // image1 has none yet.
    const QStringList before = snapshot();
    station.image().exec(u"DROP TABLE image1"_s); // the image table the step needs is gone
    writePhoto("x");
    const StoreOutcome out = store();
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.error.isEmpty());
    EXPECT_EQ(snapshot(), before);
}

// On an upgraded station the later columns sit where the upgrade appended them: the step goes by name.
TEST_F(StoringStep, StoresByNameWhateverTheColumnOrder) {
    // The variable may share its name with the namespace: before :: only namespaces and types are
    // looked up, so db::quoteIdent and db::Row still work.
    db::Connection& db = station.main();
    // The columns are read from the live table and turned round, so the test follows the schema
    // without a list of its own. The new table has bare column names, with no types or
    // constraints.
    QStringList cols = db.columns(QStringLiteral("reading"));
    std::reverse(cols.begin(), cols.end());
    QStringList defs;
    for (const QString& c : cols)
        defs << db::quoteIdent(c);
    db.exec(u"DROP TABLE reading"_s);
    db.exec(QStringLiteral("CREATE TABLE reading (%1)").arg(defs.join(u',')));

    ASSERT_TRUE(store().ok);
    // Read back by name as well. With the order reversed, an insert that relied on positions would
    // put these values into other columns.
    const db::Row r = db.first(u"SELECT * FROM reading"_s);
    EXPECT_EQ(r.text(u"Serialno"_s), QStringLiteral("KA0042"));
    EXPECT_EQ(r.text(u"KLIMIT"_s), QStringLiteral("2.45"));
    EXPECT_EQ(r.text(u"OT1"_s), QStringLiteral("67"));
    EXPECT_EQ(r.text(u"Validtill"_s), QStringLiteral("2025-03-14"));
}

} // namespace
} // namespace fx::test
