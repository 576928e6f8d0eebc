// The serial and job numbers the entry screen shows, from the stored format and counters.
#include "TempStation.h"

#include "platform/clock/Clock.h"
#include "store/SerialFormat.h"
#include "store/StationProfile.h"
#include "testing/TestNumbering.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// GoogleTest builds a new fixture for each test, so format rows and counters do not carry over
// from one test to another.
class Numbering : public ::testing::Test {
protected:
    // The values are QVariants because a flag is stored either as the number 1 or 0 or as the text
    // "-". The old row is deleted first, so the table holds one format at a time.
    void setFormat(const QVariant& s, const QVariant& c, const QVariant& y, const QVariant& digits) {
        station.main().exec(u"DELETE FROM serialno"_s);
        station.main().exec(
            u"INSERT INTO serialno (ScodeFlag, CcodeFlag, YearFlag, Digits) VALUES (?, ?, ?, ?)"_s,
            {s, c, y, digits});
    }
    // Reads everything from the database again, so a changed format or customer row counts at the
    // next call. The order matters: LoadSerialFormat completes the profile that LoadStationProfile
    // filled, and NumberTest puts the count behind the resulting prefix.
    TestNumbers load() {
        StationProfile profile;
        LoadStationProfile(station.main(), profile);
        LoadSerialFormat(station.main(), profile, clock);
        return NumberTest(station.main(), profile);
    }
    TempStation station;
    // The 2018 in the expected serials comes from this fixed date, not from the day the tests run.
    VirtualClock clock{QDateTime(QDate(2018, 6, 1), QTime(9, 0))};
};

// The numbers shown are one past the stored counters: testcount 7 gives 8 and jobcount 0 gives 1.
// Loading does not advance the counters, so all four formats below end in 8.
TEST_F(Numbering, FlagStationComposesStateCodeYearAndPaddedCount) {
    station.setCustomer(
        {{u"StateCode"_s, u"KL"_s}, {u"CentreCode"_s, u"123"_s}, {u"testcount"_s, 7}, {u"jobcount"_s, 0}});
    // State code, year and four digits: "KL" + "2018" + "0008".
    setFormat(1, 0, 1, 4);
    const TestNumbers n = load();
    EXPECT_EQ(n.serialNo, QStringLiteral("KL20180008"));
    EXPECT_EQ(n.jobNo, QStringLiteral("1"));
    EXPECT_TRUE(n.jobVisible);

    // State code, centre code and two digits: "KL" + "123" + "08".
    setFormat(1, 1, 0, 2);
    EXPECT_EQ(load().serialNo, QStringLiteral("KL12308"));
    // Without the state code the prefix starts from the stored pre-text, "-" on an upgraded station.
    station.setCustomer(u"serialno"_s, QStringLiteral("-"));
    setFormat(0, 1, 1, 4);
    EXPECT_EQ(load().serialNo, QStringLiteral("-12320180008"));
    setFormat(0, 0, 0, 3);
    EXPECT_EQ(load().serialNo, QStringLiteral("-008"));
}

TEST_F(Numbering, ACounterThatCannotBeReadIsAnErrorNotANumber) {
    station.setCustomer({{u"StateCode"_s, u"KL"_s}, {u"testcount"_s, 7}, {u"jobcount"_s, 3}});
    setFormat(1, 0, 0, 4);
    // The profile is loaded once, while the counters are still good, so the errors below can come
    // from NumberTest alone.
    StationProfile profile;
    LoadStationProfile(station.main(), profile);
    LoadSerialFormat(station.main(), profile, clock);
    struct Case {
        const char* why;
        const char* sql;
    };
    // The rows run in order on the same customer row. The second sets testcount back to 7,
    // otherwise the 'seven' left by the first would cause the error and jobcount would go
    // untested. The third empties the table for the insert after the loop.
    const Case cases[] = {
        {"test count not a number", "UPDATE customer SET testcount = 'seven'"},
        {"job count not a number", "UPDATE customer SET testcount = 7, jobcount = '3a'"},
        {"no customer row", "DELETE FROM customer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        station.main().exec(QString::fromLatin1(c.sql));
        EXPECT_THROW(NumberTest(station.main(), profile), db::DbError);
    }
    // A counter that was never set (Null or blank) is the 0 of a station without tests.
    station.main().exec(u"INSERT INTO customer (StateCode, jobcount) VALUES ('KL', ' ')"_s);
    const TestNumbers n = NumberTest(station.main(), profile);
    EXPECT_EQ(n.serialNo, QStringLiteral("KL0001"));
    EXPECT_EQ(n.jobNo, QStringLiteral("1"));
}

// With "-" in all three flags the prefix is the customer's serialno text: "DL1" + "0042" from
// testcount 41. The job number is still worked out, 9 + 1, and only jobVisible tells the screen to
// leave it out.
TEST_F(Numbering, PreTextStationUsesItsPreTextAndHidesTheJobNumber) {
    station.setCustomer(
        {{u"StateCode"_s, u"DL"_s}, {u"serialno"_s, u"DL1"_s}, {u"testcount"_s, 41}, {u"jobcount"_s, 9}});
    setFormat(u"-"_s, u"-"_s, u"-"_s, u"4"_s);
    const TestNumbers n = load();
    EXPECT_EQ(n.serialNo, QStringLiteral("DL10042"));
    EXPECT_EQ(n.jobNo, QStringLiteral("10"));
    EXPECT_FALSE(n.jobVisible);
}

// 0 and 7 are the nearest values outside the range. The result is an empty serial, not an
// exception as for an unreadable counter.
TEST_F(Numbering, DigitCountOutsideOneToSixLeavesTheSerialEmpty) {
    station.setCustomer({{u"StateCode"_s, u"KL"_s}, {u"testcount"_s, 7}});
    for (int digits : {0, 7}) {
        setFormat(1, 0, 0, digits);
        EXPECT_EQ(load().serialNo, QString()) << digits;
    }
}

TEST_F(Numbering, OldCustomerTableGetsItsPreTextColumn) {
    db::Connection& db = station.main();
    db.exec(u"CREATE TABLE old_customer AS SELECT * FROM customer"_s);
    db.exec(u"DROP TABLE customer"_s);
    // The new table has no serialno column, which is what LoadSerialFormat has to add.
    db.exec(u"CREATE TABLE customer (StationName TEXT, Address1 TEXT, CentreCode TEXT, CommPort INTEGER, "
            "Address2 TEXT, StateName TEXT, testcount REAL, StateCode TEXT, jobcount REAL)"_s);
    db.exec(u"INSERT INTO customer (StateCode, testcount, jobcount) VALUES ('TN', 4, 4)"_s);
    setFormat(u"-"_s, u"-"_s, u"-"_s, u"3"_s);
    StationProfile profile;
    // Set by hand because LoadStationProfile is not called in this test.
    profile.StateCode = QStringLiteral("TN");
    LoadSerialFormat(db, profile, clock);
    // The "-" must reach both the table and the loaded profile; the serial is then "-" and 4 + 1
    // padded to three digits.
    EXPECT_EQ(db.first(u"SELECT serialno FROM customer"_s).text(0), QStringLiteral("-"));
    EXPECT_EQ(profile.SerialPrefix, QStringLiteral("-"));
    EXPECT_EQ(NumberTest(db, profile).serialNo, QStringLiteral("-005"));
}

// 1234 with three digits stays "1234": cut to "234" it would repeat an earlier serial. A digit
// count outside 1 to 6 gives nullopt instead of text.
TEST(PaddedSerial, PadsToTheDigitCountAndNeverCuts) {
    const std::vector<std::tuple<qint64, int, std::optional<QString>>> cases{
        {12, 1, u"12"_s},    {1234, 3, u"1234"_s}, {8, 4, u"0008"_s},
        {8, 6, u"000008"_s}, {5, 0, std::nullopt}, {5, 7, std::nullopt}};
    for (const auto& [n, digits, want] : cases)
        EXPECT_EQ(PaddedSerial(n, digits), want) << n << "/" << digits;
}

} // namespace
} // namespace fx::test
