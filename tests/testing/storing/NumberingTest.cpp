// The serial and job numbers the entry screen shows, from the stored format and counters.
#include "TempStation.h"

#include "platform/clock/Clock.h"
#include "store/SerialFormat.h"
#include "store/StationProfile.h"
#include "testing/TestNumbering.h"

#include <gtest/gtest.h>

namespace fx::test {
namespace {

class Numbering : public ::testing::Test {
protected:
    void setFormat(const QVariant& s, const QVariant& c, const QVariant& y, const QVariant& digits) {
        station.main().exec("DELETE FROM serialno");
        station.main().exec(
            "INSERT INTO serialno (ScodeFlag, CcodeFlag, YearFlag, Digits) VALUES (?, ?, ?, ?)",
            {s, c, y, digits});
    }
    TestNumbers load() {
        StationProfile profile;
        LoadStationProfile(station.main(), profile);
        LoadSerialFormat(station.main(), profile, clock);
        return NumberTest(station.main(), profile);
    }
    TempStation station;
    VirtualClock clock{QDateTime(QDate(2018, 6, 1), QTime(9, 0))};
};

TEST_F(Numbering, FlagStationComposesStateCodeYearAndPaddedCount) {
    station.setCustomer({{"StateCode", "KL"}, {"CentreCode", "123"}, {"testcount", 7}, {"jobcount", 0}});
    setFormat(1, 0, 1, 4);
    const TestNumbers n = load();
    EXPECT_EQ(n.serialNo, QStringLiteral("KL20180008"));
    EXPECT_EQ(n.jobNo, QStringLiteral("1"));
    EXPECT_TRUE(n.jobVisible);

    setFormat(1, 1, 0, 2);
    EXPECT_EQ(load().serialNo, QStringLiteral("KL12308"));
    // Without the state code the prefix starts from the stored pre-text, "-" on an upgraded station.
    station.setCustomer("serialno", QStringLiteral("-"));
    setFormat(0, 1, 1, 4);
    EXPECT_EQ(load().serialNo, QStringLiteral("-12320180008"));
    setFormat(0, 0, 0, 3);
    EXPECT_EQ(load().serialNo, QStringLiteral("-008"));
}

TEST_F(Numbering, ACounterThatCannotBeReadIsAnErrorNotANumber) {
    station.setCustomer({{"StateCode", "KL"}, {"testcount", 7}, {"jobcount", 3}});
    setFormat(1, 0, 0, 4);
    StationProfile profile;
    LoadStationProfile(station.main(), profile);
    LoadSerialFormat(station.main(), profile, clock);
    struct Case {
        const char* why;
        const char* sql;
    };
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
    station.main().exec("INSERT INTO customer (StateCode, jobcount) VALUES ('KL', ' ')");
    const TestNumbers n = NumberTest(station.main(), profile);
    EXPECT_EQ(n.serialNo, QStringLiteral("KL0001"));
    EXPECT_EQ(n.jobNo, QStringLiteral("1"));
}

TEST_F(Numbering, PreTextStationUsesItsPreTextAndHidesTheJobNumber) {
    station.setCustomer({{"StateCode", "DL"}, {"serialno", "DL1"}, {"testcount", 41}, {"jobcount", 9}});
    setFormat("-", "-", "-", "4");
    const TestNumbers n = load();
    EXPECT_EQ(n.serialNo, QStringLiteral("DL10042"));
    EXPECT_EQ(n.jobNo, QStringLiteral("10"));
    EXPECT_FALSE(n.jobVisible);
}

TEST_F(Numbering, DigitCountOutsideOneToSixLeavesTheSerialEmpty) {
    station.setCustomer({{"StateCode", "KL"}, {"testcount", 7}});
    for (int digits : {0, 7}) {
        setFormat(1, 0, 0, digits);
        EXPECT_EQ(load().serialNo, QString()) << digits;
    }
}

TEST_F(Numbering, OldCustomerTableGetsItsPreTextColumn) {
    db::Connection& db = station.main();
    db.exec("CREATE TABLE old_customer AS SELECT * FROM customer");
    db.exec("DROP TABLE customer");
    db.exec("CREATE TABLE customer (StationName TEXT, Address1 TEXT, CentreCode TEXT, CommPort INTEGER, "
            "Address2 TEXT, StateName TEXT, testcount REAL, StateCode TEXT, jobcount REAL)");
    db.exec("INSERT INTO customer (StateCode, testcount, jobcount) VALUES ('TN', 4, 4)");
    setFormat("-", "-", "-", "3");
    StationProfile profile;
    profile.StateCode = QStringLiteral("TN");
    LoadSerialFormat(db, profile, clock);
    EXPECT_EQ(db.first("SELECT serialno FROM customer").text(0), QStringLiteral("-"));
    EXPECT_EQ(profile.SerialPrefix, QStringLiteral("-"));
    EXPECT_EQ(NumberTest(db, profile).serialNo, QStringLiteral("-005"));
}

TEST(PaddedSerial, PadsToTheDigitCountAndNeverCuts) {
    const std::vector<std::tuple<qint64, int, std::optional<QString>>> cases{
        {12, 1, "12"},    {1234, 3, "1234"},    {8, 4, "0008"},
        {8, 6, "000008"}, {5, 0, std::nullopt}, {5, 7, std::nullopt}};
    for (const auto& [n, digits, want] : cases)
        EXPECT_EQ(PaddedSerial(n, digits), want) << n << "/" << digits;
}

} // namespace
} // namespace fx::test
