// The yearly, fee, result-wise and state statements on a real station: their counts and work tables, the
// transactions that leave a table as it was on failure, and each statement's PDF read back.
#include "PdfText.h"
#include "TempStation.h"
#include "data/DataEnvironment.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"
#include "reports/GujaratSummary.h"
#include "reports/ReportPeriod.h"
#include "reports/StateLayouts.h"
#include "reports/StateStatements.h"
#include "reports/YearLayouts.h"
#include "reports/YearlySummaries.h"
#include "store/StationProfile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace fx::reports;
using fx::test::PdfText;
using fx::test::TempStation;

namespace {

// Statements print this moment, so the expected texts contain 20/03/2024 and, where a time is
// shown, 15:04.
const QDateTime kStatementsNow(QDate(2024, 3, 20), QTime(15, 4, 5));

// A test stores readings with test(), runs the routine that counts them or fills a work table,
// passes the result to a Fill function and sends the layout through print(). What it then checks
// is the text read back from the PDF.
class Statements : public ::testing::Test {
protected:
    // Sets only the profile. Each test stores its own readings, so the database starts without
    // any.
    void SetUp() override {
        profile.StationName = u"GREEN WAY PUC CENTRE"_s;
        profile.AddressLine1 = u"12 MG ROAD"_s;
        profile.AddressLine2 = u"KAROL BAGH"_s;
        profile.StateName = u"DELHI"_s;
        profile.CentreCode = u"DL-07-0042"_s;
    }
    // Stores one reading, by default a car with a fee of 100, not cancelled. The vehicle number is
    // left to insertReading, which numbers by insertion: the first reading gets KA01AB0001, the
    // third KA01AB0003, whatever their serials.
    void test(const QString& serial, QDate day, const QString& result, const QString& type = u"CAR"_s,
              double fee = 100, const QString& cancel = u"0"_s) {
        station.insertReading({{u"Serialno"_s, serial},
                               {u"Testdate"_s, day},
                               {u"Result"_s, result},
                               {u"vehicletype"_s, type},
                               {u"Fee"_s, fee},
                               {u"cancel"_s, cancel}});
    }
    // The name depends on the layout alone, so printing the same kind of layout twice in a test
    // replaces the first PDF.
    QString pdfPath(const fx::report::Layout& l) const { return dir.filePath(l.name() + u".pdf"_s); }
    // Composes, writes the PDF, ends the layout and reads the file back. The document itself is
    // copied out for tests that need positions and not just text.
    PdfText print(fx::report::Layout& l, fx::report::Document* out = nullptr) {
        const fx::report::Document doc = fx::report::compose(l, kStatementsNow);
        QString error;
        EXPECT_TRUE(fx::report::writePdf(doc, pdfPath(l), &error)) << error.toStdString();
        l.terminate();
        if (out) *out = doc;
        PdfText t = PdfText::read(pdfPath(l));
        EXPECT_TRUE(t.ok()) << t.error().toStdString();
        return t;
    }
    fx::db::Connection& db() { return station.main(); }
    TempStation station;
    fx::data::DataEnvironment env{station.main()};
    fx::StationProfile profile;
    QTemporaryDir dir;
};

// The words on the same line to the right of a phrase, joined by spaces (values beside their captions).
QString rightOf(const PdfText& t, const QString& phrase) {
    // Uses the first match of the phrase. A missing phrase gives "(no ...)", so the comparison
    // fails with a message that names it.
    const auto hit = t.find(phrase);
    if (!hit) return QStringLiteral("(no %1)").arg(phrase);
    QStringList words;
    // A word is on the same line if its middle lies within 2 points of the phrase's middle, and
    // counts only if it starts to the right of the phrase's end. For "Apr2008" this gives "4 3 1
    // 0".
    for (const auto& w : t.words(hit->page))
        if (std::abs(w.box.center().y() - hit->box.center().y()) < 2 && w.box.left() > hit->box.right())
            words << w.text;
    return words.join(u' ');
}

// Financial year 2008 runs April 2008 to March 2009.
void yearData(Statements& s, std::function<void(QString, QDate, QString)> add) {
    (void)s;
    // Runs on over the calls of many, so the fourteen serials Y001 to Y014 are distinct.
    int n = 0;
    auto many = [&](QDate d, const char* result, int count) {
        for (int i = 0; i < count; ++i)
            add(QStringLiteral("Y%1").arg(++n, 3, 10, QLatin1Char('0')), d, QLatin1String(result));
    };
    // The dates sit on the edges of the year. January and 31 March 2008 fall before financial year
    // 2008 and 1 April 2009 after it, which leaves 11 readings inside.
    many({2008, 1, 10}, "FAIL", 1);
    many({2008, 3, 31}, "PASS", 1); // financial year 2007
    many({2008, 4, 1}, "PASS", 3);
    many({2008, 4, 30}, "FAIL", 1);
    many({2008, 5, 2}, "PASS", 1);
    many({2008, 5, 3}, "FAIL", 2);
    many({2008, 5, 4}, "ABORTED", 1);
    many({2008, 12, 15}, "PASS", 2);
    many({2009, 3, 31}, "FAIL", 1);
    many({2009, 4, 1}, "PASS", 1); // financial year 2009
}

// The same readings are counted for financial years 2008 and 2007, for calendar year 2008 and for
// a year without tests.
TEST_F(Statements, YearlyCountsByMonthOfTheCalendarOrFinancialYear) {
    yearData(*this, [this](QString s, QDate d, QString r) { test(s, d, r); });
    // monthIndex counts from 1 while the arrays count from 0. In a financial year April is month
    // 1, stored at index 0, and March is month 12, stored at index 11.
    EXPECT_EQ(monthIndex({2008, 4, 1}, true), 1);
    EXPECT_EQ(monthIndex({2009, 3, 31}, true), 12);
    EXPECT_EQ(monthIndex({2009, 3, 31}, false), 3);

    const YearCounts fy = yearlyCounts(db(), {2008, true});
    // April has 3 passes and 1 failure, May 1 pass, 2 failures and 1 aborted test, December is
    // index 8 and March index 11.
    EXPECT_EQ(fy.tested, (std::array<int, 12>{4, 4, 0, 0, 0, 0, 0, 0, 2, 0, 0, 1}));
    EXPECT_EQ(fy.passed, (std::array<int, 12>{3, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(fy.failed, (std::array<int, 12>{1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(fy.aborted, (std::array<int, 12>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The total is the sum of the three results: 6 + 4 + 1 = 11.
    EXPECT_EQ(fy.totalTested, 11);
    EXPECT_EQ(fy.totalPassed, 6);
    EXPECT_EQ(fy.totalFailed, 4);
    EXPECT_EQ(fy.totalAborted, 1);
    // March 2008 belongs to financial year 2007, in its twelfth month.
    const YearCounts fy7 = yearlyCounts(db(), {2007, true});
    EXPECT_EQ(fy7.tested[9], 1); // January 2008
    EXPECT_EQ(fy7.tested[11], 1);
    EXPECT_EQ(fy7.totalTested, 2);
    const YearCounts cy = yearlyCounts(db(), {2008, false});
    // By calendar year the 2008 readings from January and March come in and the one from March
    // 2009 drops out: 1 + 1 + 4 + 4 + 2 = 12.
    EXPECT_EQ(cy.tested, (std::array<int, 12>{1, 0, 1, 4, 4, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(cy.totalTested, 12);
    // A year without readings gives zeros and not an error.
    EXPECT_EQ(yearlyCounts(db(), {2015, false}).totalTested, 0);
}

// Checks the table as text and the chart as pixels, both against the same known counts.
TEST_F(Statements, YearlyStatementPrintsTheTableAndAChartOfTheSameNumbers) {
    yearData(*this, [this](QString s, QDate d, QString r) { test(s, d, r); });
    const ReportYear fy{2008, true};
    auto l = RptYear();
    FillYear(*l, env, fy, yearlyCounts(db(), fy), profile, kStatementsNow.date());
    fx::report::Document doc;
    const PdfText t = print(*l, &doc);
    ASSERT_EQ(t.pageCount(), 1);
    for (const char* phrase :
         {"YEARLY STATEMENT", "For the year : 2008 - 2009", "Report Date :20/03/2024", "GREEN WAY PUC CENTRE",
          "No. of vehicle Aborted", "Apr2008", "Dec2008", "Jan2009", "Mar2009", "Total"})
        EXPECT_TRUE(t.find(QLatin1String(phrase))) << phrase << "\n" << t.text(1).toStdString();
    // The April row: 4 tested, 3 passed, 1 failed, 0 aborted; the totals row 11 6 4 1.
    auto rowOf = [&](const char* caption) { return rightOf(t, QLatin1String(caption)); };
    // The columns are tested, passed, failed and aborted.
    EXPECT_EQ(rowOf("Apr2008"), u"4 3 1 0"_s);
    EXPECT_EQ(rowOf("May2008"), u"4 1 2 1"_s);
    EXPECT_EQ(rowOf("Mar2009"), u"1 0 1 0"_s);
    EXPECT_EQ(rowOf("Total"), u"11 6 4 1"_s);

    // The chart's bars on the printed page: each segment as tall as its count says, read from the pixels.
    const fx::report::PageItem* chart = nullptr;
    // The chart is found by its item name. The pointer refers into doc, so doc has to stay alive
    // and unchanged while it is used.
    for (const auto& it : doc.pages[0].items)
        if (it.name == u"ChartMonths"_s) chart = &it;
    ASSERT_NE(chart, nullptr);
    // Built by hand from the known counts and not taken from the layout, so wrong numbers in the
    // printed chart show up as wrong bar heights. The colours have to equal the printed ones,
    // since the pixels are matched by colour.
    fx::report::BarChart expected;
    expected.categories = QStringList{u"Apr"_s, u"May"_s, u"June"_s, u"July"_s, u"Aug"_s, u"Sep"_s,
                                      u"Oct"_s, u"Nov"_s, u"Dec"_s,  u"Jan"_s,  u"Feb"_s, u"Mar"_s};
    expected.series = {{u"Passed"_s, QColor(40, 150, 60), {3, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}},
                       {u"Failed"_s, QColor(200, 40, 40), {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
                       {u"Aborted"_s, QColor(150, 150, 150), {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}};
    // Works out where the bars lie from the printed chart's own rectangle and font, so the test
    // follows if the chart moves on the page.
    const auto geometry = fx::report::chartGeometry(expected, QRectF(chart->rect), chart->font);
    const int dpi = 144;
    const QImage page = fx::test::renderPdfPage(pdfPath(*l), 1, dpi);
    ASSERT_FALSE(page.isNull());
    // There are 1440 twips to an inch, so at 144 dots per inch one twip is 0.1 pixel.
    const double px = dpi / 1440.0;
    // Counts the pixels of one colour in a single column of the plot. A difference under 25 in
    // each of red, green and blue still matches, which allows for slight shifts in rendering.
    auto runOf = [&](const QColor& colour, double xTwips) {
        int n = 0;
        const int x = int(xTwips * px);
        for (int y = int(geometry.plot.top() * px); y <= int(geometry.plot.bottom() * px) + 1; ++y) {
            const QColor c = page.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 25 && std::abs(c.green() - colour.green()) < 25 &&
                std::abs(c.blue() - colour.blue()) < 25)
                ++n;
        }
        return n;
    };
    // Height divided by the top of the scale gives twips per test, and px turns that into pixels.
    // A segment should be its count times this.
    const double unit = geometry.plot.height() / geometry.scaleTop * px; // pixels per test
    const double slot = geometry.plot.width() / 12;
    for (int m = 0; m < 12; ++m) {
        // The middle of the month's slot, where its bar stands. The three series are stacked, so
        // one column crosses all of them.
        const double x = geometry.plot.left() + (m + 0.5) * slot;
        // Each segment may be 2.5 pixels off, for rounding at its edges. A count of zero expects
        // next to no pixels of that colour.
        for (int s = 0; s < 3; ++s)
            EXPECT_NEAR(runOf(expected.series[s].color, x), expected.series[s].values[m] * unit, 2.5)
                << "month " << m << " series " << s;
    }
    EXPECT_TRUE(t.find(u"Passed"_s));
    EXPECT_TRUE(t.find(u"Failed"_s));
}

// Follows the fee table through three runs: all types, one type, and a range without tests.
TEST_F(Statements, FeeReportOneRowPerDayInOneTransaction) {
    test(u"F1"_s, {2024, 3, 5}, u"PASS"_s, u"BUS"_s, 100);
    test(u"F3"_s, {2024, 3, 6}, u"PASS"_s, u"DELIVARY VAN"_s, 50);
    test(u"F2"_s, {2024, 3, 5}, u"FAIL"_s, u"CAR"_s, 150); // the day's second test, later in the table
    test(u"F4"_s, {2024, 3, 9}, u"PASS"_s, u"CAR"_s, 70);  // outside the range

    // The return value is the number of day rows written, not the number of tests: three tests on
    // two days give 2.
    EXPECT_EQ(FEE_REPORT(db(), {2024, 3, 5}, {2024, 3, 6}, u"ALL"_s), 2);
    auto rows = db().query(u"SELECT dte, type, Fee FROM feesummary ORDER BY dte"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].text(0), u"2024-03-05"_s);
    // The type column holds the day's number of tests as text, not a vehicle type. F1 and F2 give
    // "2" and 100 + 150 = 250.
    EXPECT_EQ(rows[0].text(1), u"2"_s);
    EXPECT_DOUBLE_EQ(rows[0].value(2).toDouble(), 250);
    EXPECT_EQ(rows[1].text(1), u"1"_s);

    auto l = RptFeeSummary();
    // The period and type passed here only supply headings that must match the FEE_REPORT call
    // before it. The printed total is 250 + 50 = 300.
    FillFeeSummary(*l, env, {2024, 3, 5}, {2024, 3, 6}, u"ALL"_s, profile, kStatementsNow.date());
    PdfText t = print(*l);
    for (const char* phrase :
         {"FEES SUMMARY", "No. Of Vehicle Tested", "From : 05/03/24", "To : 06/03/24",
          "Report Date : 20/03/2024", "05/03/2024", "06/03/2024", "250.00", "Total Amount: Rs 300.00"})
        EXPECT_TRUE(t.find(QLatin1String(phrase))) << phrase << "\n" << t.text(1).toStdString();

    // One type: its rows only and its name in the heading.
    EXPECT_EQ(FEE_REPORT(db(), {2024, 3, 5}, {2024, 3, 6}, u"DELIVARY VAN"_s), 1);
    // Assigning a new layout destroys the old one, which print() has already terminated.
    l = RptFeeSummary();
    FillFeeSummary(*l, env, {2024, 3, 5}, {2024, 3, 6}, u"DELIVARY VAN"_s, profile, kStatementsNow.date());
    t = print(*l);
    // The heading names the type with capitals at the start of each word only, though it is stored
    // in capitals.
    EXPECT_TRUE(t.find(u"No of Delivary Van Tested"_s));
    EXPECT_TRUE(t.find(u"Total Amount: Rs 50.00"_s));
    EXPECT_FALSE(t.find(u"No. Of Vehicle Tested"_s));

    // No test in the range: nothing to show, and the table as it was.
    EXPECT_EQ(FEE_REPORT(db(), {2023, 1, 1}, {2023, 12, 31}, u"ALL"_s), 0);
    // The single row left is the one from the "DELIVARY VAN" run. A range without tests must
    // return before the table is cleared.
    EXPECT_EQ(db().first(u"SELECT count(*) FROM feesummary"_s).value(0).toInt(), 1);
}

// Money prints in rupees and paise on both fee reports: a day's sum in floating point does not print its
// binary remainder ("299.70000000000005") nor an exponent ("1e+05").
TEST_F(Statements, FeeReportsPrintMoneyWithTwoDecimals) {
    // Three fees of 99.9 add up to slightly more than 299.7 in binary, which is what would bring
    // out unrounded digits.
    for (int i = 0; i < 3; ++i)
        test(QStringLiteral("P%1").arg(i), {2024, 3, 5}, u"PASS"_s, u"CAR"_s, 99.9);
    // A round hundred thousand is the kind of value that a short number format turns into an
    // exponent.
    test(u"P9"_s, {2024, 3, 6}, u"PASS"_s, u"CAR"_s, 100000);
    // Outside the daily report's range, but part of the yearly one: 299.70 + 100000.00 + 200.50 =
    // 100500.20.
    test(u"P8"_s, {2024, 4, 2}, u"PASS"_s, u"CAR"_s, 200.5);
    ASSERT_EQ(FEE_REPORT(db(), {2024, 3, 5}, {2024, 3, 6}, u"ALL"_s), 2);
    auto l = RptFeeSummary();
    FillFeeSummary(*l, env, {2024, 3, 5}, {2024, 3, 6}, u"ALL"_s, profile, kStatementsNow.date());
    PdfText t = print(*l);
    // The count comes first, then the amount.
    EXPECT_EQ(rightOf(t, u"05/03/2024"_s), u"3 299.70"_s);
    EXPECT_EQ(rightOf(t, u"06/03/2024"_s), u"1 100000.00"_s);
    EXPECT_TRUE(t.find(u"Total Amount: Rs 100299.70"_s)) << t.text(1).toStdString();

    l = RptFeeYrSummary();
    FillFeeYrSummary(*l, env, {2024, false}, yearlyFees(db(), {2024, false}), profile, kStatementsNow.date());
    t = print(*l);
    // A month without fees still prints, as 0.00.
    for (const char* phrase : {"March 100299.70", "April 200.50", "May 0.00", "Total Amount : Rs 100500.20"})
        EXPECT_TRUE(t.find(QLatin1String(phrase))) << phrase << "\n" << t.text(1).toStdString();
}

// For each work table a known row is put in, inserts are made to fail, and the fill is run. The
// known row must still be there, which means the clearing of the table was rolled back with the
// rest.
TEST_F(Statements, AFailedFillLeavesEachWorkTableAsItWas) {
    test(u"W1"_s, {2024, 3, 5}, u"PASS"_s);
    // The sentinel is a row the fill itself would not write. The fill is a closure because the
    // four routines take different arguments.
    struct Case {
        const char* table;
        const char* sentinel;
        std::function<void()> fill;
    } const cases[] = {
        {"feesummary", "INSERT INTO feesummary (dte, type, Fee) VALUES ('old', '9', 9)",
         [this] {
             FEE_REPORT(db(), {2024, 3, 1}, {2024, 3, 31}, u"ALL"_s);
         }},
        {"DelhiSummary", "INSERT INTO DelhiSummary (tot) VALUES (9)",
         [this] {
             writeDelhiSummary(db(), {2024, 3, 1}, {2024, 3, 31}, true);
         }},
        {"tempreading", "INSERT INTO tempreading (Serialno, Sno) VALUES ('old', 9)",
         [this] {
             fillTempreading(db(), {2024, 3, 1}, {2024, 3, 31});
         }},
        {"repmad", "INSERT INTO repmad (nos, Issued) VALUES (9, 9)", [this] { fillRepmad(db(), 2024, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
        db().exec(QLatin1String(c.sentinel));
        // The trigger is created after the sentinel row goes in, as it would refuse that insert
        // too. It lets the fill delete the old rows and then stops it at the first new one.
        db().exec(QStringLiteral(
                      "CREATE TRIGGER refuse BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                      .arg(QLatin1String(c.table)));
        EXPECT_THROW(c.fill(), fx::db::DbError);
        // Removed before the next fill, which has to succeed. The name is also reused for the next
        // table.
        db().exec(u"DROP TRIGGER refuse"_s);
        EXPECT_EQ(db().first(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(c.table)))
                      .value(0)
                      .toInt(),
                  1);
        // The connection is usable again: the next fill succeeds.
        EXPECT_NO_THROW(c.fill());
    }
}

// The same three fees are summed by calendar year and by financial year, where the December one
// moves in.
TEST_F(Statements, YearlyFeeStatementSumsByMonth) {
    test(u"A1"_s, {2024, 1, 5}, u"PASS"_s, u"CAR"_s, 100);
    test(u"A2"_s, {2024, 3, 5}, u"PASS"_s, u"CAR"_s, 200);
    test(u"A3"_s, {2023, 12, 5}, u"PASS"_s, u"CAR"_s, 999); // another calendar year
    const YearFees cy = yearlyFees(db(), {2024, false});
    // Index 0 is January and index 2 March in a calendar year. The December 2023 fee is left out,
    // so the total is 300.
    EXPECT_DOUBLE_EQ(cy.month[0], 100);
    EXPECT_DOUBLE_EQ(cy.month[2], 200);
    EXPECT_DOUBLE_EQ(cy.total, 300);
    auto l = RptFeeYrSummary();
    FillFeeYrSummary(*l, env, {2024, false}, cy, profile, kStatementsNow.date());
    PdfText t = print(*l);
    for (const char* phrase : {"FEE SUMMARY", "For the year : 2024", "Total Amount : Rs 300.00",
                               "January 100.00", "March 200.00", "Report Date:20/03/2024", "DELHI"})
        EXPECT_TRUE(t.find(QLatin1String(phrase))) << phrase << "\n" << t.text(1).toStdString();
    // Financial year 2023: December 2023 to March 2024, months named with their years.
    const YearFees fy = yearlyFees(db(), {2023, true});
    // April 2023 to March 2024 takes in all three: 999 + 100 + 200 = 1299.
    EXPECT_DOUBLE_EQ(fy.total, 1299);
    l = RptFeeYrSummary();
    FillFeeYrSummary(*l, env, {2023, true}, fy, profile, kStatementsNow.date());
    t = print(*l);
    for (const char* phrase : {"For the year : 2023 - 2024", "April 2023", "December 2023 999.00",
                               "January 2024 100.00", "March 2024 200.00", "Total Amount : Rs 1299.00"})
        EXPECT_TRUE(t.find(QLatin1String(phrase))) << phrase << "\n" << t.text(1).toStdString();
}

// R2 has another result and R4 lies on the next day, so only R1 and R3 belong on the page.
TEST_F(Statements, ResultWiseSummaryListsOneResultByDay) {
    test(u"R1"_s, {2024, 3, 5}, u"FAIL"_s);
    test(u"R2"_s, {2024, 3, 5}, u"PASS"_s);
    test(u"R3"_s, {2024, 3, 5}, u"FAIL"_s);
    test(u"R4"_s, {2024, 3, 6}, u"FAIL"_s);
    auto l = RptResultdteSummary();
    FillResultSummary(*l, env, {2024, 3, 5}, {2024, 3, 5}, u"FAIL"_s, profile, kStatementsNow.date());
    const PdfText t = print(*l);
    EXPECT_TRUE(t.find(u"SUMMARY OF VEHICLES FAILED"_s));
    // Rows are grouped by day, so two vehicles of one day share one date heading.
    EXPECT_EQ(t.findAll(u"Testdate :"_s).size(), 1);
    EXPECT_TRUE(t.find(u"R1"_s));
    EXPECT_TRUE(t.find(u"R3"_s));
    EXPECT_FALSE(t.find(u"R2"_s));
    EXPECT_FALSE(t.find(u"R4"_s));
    EXPECT_TRUE(t.find(u"From : 05/03/24"_s));
    EXPECT_TRUE(t.find(u"To : 05/03/24"_s));
    EXPECT_TRUE(t.find(u"Page 1 of 1"_s));
}

// One reading for each rule of the count: a listed type or Others, passed, failed, aborted,
// cancelled, without a result, on the next day and in another year.
TEST_F(Statements, DelhiSummaryCountsTypesOthersAndCancelledPasses) {
    const QDate may(2024, 5, 10);
    test(u"D01"_s, may, u"PASS"_s, u"BUS"_s);
    test(u"D02"_s, may, u"FAIL"_s, u"BUS"_s);
    test(u"D03"_s, may, u"PASS"_s, u"CAR"_s, 100, u"1"_s); // cancelled: its total, not its passed column
    test(u"D04"_s, may, u"PASS"_s, u"TRACTOR"_s);
    test(u"D05"_s, may, u"PASS"_s, u"TRACTOR"_s, 100, u"1"_s);
    test(u"D06"_s, may, u"ABORTED"_s, u"TRACTOR"_s);
    test(u"D07"_s, may, u""_s, u"TRACTOR"_s); // neither pass nor fail: daily Others failed only
    test(u"D08"_s, may.addDays(1), u"PASS"_s, u"DELIVARYVAN"_s);
    test(u"D09"_s, QDate(2023, 5, 10), u"PASS"_s, u"BUS"_s); // May of another year
    // Counts 1 to 31 May 2024, so D01 to D08 are in and D09, of May 2023, is out. Reading D07 is
    // handled differently by the monthly and the daily form.
    const DelhiCounts m = writeDelhiSummary(db(), {2024, 5, 1}, {2024, 5, 31}, true);
    const fx::db::Row r = db().first(u"SELECT * FROM DelhiSummary"_s);
    struct Expect {
        const char* column;
        int value;
    } const expected[] = {{"BUSTOT", 2},     {"BUSPASS", 1},    {"BUSFAIL", 1}, {"CARSTOT", 1},
                          {"CARSPASS", 0},   {"VANTOT", 1},     {"VANPASS", 1}, {"OthersTOT", 4},
                          {"OthersPass", 1}, {"OthersFail", 1}, {"tot", 8},     {"totrej", 2},
                          {"totpass", 3}};
    for (const Expect& e : expected)
        EXPECT_EQ(r.value(QLatin1String(e.column)).toInt(), e.value) << e.column;
    // The pass list gives the first and last passed serial, with two spaces on each side of the
    // word.
    EXPECT_EQ(r.text(u"PASSLIST"_s), u"D01  to  D08"_s);
    // Despite its name, this column lists the cancelled passes. The failed D02 is not in it.
    EXPECT_EQ(r.text(u"FAILLIST"_s), u"D03,D05"_s);
    EXPECT_EQ(m.cancelled, 2);
    // Each run replaces the row of the one before, so the table holds one.
    EXPECT_EQ(db().first(u"SELECT count(*) FROM DelhiSummary"_s).value(0).toInt(), 1);

    const DelhiCounts d = writeDelhiSummary(db(), may, may, false);
    // The daily form counts whatever did not pass as failed under Others, so D07 joins D06.
    EXPECT_EQ(d.failed[kDelhiTypes], 2); // ABORTED and the empty result
    // D08 was tested on the next day and drops out.
    EXPECT_EQ(d.tot, 7);

    auto l = RptDelmonthlysum();
    // The daily count above replaced the table's row, so the monthly one is written again before
    // it is printed.
    writeDelhiSummary(db(), {2024, 5, 1}, {2024, 5, 31}, true);
    FillDelhiSummary(*l, env, false, may, m.cancelled, profile);
    PdfText t = print(*l);
    // The printed order is total, failed, passed: "Total 8 2 3" stands for 8 tests, 2 failures and
    // 3 passes.
    for (const char* phrase : {"MONTHLY REPORT OF POLLUTION CHECKING CENTRES", "May,2024", "DL-07-0042",
                               "Others 4 1 1", "Total 8 2 3", "Bus 2 1 1", "D01 to D08", "D03,D05",
                               "Total No. of PUCC Cancelled : 2", "(Name & Sign. of Authorised Signatory)"})
        EXPECT_TRUE(t.find(QLatin1String(phrase))) << phrase << "\n" << t.text(1).toStdString();
    writeDelhiSummary(db(), may, may, false);
    l = RptDelDailysum();
    // Uses the daily row, where Others shows 2 failures instead of the monthly 1.
    FillDelhiSummary(*l, env, true, may, d.cancelled, profile);
    t = print(*l);
    EXPECT_TRUE(t.find(u"DAILY REPORT OF POLLUTION CHECKING CENTRES"_s));
    EXPECT_TRUE(t.find(u"May 10,2024"_s));
    EXPECT_TRUE(t.find(u"Others 4 2 1"_s));
}

// A report footer keeps with the report's last lines: however long the cancelled list, the signature is
// never alone on a page (with about 150 cancelled certificates the list ends at the foot of page 1).
TEST_F(Statements, DelhiSummarySignatureKeepsWithTheLastLines) {
    // Creates the one row that the updates in the loop change. There are no readings, so its
    // counts are zero.
    writeDelhiSummary(db(), {2024, 5, 1}, {2024, 5, 31}, true);
    QStringList serials;
    // The list grows by one serial each time, but pages are composed only from 135 on. That covers
    // the lengths around the page end without the cost of laying out the short ones.
    for (int cancelled = 1; cancelled <= 175; ++cancelled) {
        serials << QStringLiteral("DL07C%1").arg(cancelled + 1234500, 7, 10, QLatin1Char('0'));
        if (cancelled < 135) continue;
        SCOPED_TRACE(cancelled);
        // The long list goes straight into the column, so no readings have to be stored for it.
        db().exec(u"UPDATE DelhiSummary SET FAILLIST = ?"_s, {serials.join(u',')});
        auto l = RptDelmonthlysum();
        FillDelhiSummary(*l, env, false, {2024, 5, 10}, cancelled, profile);
        const fx::report::Document doc = fx::report::compose(*l, kStatementsNow);
        l->terminate();
        // Page indexes, with -1 for an item that was not found.
        int signature = -1, total = -1;
        QString printed;
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const auto& it : doc.pages[p].items) {
                if (it.name == u"Label9"_s) signature = p;
                if (it.name == u"Label5"_s) total = p;
                // A list that runs over a page end is split into several items with the same name.
                // Joined in page order they must give back the full text.
                if (it.name == u"txtFAILLIST"_s) printed += it.text;
            }
        ASSERT_GE(signature, 0);
        EXPECT_EQ(signature, total);            // with the last line of the summary, never alone
        EXPECT_EQ(printed, serials.join(u',')); // every number once, in order
    }
}

// Each list is chosen with selectStateList and then printed. A false result means there is nothing
// to print.
TEST_F(Statements, KarnatakaAndDelhiListsFromTheChosenSelection) {
    const QDate day(2024, 3, 5);
    test(u"K1"_s, day, u"PASS"_s);
    test(u"K2"_s, day, u"PASS"_s);
    // A rejected report of a day with passes only has nothing to show.
    EXPECT_FALSE(selectStateList(env, StateList::KarnatakaRejects, day, day));
    // Adds the one failure, so the same selection that was empty a moment ago now has a row.
    test(u"K3"_s, day, u"FAIL"_s, u"TRUCK"_s);
    ASSERT_TRUE(selectStateList(env, StateList::KarnatakaRejects, day, day));
    auto l = RptKA_report();
    FillKAReport(*l, env, day, false, true, profile, kStatementsNow);
    PdfText t = print(*l);
    EXPECT_TRUE(t.find(u"Daily Report On Pollution-checks :"_s));
    EXPECT_TRUE(t.find(u"Mar 05,2024"_s));
    // The vehicle number comes from the order of insertion: K3 was stored third.
    EXPECT_TRUE(t.find(u"KA01AB0003"_s));
    EXPECT_FALSE(t.find(u"KA01AB0001"_s));
    // The rejected form has no validity column. The monthly form below does have one.
    EXPECT_FALSE(t.find(u"Valid Upto"_s));
    EXPECT_TRUE(t.find(u"Time : 15:04"_s));

    // Replaces the rejected selection. The monthly flag passed to the fill must agree with the
    // list chosen here.
    ASSERT_TRUE(selectStateList(env, StateList::KarnatakaMonth, {2024, 3, 1}, {2024, 3, 31}));
    l = RptKA_report();
    FillKAReport(*l, env, day, true, false, profile, kStatementsNow);
    t = print(*l);
    EXPECT_TRUE(t.find(u"Monthly Report On Pollution-checks :"_s));
    EXPECT_TRUE(t.find(u"Mar,2024"_s));
    EXPECT_TRUE(t.find(u"Valid Upto"_s));
    EXPECT_EQ(t.pageSize(1).width() > t.pageSize(1).height(), true); // landscape

    ASSERT_TRUE(selectStateList(env, StateList::DelhiDay, day, day));
    l = RptDelhi();
    FillDelhi(*l, env, day, profile, kStatementsNow.date());
    t = print(*l);
    for (const char* phrase :
         {"DAILY REPORT FOR DIESEL VEHICLES", "( GREEN WAY PUC CENTRE )", "( DL-07-0042 )",
          "TEST DATE : 05/03/2024", "REPORT DATE : 20/03/2024", "Diesel"})
        EXPECT_TRUE(t.find(QLatin1String(phrase))) << phrase << "\n" << t.text(1).toStdString();
}

// The first-column word on the line of each vehicle number, in the order the numbers come.
QStringList numbersBeside(const PdfText& t, const QStringList& vehicles, int left) {
    // left is given in twips, and the page text is in points: 500 twips are 25 points. The word
    // must start within half a point of that, on the line of the vehicle number.
    QStringList out;
    for (const QString& v : vehicles) {
        const auto hit = t.find(v);
        // Stays in the result when the vehicle is missing or has no word in that column, so the
        // output keeps one entry for each vehicle.
        QString n = QStringLiteral("(none)");
        if (hit)
            for (const auto& w : t.words(hit->page))
                if (std::abs(w.box.center().y() - hit->box.center().y()) < 2 &&
                    std::abs(w.box.left() - fx::test::twipsToPoints(left)) < 0.5)
                    n = w.text;
        out << n;
    }
    return out;
}

// The vehicle numbers in the order they print, page by page and top to bottom.
QStringList printedOrder(const PdfText& t, const QString& prefix) {
    // Gathered first and sorted afterwards, because text in a PDF need not be stored in the order
    // in which it appears on the page.
    QVector<fx::test::PdfWord> hits;
    for (const auto& w : t.words())
        if (w.text.startsWith(prefix)) hits << w;
    // Sorted by page, then by the top edge. The stable sort keeps the reading order for words of
    // equal height on the page.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        return a.page != b.page ? a.page < b.page : a.box.top() < b.box.top();
    });
    QStringList out;
    for (const auto& w : hits)
        out << w.text;
    return out;
}

// The old database gave a day's rows in the order they were stored; the date index gives them by result
// and class. Each list keeps the stored order (the Delhi day by test time, then stored order), and numbers
// its rows 1, 2, 3 down the first column.
TEST_F(Statements, StateListsKeepTheStoredOrder) {
    const QDate day(2024, 3, 5);
    // The serials, results, types and times are mixed so that sorting by any of them gives an
    // order other than the stored one: K5, K2, K9, K1, K7.
    struct Row {
        const char* serial;
        const char* result;
        const char* type;
        QTime time;
    } const rows[] = {
        {"K5", "PASS", "TRUCK", QTime(9, 0)}, {"K2", "FAIL", "BUS", QTime(9, 0)},
        {"K9", "PASS", "BUS", QTime(8, 30)},  {"K1", "ABORTED", "CAR", QTime(10, 0)},
        {"K7", "FAIL", "CAR", QTime(9, 0)},
    };
    // Inserted in the order of the table above, which is the stored order the lists are compared
    // with.
    for (const Row& r : rows)
        station.insertReading({{u"Serialno"_s, QLatin1String(r.serial)},
                               {u"Testdate"_s, day},
                               {u"Testtime"_s, r.time},
                               {u"Result"_s, QLatin1String(r.result)},
                               {u"vehicletype"_s, QLatin1String(r.type)},
                               {u"VehicleNo"_s, QStringLiteral("KA01VN%1").arg(QLatin1String(r.serial))}});
    // Turns serials into the vehicle numbers stored with them. The prefix differs from the default
    // numbers, so printedOrder finds just these.
    const auto vehicles = [](std::initializer_list<const char*> serials) {
        QStringList out;
        for (const char* s : serials)
            out << QStringLiteral("KA01VN%1").arg(QLatin1String(s));
        return out;
    };
    // The day list and the rejected list keep the stored order, and the latter includes the
    // aborted K1. The monthly list goes by serial. The Delhi list goes by time: K9 at 8:30, then
    // K5, K2 and K7, all at 9:00, in stored order, then K1 at 10:00.
    struct Case {
        StateList list;
        QStringList order;
    } const cases[] = {
        {StateList::KarnatakaDay, vehicles({"K5", "K2", "K9", "K1", "K7"})},
        {StateList::KarnatakaRejects, vehicles({"K2", "K1", "K7"})},
        {StateList::KarnatakaMonth, vehicles({"K1", "K2", "K5", "K7", "K9"})},
        {StateList::DelhiDay, vehicles({"K9", "K5", "K2", "K7", "K1"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.list));
        // The monthly selection gets a longer range, the others a single day. The readings are the
        // same for all.
        ASSERT_TRUE(
            selectStateList(env, c.list, day, c.list == StateList::KarnatakaMonth ? day.addDays(20) : day));
        const bool delhi = c.list == StateList::DelhiDay;
        auto l = delhi ? RptDelhi() : RptKA_report();
        if (delhi)
            FillDelhi(*l, env, day, profile, kStatementsNow.date());
        else
            FillKAReport(*l, env, day, c.list == StateList::KarnatakaMonth,
                         c.list == StateList::KarnatakaRejects, profile, kStatementsNow);
        const PdfText t = print(*l);
        EXPECT_EQ(printedOrder(t, u"KA01VN"_s), c.order);
        QStringList numbers;
        for (int i = 1; i <= c.order.size(); ++i)
            numbers << QString::number(i);
        // The numbers must run 1, 2, 3 along the printed order, so they are given after sorting
        // and not taken from the stored rows.
        EXPECT_EQ(numbersBeside(t, c.order, 500), numbers);
    }
}

// The readings are stored out of serial order, with one of them in the next month.
TEST_F(Statements, KeralaListNumbersTheMonthsTestsBySerial) {
    test(u"KL3"_s, {2024, 2, 20}, u"FAIL"_s, u"4W CAR"_s);
    test(u"KL1"_s, {2024, 2, 1}, u"PASS"_s, u"BUS"_s);
    test(u"KL2"_s, {2024, 2, 29}, u"PASS"_s, u"TRUCK"_s);
    test(u"KL9"_s, {2024, 3, 1}, u"PASS"_s, u"CAR"_s);
    // A row left from an earlier run. The fill has to clear it, or there would be four rows
    // instead of three.
    db().exec(u"INSERT INTO tempreading (Serialno, Sno) VALUES ('stale', 7)"_s);
    // The range ends on 29 February, as 2024 is a leap year, and KL2 was tested on that day.
    EXPECT_EQ(fillTempreading(db(), {2024, 2, 1}, {2024, 2, 29}), 3);
    const auto rows =
        db().query(u"SELECT Sno, Serialno, vehicletype, Result FROM tempreading ORDER BY Sno"_s);
    ASSERT_EQ(rows.size(), 3);
    // Numbers follow the serial and not the insertion: KL1 was stored second and gets 1, KL3 was
    // stored first and gets 3.
    EXPECT_EQ(rows[0].text(1), u"KL1"_s);
    EXPECT_EQ(rows[2].text(1), u"KL3"_s);
    EXPECT_EQ(rows[2].text(2), u"4W CAR"_s);
    EXPECT_EQ(rows[0].value(0).toInt(), 1);
    EXPECT_EQ(rows[2].value(0).toInt(), 3);
    auto l = RptKerala();
    // Any day of the month will do here: the heading shows the month and year.
    FillKerala(*l, env, {2024, 2, 10}, profile);
    const PdfText t = print(*l);
    // KL1 was the second reading stored, so its line carries the vehicle number KA01AB0002.
    for (const char* phrase : {"Report to Regional Transport", "for the month of February,2024",
                               "Licence No. : DL-07-0042", "1 KA01AB0002 BUS PASS KL1 01/02/2024", "Seal"})
        EXPECT_TRUE(t.find(QLatin1String(phrase))) << phrase << "\n" << t.text(1).toStdString();
}

// The table has a row for each possible day, whatever the length of the month, and counts passes
// and rejections by vehicle class.
TEST_F(Statements, MaduraiStatementHasThirtyOneRowsAndCountsByClass) {
    // The class comes from the type's text. "3W AUTO" is recognised by its beginning, and a truck
    // falls into the last class, whose columns are the "other" ones.
    EXPECT_EQ(maduraiClassOf(u"BUS"_s), 3);
    EXPECT_EQ(maduraiClassOf(u"3W AUTO"_s), 1);
    EXPECT_EQ(maduraiClassOf(u"TRUCK"_s), 4);
    test(u"M2"_s, {2024, 4, 3}, u"PASS"_s, u"BUS"_s);
    test(u"M1"_s, {2024, 4, 3}, u"FAIL"_s, u"3W"_s);
    test(u"M3"_s, {2024, 4, 3}, u"PASS"_s, u"2W"_s);
    test(u"M4"_s, {2024, 4, 30}, u"ABORTED"_s, u"TRUCK"_s);
    test(u"M5"_s, {2024, 5, 1}, u"PASS"_s, u"BUS"_s); // next month
    const MaduraiTotals t = fillRepmad(db(), 2024, 4);
    EXPECT_EQ(t.passed, 2);
    // M1 failed and M4 was aborted: here an aborted test counts as rejected.
    EXPECT_EQ(t.rejected, 2);
    // First and last go by serial. M2 and M3 are the passes, M1 and M4 the rejections.
    EXPECT_EQ(t.passFirst, u"M2"_s);
    EXPECT_EQ(t.passLast, u"M3"_s);
    EXPECT_EQ(t.rejFirst, u"M1"_s);
    EXPECT_EQ(t.rejLast, u"M4"_s);
    const auto rows = db().query(u"SELECT * FROM repmad ORDER BY nos"_s);
    ASSERT_EQ(rows.size(), 31);
    // Rows are ordered by day, so index 2 is 3 April.
    EXPECT_EQ(rows[2].value(u"Buspass"_s).toInt(), 1);
    EXPECT_EQ(rows[2].value(u"3wrej"_s).toInt(), 1);
    EXPECT_EQ(rows[2].value(u"2wpass"_s).toInt(), 1);
    // Issued counts both results: two passes and one rejection on that day.
    EXPECT_EQ(rows[2].value(u"Issued"_s).toInt(), 3);
    // Two vehicles passed on that day, M2 and M3, and the column keeps the later serial.
    EXPECT_EQ(rows[2].text(u"PassID"_s), u"M3"_s);
    EXPECT_EQ(rows[2].text(u"RejID"_s), u"M1"_s);
    EXPECT_EQ(rows[29].value(u"otherrej"_s).toInt(), 1);
    // April has 30 days, so row 31 exists with a count of zero.
    EXPECT_EQ(rows[30].value(u"nos"_s).toInt(), 31);
    EXPECT_EQ(rows[30].value(u"Issued"_s).toInt(), 0);

    fx::StationProfile p = profile;
    auto l = RptMadurai();
    // Prints from the table filled above, with the first and last serials taken from t.
    FillMadurai(*l, env, {2024, 4, 15}, t, p, kStatementsNow.date());
    const PdfText pdf = print(*l);
    for (const char* phrase :
         {"VEHICLE EMISSION CHECK CENTRE", "Report for the month of Apr 2024", "12 MG ROADKAROL BAGH",
          "Report Generated on : 20-Mar-2024", "For GREEN WAY PUC CENTRE", "31"})
        EXPECT_TRUE(pdf.find(QLatin1String(phrase))) << phrase << "\n" << pdf.text(1).toStdString();

    EXPECT_TRUE(rightOf(pdf, u"Passed :"_s).startsWith(u"2 "_s)) << rightOf(pdf, u"Passed :"_s).toStdString();
    EXPECT_TRUE(rightOf(pdf, u"Rejected :"_s).startsWith(u"2"_s));
    EXPECT_EQ(rightOf(pdf, u"Issued :"_s), u"4"_s);
    // Five classes, each with passed then rejected: two-wheelers 1 0, three-wheelers 0 1, the next
    // class 0 0, buses 1 0 and others 0 1. Together they make the 4 vehicles at the end of the
    // line.
    EXPECT_EQ(rightOf(pdf, u"Total"_s), u"1 0 0 1 0 0 1 0 0 1 Total No. of vehicles 4"_s);
    // An empty month: zeros and "----".
    const MaduraiTotals none = fillRepmad(db(), 2024, 6);
    EXPECT_EQ(none.passFirst, u"----"_s);
    EXPECT_EQ(none.rejLast, u"----"_s);
    // A month without tests still gets its 31 rows, even June with its 30 days.
    EXPECT_EQ(db().first(u"SELECT count(*), total(Issued) FROM repmad"_s).value(0).toInt(), 31);
}

} // namespace

namespace {

// The old database compared text without case: a station whose categories and results are spelt "Bus"
// and "Pass" counts and filters them as "BUS" and "PASS", in every statement.
TEST_F(Statements, StoredTextComparesWithoutCase) {
    // Five readings of one day in mixed spelling. Each statement below has to count the same 3
    // passes, 1 failure and 1 aborted test.
    const QDate day(2024, 5, 10);
    test(u"C1"_s, day, u"Pass"_s, u"Bus"_s, 100);
    test(u"C2"_s, day, u"FAIL"_s, u"bus"_s, 200);
    test(u"C3"_s, day, u"pass"_s, u"Delivaryvan"_s, 50);
    test(u"C4"_s, day, u"Aborted"_s, u"Tractor"_s, 70);
    test(u"C5"_s, day, u"PASS"_s, u"BUS"_s, 30);

    const DelhiCounts d = countDelhi(db(), day, day, true);
    // Index 0 is the bus column: "Bus", "bus" and "BUS" are C1, C2 and C5. Of these C2 failed.
    EXPECT_EQ(d.total[0], 3);  // every bus, whatever its spelling
    EXPECT_EQ(d.passed[0], 2); // "Pass" passed
    EXPECT_EQ(d.failed[0], 1);
    // Index 4 is the van column, with C3 alone in it.
    EXPECT_EQ(d.total[4], 1);
    EXPECT_EQ(d.passed[4], 1);
    EXPECT_EQ(d.total[kDelhiTypes], 1); // only the tractor is Others
    EXPECT_EQ(d.failed[kDelhiTypes], 1);
    EXPECT_EQ(d.passList, u"C1  to  C5"_s);

    // The fee report's type filter: one type is every spelling of it.
    ASSERT_EQ(FEE_REPORT(db(), day, day, u"BUS"_s), 1);
    // The filter takes the three buses whatever their result: 100 + 200 + 30 = 330.
    const fx::db::Row fee = db().first(u"SELECT type, Fee FROM feesummary"_s);
    EXPECT_EQ(fee.text(0), u"3"_s);
    EXPECT_DOUBLE_EQ(fee.value(1).toDouble(), 330);

    const YearCounts y = yearlyCounts(db(), {2024, false});
    // Index 4 is May, the fifth month of a calendar year.
    EXPECT_EQ(y.passed[4], 3);
    EXPECT_EQ(y.failed[4], 1);
    EXPECT_EQ(y.aborted[4], 1);

    const MaduraiTotals m = fillRepmad(db(), 2024, 5);
    EXPECT_EQ(m.passed, 3);
    // The failed C2 and the aborted C4.
    EXPECT_EQ(m.rejected, 2);
    bool found = false;
    EXPECT_EQ(countGujarat(db(), day, day, &found).totalPassed, 3);

    // The result-wise summary of "PASS" lists every spelling of it.
    fx::data::Command& c = env.command(u"Resultdtewise_Grouping"_s);
    // The parameters go by position: first day, last day, result.
    c.setParameter(0, day);
    c.setParameter(1, day);
    c.setParameter(2, QStringLiteral("PASS"));
    // A reference to the command's own result, so it is read before close() and not after.
    const auto& passes = c.result();
    ASSERT_EQ(passes.groups.size(), 1); // "Pass", "pass" and "PASS": one group of the day
    EXPECT_EQ(passes.groups[0].children.size(), 3);
    c.close();

    // The Karnataka rejected list and the menus' check queries.
    ASSERT_TRUE(selectStateList(env, StateList::KarnatakaRejects, day, day));
    // C2 and C4: the rejected list takes in "FAIL" and "Aborted" alike.
    EXPECT_EQ(env.command(u"KA_Summary"_s).recordCount(), 2);
    // The next day holds this reading alone, so the two checks below can succeed only if "Fail" is
    // matched without regard to case.
    test(u"C6"_s, day.addDays(1), u"Fail"_s, u"BUS"_s);
    EXPECT_TRUE(listHasRows(db(), RecordList::DelhiRejected, day.addDays(1), day.addDays(1)));
    EXPECT_TRUE(listHasRows(db(), RecordList::Rejected, day.addDays(1), day.addDays(1)));
}

} // namespace
