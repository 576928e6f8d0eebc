// The data environment's commands on a real station database.
#include "data/DataEnvironment.h"
#include "TempStation.h"
#include "platform/report/ReportDocument.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace fx::data;
using fx::report::ReportData;
using fx::test::TempStation;

namespace {

// Runs the data environment's commands on a temporary station database and checks the rows, groups
// and order they give. A test stores readings, sets a command's parameters by position from 0,
// then opens it or simply asks for its result or count, which reads the rows if need be. An open
// recordset keeps its rows when a parameter changes; a new open, or a close before the next use,
// is what brings the new values in. Several tests depend on that order of calls.
class DataEnvironmentTest : public ::testing::Test {
protected:
    void reading(const QString& serial, QDate day, const QString& result) {
        station.insertReading({{u"Serialno"_s, serial}, {u"Testdate"_s, day}, {u"Result"_s, result}});
    }
    // Must stay declared before env, which is built on this station's connection: members are
    // constructed in this order and destroyed in reverse, so the connection outlives the
    // environment.
    TempStation station;
    DataEnvironment env{station.main()};
};

TEST_F(DataEnvironmentTest, EveryCommandRunsOnANewStation) {
    // Positions count from 1, unlike parameters, which count from 0.
    for (int pos = 1; pos <= DataEnvironment::kCommandCount; ++pos) {
        Command& c = env.command(pos);
        SCOPED_TRACE(c.name().toStdString());
        EXPECT_EQ(c.position(), pos);
        EXPECT_EQ(env.find(c.name()), &c);
        // Null strings are enough here: the check is that each statement runs with all its
        // parameters set, not which rows it finds.
        for (int p = 0; p < c.parameterCount(); ++p)
            c.setParameter(p, QString());
        EXPECT_NO_THROW(c.open());
    }
    EXPECT_EQ(env.command(u"dbyr"_s).recordCount(), 1); // the one customer row
    EXPECT_THROW(env.command(14), std::out_of_range);
    EXPECT_THROW(env.command(u"NoSuchCommand"_s), std::out_of_range);
}

TEST_F(DataEnvironmentTest, DailyShapeGivesOneGroupPerDateAndResult) {
    const QDate day(2024, 3, 5), next(2024, 3, 6);
    // Stored with serial numbers and results out of order, so the expected order of groups and of
    // rows inside them cannot come from insertion alone.
    reading(u"000004"_s, day, u"PASS"_s);
    reading(u"000001"_s, day, u"FAIL"_s);
    reading(u"000003"_s, day, u"PASS"_s);
    reading(u"000002"_s, next, u"PASS"_s);
    reading(u"000009"_s, QDate(2024, 3, 7), u"PASS"_s); // outside the period

    Command& c = env.command(u"Grouping_by_dte_and_result"_s);
    c.setParameter(0, day);
    c.setParameter(1, next);
    const ReportData& d = c.result();
    ASSERT_TRUE(d.shaped);
    // ASSERT, not EXPECT: the loop below indexes three groups and must not run with fewer.
    ASSERT_EQ(d.groups.size(), 3);
    struct Expect {
        QString date, result;
        QStringList serials;
    };
    const Expect expected[] = {{u"2024-03-05"_s, u"FAIL"_s, {u"000001"_s}},
                               {u"2024-03-05"_s, u"PASS"_s, {u"000003"_s, u"000004"_s}},
                               {u"2024-03-06"_s, u"PASS"_s, {u"000002"_s}}};
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(d.groups[g].parent.text(u"Testdate"_s), expected[g].date);
        EXPECT_EQ(d.groups[g].parent.text(u"result"_s), expected[g].result);
        QStringList serials;
        for (const auto& r : d.groups[g].children)
            serials << r.text(u"serialno"_s);
        EXPECT_EQ(serials, expected[g].serials);
    }
    // The count is of the child rows, 1 + 2 + 1, not of the three groups.
    EXPECT_EQ(c.recordCount(), 4);

    // A layout with one group header over the shape prints a header per group: two on the 5th.
    fx::report::Layout l(u"RptDailySummary"_s);
    l.addGroupHeader(u"GroupHeader"_s, 400)
        .addTextBox(u"txtTestdate"_s, u"Testdate"_s, 0, 0, 2000, 300, u"dd/MM/yyyy"_s);
    l.addSection(fx::report::SectionKind::Detail, u"Detail"_s, 300)
        .addTextBox(u"txtSerialno"_s, u"serialno"_s, 0, 0, 2000, 300);
    l.bind(c);
    QStringList printed;
    const fx::report::Document doc = fx::report::compose(l, {});
    for (const auto& it : doc.pages[0].items)
        printed << it.text;
    // Three headers and four detail lines make seven items. The date is reformatted from the
    // database's 2024-03-05 by the text box, and it repeats because FAIL and PASS of one day are
    // separate groups.
    EXPECT_EQ(printed, QStringList({u"05/03/2024"_s, u"000001"_s, u"05/03/2024"_s, u"000003"_s, u"000004"_s,
                                    u"06/03/2024"_s, u"000002"_s}));
}

// A recordset opened a few rows at a time holds what one open gives, shaped the same; a parameter set
// half way starts the reading again with the new value.
TEST_F(DataEnvironmentTest, ARecordsetReadInSlicesHoldsWhatOneOpenGives) {
    const QDate day(2024, 3, 5), next(2024, 3, 6);
    // Numbers 0 to 3 fall on the first day and 4 to 6 on the next, odd ones failing. That gives
    // four groups, the first being "2024-03-05 FAIL: 000001 000003".
    for (int i = 0; i < 7; ++i)
        reading(QStringLiteral("00000%1").arg(i), i < 4 ? day : next, i % 2 ? u"FAIL"_s : u"PASS"_s);
    Command& c = env.command(u"Grouping_by_dte_and_result"_s);
    const auto groups = [](const ReportData& d) {
        QStringList out;
        for (const auto& g : d.groups) {
            QString line = g.parent.text(u"Testdate"_s) + u' ' + g.parent.text(u"result"_s) + u':';
            for (const auto& r : g.children)
                line += u' ' + r.text(u"serialno"_s);
            out << line;
        }
        return out;
    };
    c.setParameter(0, day);
    c.setParameter(1, day);
    c.open();
    const QStringList firstDay = groups(c.result());
    c.setParameter(1, next);
    // Opening an already open command runs it again, so the wider period takes effect here without
    // a close.
    c.open();
    const QStringList both = groups(c.result());
    ASSERT_EQ(both.size(), 4);

    c.close();
    c.setParameter(1, day);
    // The first day has four rows; slices of 2 and 1 leave one unread, so neither call may report
    // the end and the recordset is not open yet.
    EXPECT_FALSE(c.readSlice(2));
    EXPECT_FALSE(c.readSlice(1));
    EXPECT_FALSE(c.isOpen());
    c.setParameter(1, next); // three rows of the first day read: they were for the old period
    int slices = 0;
    while (!c.readSlice(2))
        ++slices;
    // Seven rows by twos: three calls return false after 2, 4 and 6 rows, and the fourth reads the
    // last row and returns true. Had the three earlier rows been kept, fewer calls would do.
    EXPECT_EQ(slices, 3);
    ASSERT_TRUE(c.isOpen());
    EXPECT_EQ(groups(c.result()), both);
    EXPECT_EQ(c.recordCount(), 7);
    EXPECT_TRUE(c.readSlice(2)) << "open: nothing more to read";
    c.setParameter(1, day);
    c.open();
    EXPECT_EQ(groups(c.result()), firstDay);
}

TEST_F(DataEnvironmentTest, ResultShapeSelectsOneResult) {
    const QDate day(2024, 3, 5);
    reading(u"000001"_s, day, u"FAIL"_s);
    reading(u"000002"_s, day, u"PASS"_s);
    reading(u"000003"_s, day, u"ABORTED"_s);
    Command& c = env.command(5);
    c.setParameter(0, day);
    c.setParameter(1, day);
    // The third parameter picks the result; the period alone would match all three readings.
    c.setParameter(2, u"ABORTED"_s);
    ASSERT_EQ(c.result().groups.size(), 1);
    EXPECT_EQ(c.result().groups[0].children[0].text(u"Serialno"_s), u"000003"_s);
}

// The lists in the order the old database gave: the vehicle list by make without case, makes of one
// spelling in the order they were stored; the register of a period in stored order, not the date index's.
TEST_F(DataEnvironmentTest, ListsComeInAStatedOrder) {
    fx::db::Connection& db = station.main();
    for (const char* make : {"tata", "ASHOK", "Tata", "eicher", "TATA"})
        db.exec(u"INSERT INTO master (Make, Model) VALUES (?, ?)"_s,
                {QLatin1String(make), QString::fromLatin1(make) + u" 1613"_s});
    QStringList makes;
    for (const auto& r : env.command(u"MasterList"_s).result().rows)
        makes << r.text(u"Make"_s);
    // Plain byte order would give ASHOK, TATA, Tata, eicher, tata instead, with capitals first.
    EXPECT_EQ(makes, QStringList({u"ASHOK"_s, u"eicher"_s, u"tata"_s, u"Tata"_s, u"TATA"_s}));

    const QDate day(2024, 3, 5);
    // All on one day, so the date cannot decide the order; sorting by serial number or by result
    // would each give a different list from the stored one.
    reading(u"000003"_s, day, u"PASS"_s);
    reading(u"000001"_s, day, u"FAIL"_s);
    reading(u"000002"_s, day, u"ABORTED"_s);
    Command& c = env.command(u"Dailysummary1"_s);
    c.setParameter(0, day);
    c.setParameter(1, day);
    QStringList serials;
    for (const auto& r : c.result().rows)
        serials << r.text(u"Serialno"_s);
    EXPECT_EQ(serials, QStringList({u"000003"_s, u"000001"_s, u"000002"_s}));
}

TEST_F(DataEnvironmentTest, ParametersAreValuesNeverStatementText) {
    reading(u"A'1"_s, QDate(2024, 3, 5), u"PASS"_s);
    reading(u"000002"_s, QDate(2024, 3, 5), u"PASS"_s);
    Command& c = env.command(u"Certificate"_s);
    c.setParameter(0, u"A'1"_s);
    EXPECT_EQ(c.recordCount(), 1);
    // Without the close the count would still be that of the rows already read, and the next check
    // would prove nothing.
    c.close();
    // Pasted into the statement, this text would make the condition true for both readings; as a
    // value it matches no serial number.
    c.setParameter(0, u"x' or '1'='1"_s);
    EXPECT_EQ(c.recordCount(), 0);
    // The command has one parameter, at position 0, so position 1 is out of range.
    EXPECT_THROW(c.setParameter(1, u"x"_s), std::out_of_range);
}

TEST_F(DataEnvironmentTest, OpenRecordsetKeepsItsRowsUntilTerminate) {
    reading(u"000001"_s, QDate(2024, 3, 5), u"PASS"_s);
    reading(u"000002"_s, QDate(2024, 3, 6), u"PASS"_s);
    Command& c = env.command(u"Dailysummary1"_s);
    c.setParameter(0, QDate(2024, 3, 5));
    c.setParameter(1, QDate(2024, 3, 5));
    c.open();
    c.setParameter(1, QDate(2024, 3, 6));
    EXPECT_EQ(c.fetch().recordCount(), 1); // executed before the layout loaded: that result shows

    fx::report::Layout l(u"RptWBDailySummary"_s);
    // The layout must be bound to the command for terminate to reach and close its recordset.
    l.bind(c);
    l.terminate(); // closes the recordset, so the next use reads with the values set now
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(c.fetch().recordCount(), 2);
}

TEST_F(DataEnvironmentTest, OnlyKaSummaryTakesAChosenStatement) {
    reading(u"000001"_s, QDate(2024, 3, 5), u"PASS"_s);
    reading(u"000002"_s, QDate(2024, 3, 5), u"FAIL"_s);
    reading(u"000003"_s, QDate(2024, 4, 5), u"FAIL"_s);
    Command& ka = env.command(10);
    ka.setText(u"select * from reading where testdate=? and result<>'PASS'"_s);
    // The count follows the new statement, which has a single question mark.
    ASSERT_EQ(ka.parameterCount(), 1);
    ka.setParameter(0, QDate(2024, 3, 5));
    // 000001 drops out by its result and 000003 by its date, so both conditions of the chosen
    // statement are seen to work.
    ASSERT_EQ(ka.recordCount(), 1);
    EXPECT_EQ(ka.result().rows[0].text(u"Serialno"_s), u"000002"_s);
    EXPECT_THROW(env.command(u"Certificate"_s).setText(u"select * from customer"_s), std::logic_error);
}

} // namespace
