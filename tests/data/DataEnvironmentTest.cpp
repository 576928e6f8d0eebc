// The data environment's commands on a real station database.
#include "data/DataEnvironment.h"
#include "TempStation.h"
#include "platform/report/ReportDocument.h"

#include <gtest/gtest.h>

using namespace fx::data;
using fx::report::ReportData;
using fx::test::TempStation;

namespace {

class DataEnvironmentTest : public ::testing::Test {
protected:
    void reading(const QString& serial, QDate day, const QString& result) {
        station.insertReading({{"Serialno", serial}, {"Testdate", day}, {"Result", result}});
    }
    TempStation station;
    DataEnvironment env{station.main()};
};

TEST_F(DataEnvironmentTest, EveryCommandRunsOnANewStation) {
    for (int pos = 1; pos <= DataEnvironment::kCommandCount; ++pos) {
        Command& c = env.command(pos);
        SCOPED_TRACE(c.name().toStdString());
        EXPECT_EQ(c.position(), pos);
        EXPECT_EQ(env.find(c.name()), &c);
        for (int p = 0; p < c.parameterCount(); ++p)
            c.setParameter(p, QString());
        EXPECT_NO_THROW(c.open());
    }
    EXPECT_EQ(env.command("dbyr").recordCount(), 1); // the one customer row
    EXPECT_THROW(env.command(14), std::out_of_range);
    EXPECT_THROW(env.command("NoSuchCommand"), std::out_of_range);
}

TEST_F(DataEnvironmentTest, DailyShapeGivesOneGroupPerDateAndResult) {
    const QDate day(2024, 3, 5), next(2024, 3, 6);
    reading("000004", day, "PASS");
    reading("000001", day, "FAIL");
    reading("000003", day, "PASS");
    reading("000002", next, "PASS");
    reading("000009", QDate(2024, 3, 7), "PASS"); // outside the period

    Command& c = env.command("Grouping_by_dte_and_result");
    c.setParameter(0, day);
    c.setParameter(1, next);
    const ReportData& d = c.result();
    ASSERT_TRUE(d.shaped);
    ASSERT_EQ(d.groups.size(), 3);
    struct Expect {
        QString date, result;
        QStringList serials;
    };
    const Expect expected[] = {{"2024-03-05", "FAIL", {"000001"}},
                               {"2024-03-05", "PASS", {"000003", "000004"}},
                               {"2024-03-06", "PASS", {"000002"}}};
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(d.groups[g].parent.text("Testdate"), expected[g].date);
        EXPECT_EQ(d.groups[g].parent.text("result"), expected[g].result);
        QStringList serials;
        for (const auto& r : d.groups[g].children)
            serials << r.text("serialno");
        EXPECT_EQ(serials, expected[g].serials);
    }
    EXPECT_EQ(c.recordCount(), 4);

    // A layout with one group header over the shape prints a header per group: two on the 5th.
    fx::report::Layout l("RptDailySummary");
    l.addGroupHeader("GroupHeader", 400).addTextBox("txtTestdate", "Testdate", 0, 0, 2000, 300, "dd/MM/yyyy");
    l.addSection(fx::report::SectionKind::Detail, "Detail", 300)
        .addTextBox("txtSerialno", "serialno", 0, 0, 2000, 300);
    l.bind(c);
    QStringList printed;
    const fx::report::Document doc = fx::report::compose(l, {});
    for (const auto& it : doc.pages[0].items)
        printed << it.text;
    EXPECT_EQ(printed, QStringList({"05/03/2024", "000001", "05/03/2024", "000003", "000004", "06/03/2024",
                                    "000002"}));
}

// A recordset opened a few rows at a time holds what one open gives, shaped the same; a parameter set
// half way starts the reading again with the new value.
TEST_F(DataEnvironmentTest, ARecordsetReadInSlicesHoldsWhatOneOpenGives) {
    const QDate day(2024, 3, 5), next(2024, 3, 6);
    for (int i = 0; i < 7; ++i)
        reading(QStringLiteral("00000%1").arg(i), i < 4 ? day : next, i % 2 ? "FAIL" : "PASS");
    Command& c = env.command("Grouping_by_dte_and_result");
    const auto groups = [](const ReportData& d) {
        QStringList out;
        for (const auto& g : d.groups) {
            QString line = g.parent.text("Testdate") + u' ' + g.parent.text("result") + u':';
            for (const auto& r : g.children)
                line += u' ' + r.text("serialno");
            out << line;
        }
        return out;
    };
    c.setParameter(0, day);
    c.setParameter(1, day);
    c.open();
    const QStringList firstDay = groups(c.result());
    c.setParameter(1, next);
    c.open();
    const QStringList both = groups(c.result());
    ASSERT_EQ(both.size(), 4);

    c.close();
    c.setParameter(1, day);
    EXPECT_FALSE(c.readSlice(2));
    EXPECT_FALSE(c.readSlice(1));
    EXPECT_FALSE(c.isOpen());
    c.setParameter(1, next); // three rows of the first day read: they were for the old period
    int slices = 0;
    while (!c.readSlice(2))
        ++slices;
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
    reading("000001", day, "FAIL");
    reading("000002", day, "PASS");
    reading("000003", day, "ABORTED");
    Command& c = env.command(5);
    c.setParameter(0, day);
    c.setParameter(1, day);
    c.setParameter(2, "ABORTED");
    ASSERT_EQ(c.result().groups.size(), 1);
    EXPECT_EQ(c.result().groups[0].children[0].text("Serialno"), "000003");
}

// The lists in the order the old database gave: the vehicle list by make without case, makes of one
// spelling in the order they were stored; the register of a period in stored order, not the date index's.
TEST_F(DataEnvironmentTest, ListsComeInAStatedOrder) {
    fx::db::Connection& db = station.main();
    for (const char* make : {"tata", "ASHOK", "Tata", "eicher", "TATA"})
        db.exec("INSERT INTO master (Make, Model) VALUES (?, ?)", {make, QString(make) + " 1613"});
    QStringList makes;
    for (const auto& r : env.command("MasterList").result().rows)
        makes << r.text("Make");
    EXPECT_EQ(makes, QStringList({"ASHOK", "eicher", "tata", "Tata", "TATA"}));

    const QDate day(2024, 3, 5);
    reading("000003", day, "PASS");
    reading("000001", day, "FAIL");
    reading("000002", day, "ABORTED");
    Command& c = env.command("Dailysummary1");
    c.setParameter(0, day);
    c.setParameter(1, day);
    QStringList serials;
    for (const auto& r : c.result().rows)
        serials << r.text("Serialno");
    EXPECT_EQ(serials, QStringList({"000003", "000001", "000002"}));
}

TEST_F(DataEnvironmentTest, ParametersAreValuesNeverStatementText) {
    reading("A'1", QDate(2024, 3, 5), "PASS");
    reading("000002", QDate(2024, 3, 5), "PASS");
    Command& c = env.command("Certificate");
    c.setParameter(0, "A'1");
    EXPECT_EQ(c.recordCount(), 1);
    c.close();
    c.setParameter(0, "x' or '1'='1");
    EXPECT_EQ(c.recordCount(), 0);
    EXPECT_THROW(c.setParameter(1, "x"), std::out_of_range);
}

TEST_F(DataEnvironmentTest, OpenRecordsetKeepsItsRowsUntilTerminate) {
    reading("000001", QDate(2024, 3, 5), "PASS");
    reading("000002", QDate(2024, 3, 6), "PASS");
    Command& c = env.command("Dailysummary1");
    c.setParameter(0, QDate(2024, 3, 5));
    c.setParameter(1, QDate(2024, 3, 5));
    c.open();
    c.setParameter(1, QDate(2024, 3, 6));
    EXPECT_EQ(c.fetch().recordCount(), 1); // executed before the layout loaded: that result shows

    fx::report::Layout l("RptWBDailySummary");
    l.bind(c);
    l.terminate(); // closes the recordset, so the next use reads with the values set now
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(c.fetch().recordCount(), 2);
}

TEST_F(DataEnvironmentTest, OnlyKaSummaryTakesAChosenStatement) {
    reading("000001", QDate(2024, 3, 5), "PASS");
    reading("000002", QDate(2024, 3, 5), "FAIL");
    reading("000003", QDate(2024, 4, 5), "FAIL");
    Command& ka = env.command(10);
    ka.setText("select * from reading where testdate=? and result<>'PASS'");
    ASSERT_EQ(ka.parameterCount(), 1);
    ka.setParameter(0, QDate(2024, 3, 5));
    ASSERT_EQ(ka.recordCount(), 1);
    EXPECT_EQ(ka.result().rows[0].text("Serialno"), "000002");
    EXPECT_THROW(env.command("Certificate").setText("select * from customer"), std::logic_error);
}

} // namespace
