// The period summaries on a real station: the period, the menus' check queries, the Gujarat counts in
// GJ_SUM, and each summary's PDF read back.
#include "PdfText.h"
#include "TempStation.h"
#include "data/DataEnvironment.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"
#include "reports/GujaratSummary.h"
#include "reports/ReportPeriod.h"
#include "reports/SummaryLayouts.h"
#include "store/StationProfile.h"
#include "store/Upgrade.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace fx::reports;
using fx::test::PdfText;
using fx::test::TempStation;
using fx::test::twipsToPoints;

namespace {

// Fills a temporary station database with readings, runs the period checks, the Gujarat counts and
// the summary layouts over them, and compares the outcome with counts, words and positions worked
// out by hand. Layout tests turn picked dates into a period, fill a layout, compose it, and look
// at either the composed pages or the words read back from the written PDF. The fixture supplies
// the station, its data environment, the profile and an output folder; readings pile up within one
// test, so later checks also see earlier rows. The fixed clock here makes the printed report date
// and time predictable.
const QDateTime kSummaryNow(QDate(2024, 3, 20), QTime(15, 4, 5));

// GoogleTest builds a new fixture object for each test, so readings, the GJ_SUM row and PDF files
// do not carry over from one test to the next.
class SummaryReports : public ::testing::Test {
protected:
    // The tests look for these exact values in the printed pages, so changing one here means
    // changing the expected words too. The West Bengal heading, for example, joins both address
    // lines, the state and the phone number with commas.
    void SetUp() override {
        profile.StationName = u"GREEN WAY PUC CENTRE"_s;
        profile.AddressLine1 = u"12 MG ROAD"_s;
        profile.AddressLine2 = u"NAVRANGPURA"_s;
        profile.StateName = u"GUJARAT"_s;
        profile.PhoneNo = u"0791234567"_s;
        // The hyphen after GJ keeps this code apart from serials such as GJ01000001, which the
        // long-list test collects by their prefix.
        profile.CentreCode = u"GJ-01-0042"_s;
    }
    // Inserts one reading. The defaults give an uncancelled four-wheeler, so a test names only
    // what matters to it; cancel is passed as the text 0 or 1.
    void test(const QString& serial, QDate day, const QString& result, const QString& type = u"4W CAR"_s,
              const QString& cancel = u"0"_s) {
        station.insertReading({{u"Serialno"_s, serial},
                               {u"Testdate"_s, day},
                               {u"Result"_s, result},
                               {u"vehicletype"_s, type},
                               {u"cancel"_s, cancel},
                               {u"Oavg"_s, u"41.5"_s},
                               {u"Kavg"_s, u"1.21"_s}});
    }
    // Composes the layout at the fixed clock, writes it and reads it back before returning. The
    // file takes the layout's name, so two layouts of one name in a test use the same path one
    // after the other. Layouts are terminated here, so a caller must not do it again.
    PdfText print(fx::report::Layout& l) {
        const QString path = dir.filePath(l.name() + u".pdf"_s);
        QString error;
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a value
        // and cannot be used in a function that returns one.
        EXPECT_TRUE(fx::report::writePdf(fx::report::compose(l, kSummaryNow), path, &error))
            << error.toStdString();
        l.terminate();
        PdfText t = PdfText::read(path);
        EXPECT_TRUE(t.ok()) << t.error().toStdString();
        return t;
    }
    TempStation station;
    // Declared after station because members are initialised in declaration order and destroyed in
    // reverse: the connection must exist before env is built and outlive it.
    fx::data::DataEnvironment env{station.main()};
    fx::StationProfile profile;
    QTemporaryDir dir;
};

TEST(ReportPeriod, DaysAsPickedMonthsWhole) {
    // The picked dates and the month flag go in; first and last are the bounds expected back.
    struct Case {
        QDate from, to;
        bool months;
        QDate first, last;
    } const cases[] = {
        {{2024, 3, 5}, {2024, 3, 5}, false, {2024, 3, 5}, {2024, 3, 5}},
        {{2024, 1, 20}, {2024, 3, 2}, true, {2024, 1, 1}, {2024, 3, 31}},
        {{2024, 2, 10}, {2024, 2, 10}, true, {2024, 2, 1}, {2024, 2, 29}},
        {{2023, 2, 10}, {2023, 2, 10}, true, {2023, 2, 1}, {2023, 2, 28}},
        {{2023, 12, 5}, {2024, 4, 1}, true, {2023, 12, 1}, {2024, 4, 30}},
    };
    // With months set, 20 January to 2 March 2024 must widen to 1 January to 31 March. The two
    // February cases differ only in the year, so they check that the last day follows leap years:
    // 29 in 2024, 28 in 2023.
    for (const Case& c : cases) {
        const ReportPeriod p = periodOf(c.from, c.to, c.months);
        EXPECT_EQ(p.from, c.first) << c.from.toString().toStdString();
        EXPECT_EQ(p.to, c.last) << c.to.toString().toStdString();
    }
}

TEST_F(SummaryReports, CheckQueriesOfTheRecordLists) {
    const QDate day(2024, 3, 5);
    test(u"A1"_s, day, u"ABORTED"_s);
    // Passed but cancelled, on a day of its own, so a match on that day can come only from this
    // reading.
    test(u"C1"_s, day.addDays(1), u"PASS"_s, u"4W"_s, u"1"_s);
    test(u"P1"_s, day.addDays(2), u"PASS"_s);
    auto has = [this](RecordList l, QDate a, QDate b) { return listHasRows(station.main(), l, a, b); };
    // An aborted-only day: the general menu lists it as rejected, the Delhi menu does not.
    EXPECT_TRUE(has(RecordList::Rejected, day, day));
    // Same day and same reading as the check above; only the list kind differs.
    EXPECT_FALSE(has(RecordList::DelhiRejected, day, day));
    EXPECT_TRUE(has(RecordList::DateRange, day, day));
    EXPECT_FALSE(has(RecordList::DelhiCancelled, day, day));
    EXPECT_TRUE(has(RecordList::DelhiCancelled, day.addDays(1), day.addDays(1)));
    // The last reading is on the third day, 7 March, so 8 to 14 March is empty.
    EXPECT_FALSE(has(RecordList::DateRange, day.addDays(3), day.addDays(9)));
    EXPECT_TRUE(has(RecordList::DateRange, day.addDays(2), day.addDays(9))); // From is inclusive
    // These two days hold only passes, one of them cancelled: a cancelled pass does not count as a
    // rejection.
    EXPECT_FALSE(has(RecordList::Rejected, day.addDays(1), day.addDays(2)));
}

TEST_F(SummaryReports, GujaratCountsEachTestOnceByClass) {
    const QDate day(2024, 3, 5);
    test(u"S01"_s, day, u"PASS"_s, u"2W SCOOTER"_s);
    test(u"S02"_s, day, u"FAIL"_s, u"3W AUTO"_s);
    test(u"S03"_s, day, u"PASS"_s, u"4W CAR"_s, u"1"_s); // cancelled: its class and cancelled only
    test(u"S04"_s, day, u"ABORTED"_s, u"6W TRUCK"_s);
    test(u"S05"_s, day, u"PASS"_s, u"10W TRUCK"_s);
    test(u"S06"_s, day, u"FAIL"_s, u"TRAILER"_s); // trailers: anything not 1, 2, 3, 4, 6
    test(u"S07"_s, day, u"PASS"_s, u""_s);
    test(u"S08"_s, day, u"PASS"_s, u"4W CAR"_s);
    test(u"S09"_s, day.addDays(1), u"PASS"_s, u"2W"_s); // outside the period

    GujaratSummary s;
    // Counts the eight readings of the day into GJ_SUM; the row is then read straight from the
    // table rather than through the returned summary.
    ASSERT_TRUE(GJ_SUMMARY(station.main(), day, day, &s));
    const fx::db::Row row = station.main().first(u"SELECT * FROM GJ_SUM"_s);
    // The totals split the eight readings without overlap: rejected S02, S04 and S06, passed S01,
    // S05, S07 and S08, cancelled S03, so 3 + 4 + 1 = 8. Tot4W is 2 from S03 and S08, but Pass4W
    // is 1 because the cancelled S03 is left out.
    struct Expect {
        const char* column;
        int value;
    } const expected[] = {
        {"Tot2W", 1},    {"Pass2W", 1},     {"Rej3W", 1},      {"Tot4W", 2},
        {"Can4W", 1},    {"Pass4W", 1},     {"Rej4W", 0},      {"Rej6W", 1},
        {"Pass10W", 1},  {"Tottrailor", 2}, {"Rejtrailor", 1}, {"Passtrailor", 1},
        {"totcheck", 8}, {"totrej", 3},     {"totpass", 4},    {"totcam", 1},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(row.value(QLatin1String(e.column)).toInt(), e.value) << e.column;
    EXPECT_EQ(row.text(u"passlist"_s), u"S01,S05,S07,S08"_s);
    // Built from the first and last passed serials, so the rejected and cancelled numbers between
    // them fall inside the printed range.
    EXPECT_EQ(row.text(u"issuedlist"_s), u"S01   TO   S08"_s);
    EXPECT_EQ(row.text(u"rejlist"_s), u"S02,S04,S06"_s);
    EXPECT_EQ(row.text(u"canlist"_s), u"S03"_s);

    // A period without a pass: single spaces; the one row is rewritten, not added to.
    ASSERT_TRUE(GJ_SUMMARY(station.main(), day.addDays(-30), day.addDays(-1), nullptr) == false);
    // Only a failed reading, inserted after the empty-period check, and with neither class nor
    // cancel flag given.
    station.insertReading(
        {{u"Serialno"_s, u"F1"_s}, {u"Testdate"_s, QDate(2024, 2, 1)}, {u"Result"_s, u"FAIL"_s}});
    // A period with readings but no pass still succeeds; only one with no readings returned false
    // above.
    ASSERT_TRUE(GJ_SUMMARY(station.main(), QDate(2024, 2, 1), QDate(2024, 2, 29)));
    const auto rows = station.main().query(u"SELECT issuedlist, passlist, canlist, rejlist FROM GJ_SUM"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].text(0), u" "_s);
    EXPECT_EQ(rows[0].text(1), u" "_s);
    EXPECT_EQ(rows[0].text(2), u" "_s);
    EXPECT_EQ(rows[0].text(3), u"F1"_s);
}

TEST_F(SummaryReports, GujaratSummaryPrintsEverySerialOfALongList) {
    QStringList serials;
    for (int i = 1; i <= 300; ++i) {
        // Zero-padded to six digits, so 7 gives GJ01000007 and sorting as text agrees with sorting
        // by number.
        serials << u"GJ01%1"_s.arg(i, 6, 10, QChar(u'0'));
        test(serials.last(), QDate(2024, 3, 5), u"FAIL"_s, u"4W"_s);
    }
    // A cancelled pass in the same period: it brings the checked total to 301 without joining the
    // 300 rejected serials.
    test(u"GJ01999999"_s, QDate(2024, 3, 5), u"PASS"_s, u"2W"_s, u"1"_s);
    GujaratSummary s;
    // Must run before the fill, which takes the cancelled total from the summary it returns.
    ASSERT_TRUE(GJ_SUMMARY(station.main(), QDate(2024, 3, 1), QDate(2024, 3, 31), &s));
    auto l = RptGJ_Sum();
    FillGJSum(*l, env, periodOf(QDate(2024, 3, 1), QDate(2024, 3, 31), true), profile, s.totalCancelled);
    const PdfText pdf = print(*l);
    QString printed;
    // The list wraps over many lines, so its pieces are joined again without a separator. The
    // commas are part of the printed words; the cancelled serial is skipped because it belongs to
    // another list.
    for (const auto& w : pdf.words())
        if (w.text.startsWith(u"GJ01"_s) && w.text != u"GJ01999999"_s && !w.text.startsWith(u"GJ-"_s))
            printed += w.text;
    // Compares the whole sequence, so a serial that is lost, repeated, cut or out of order at a
    // line or page break fails here.
    EXPECT_EQ(printed, serials.join(u','));
    for (const char* t :
         {"GREEN WAY PUC CENTRE", "GJ-01-0042", "For Month Of : March,2024", "Vehicles Cancelled",
          "Total No. of PUCC Cancelled :1", "(Stamp & Signature of Authorised person)"})
        EXPECT_TRUE(pdf.find(QString::fromUtf8(t))) << t << " in " << pdf.text(1).toStdString();
    // The total row: 301 checked, 300 rejected, 0 passed, 1 cancelled, in their columns.
    std::optional<fx::test::PdfWord> total;
    // The word Total also occurs in other text, such as the cancelled line, so the row label is
    // recognised by its left edge at 600 twips, which is 30 points.
    for (const auto& w : pdf.words(1))
        if (!total && w.text == u"Total"_s && std::abs(w.box.left() - twipsToPoints(600)) < 0.5) total = w;
    // Fatal, because the loop below dereferences it.
    ASSERT_TRUE(total);
    // Short numbers such as 0 and 1 can turn up elsewhere on the page, so each must share the
    // label's line within one point and start at its own column within half a point.
    for (auto [text, left] : {std::pair{"301", 3100}, {"300", 5200}, {"0", 7300}, {"1", 9400}}) {
        bool found = false;
        for (const auto& w : pdf.words(1))
            if (w.text == QLatin1String(text) && std::abs(w.box.top() - total->box.top()) < 1 &&
                std::abs(w.box.left() - twipsToPoints(left)) < 0.5)
                found = true;
        EXPECT_TRUE(found) << text;
    }
}

TEST_F(SummaryReports, DateWiseSummaryGroupsByDayAndResult) {
    const QDate day(2024, 3, 5);
    // Enough rows that the list runs over pages.
    station.main().begin();
    // The day follows i % 3 and the result i % 4. As 3 and 4 share no factor, each of the three
    // days gets both results, 10 fails and 30 passes, which makes six groups. S0004, for instance,
    // is a fail on 6 March.
    for (int i = 1; i <= 120; ++i)
        test(u"S%1"_s.arg(i, 4, 10, QChar(u'0')), day.addDays(i % 3), i % 4 ? u"PASS"_s : u"FAIL"_s);
    station.main().commit();
    auto l = RptDailySummary();
    FillDailySummary(*l, env, periodOf(day, day.addDays(2), false), profile, kSummaryNow);
    // Composed here instead of through print(), because the page count is needed for the footer
    // checks.
    const fx::report::Document doc = fx::report::compose(*l, kSummaryNow);
    ASSERT_GE(doc.pageCount(), 2);
    const QString path = dir.filePath(u"daily.pdf"_s);
    ASSERT_TRUE(fx::report::writePdf(doc, path));
    l->terminate();
    const PdfText pdf = PdfText::read(path);
    for (const char* t : {"DAILY SUMMARY", "GREEN WAY PUC CENTRE", "NAVRANGPURA", "Report Date : 20/03/2024",
                          "From : 05/03/2024", "To : 07/03/2024", "Serial No.", "Valid Upto"})
        EXPECT_TRUE(pdf.find(QString::fromUtf8(t), 1)) << t << " in " << pdf.text(1).toStdString();
    EXPECT_TRUE(pdf.find(u"Page 1 of %1"_s.arg(doc.pageCount()), 1));
    EXPECT_TRUE(pdf.find(u"Page %1 of %1"_s.arg(doc.pageCount()), doc.pageCount()));
    // Two groups on one day, one per result; each row under its own.
    EXPECT_EQ(pdf.findAll(u"Testdate :"_s).size(), 6);
    const auto s4 = pdf.find(u"S0004"_s);
    ASSERT_TRUE(s4);
    EXPECT_NEAR(s4->box.left(), twipsToPoints(600), 0.5);

    // One day, and month mode.
    auto one = RptDailySummary();
    // From and To are the same day, so the heading shows a single date instead of a range.
    FillDailySummary(*one, env, periodOf(day, day, false), profile, kSummaryNow);
    EXPECT_TRUE(print(*one).find(u"Date : 05/03/2024"_s));
    auto months = RptDailySummary();
    // The picked 9 January to 1 March widens to whole months, and the heading names the months
    // rather than the days.
    FillDailySummary(*months, env, periodOf(QDate(2024, 1, 9), QDate(2024, 3, 1), true), profile,
                     kSummaryNow);
    const PdfText m = print(*months);
    EXPECT_TRUE(m.find(u"Monthly Summary"_s));
    EXPECT_TRUE(m.find(u"From : January"_s));
    EXPECT_TRUE(m.find(u"To : March"_s));
}

// The pages that end on a group header: its last header lies below its last detail row.
QStringList pagesEndingOnAHeader(const fx::report::Document& doc) {
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        // Starting both at -1 means a page with neither kind of item is not reported, while a page
        // holding only a header is.
        int header = -1, detail = -1;
        for (const auto& it : doc.pages[p].items) {
            if (it.name == u"txtTestdate"_s) header = std::max(header, it.rect.top());
            if (it.name == u"txtSerialno"_s) detail = std::max(detail, it.rect.top());
        }
        // Pages are reported counting from 1, so a failed comparison names the printed page.
        if (header > detail) out << QString::number(p + 1);
    }
    return out;
}

// A group header never stands alone at the foot of a page. The first group has as many rows as put the
// second group's header where it fits but its first row does not: the same layout without the rule ends
// the page on it.
TEST_F(SummaryReports, DateWiseSummaryNeverEndsAPageOnAGroupHeader) {
    // Used only for its measurements, so the row count below follows the design if section heights
    // or margins change.
    const auto design = RptDailySummary();
    auto height = [&](const char* section) { return design->section(QLatin1String(section))->height; };
    const int top = design->topMargin + height("ReportHeader") + height("PageHeader");
    const int bottom = design->pageSizeTwips().height() - design->bottomMargin - height("PageFooter");
    const int header = height("Dailysummary_Header"), row = height("Dailysummary_Detail");
    // Leaves room for both group headers, then fills the rest with rows, rounding down. If the
    // space were 1000, a header 100 and a row 90, 800 / 90 gives 8 rows; with both headers that
    // uses 920, and the 80 left is too little for another row.
    const int first = (bottom - top - 2 * header) / row;
    const QDate day(2024, 3, 1);
    int n = 0;
    station.main().begin();
    // The fails form the first group and fill the page; the three passes form the second, whose
    // header lands at the foot.
    for (int i = 0; i < first + 3; ++i)
        test(u"S%1"_s.arg(++n, 4, 10, QChar(u'0')), day, i < first ? u"FAIL"_s : u"PASS"_s);
    station.main().commit();
    // Builds a new layout over the same rows each time, so the two runs differ only in
    // keepWithNext. The flag is overridden after the fill and before composing.
    auto compose = [&](bool keep) {
        auto l = RptDailySummary();
        FillDailySummary(*l, env, periodOf(day, day, false), profile, kSummaryNow);
        l->section(u"Dailysummary_Header"_s)->keepWithNext = keep;
        const fx::report::Document doc = fx::report::compose(*l, kSummaryNow);
        l->terminate();
        return doc;
    };
    // Proves that the data really reaches the edge case. Without it the check below could pass
    // merely because no header came near a page foot.
    ASSERT_FALSE(pagesEndingOnAHeader(compose(false)).isEmpty()) << "no header falls at a page foot";
    const fx::report::Document doc = compose(true);
    EXPECT_EQ(pagesEndingOnAHeader(doc), QStringList());
    // Every row still prints, once.
    int rows = 0;
    // Moving the header to the next page must neither drop nor repeat rows: each printed serial
    // item adds one, and the sum must equal the number inserted.
    for (const auto& page : doc.pages)
        for (const auto& it : page.items)
            rows += it.name == u"txtSerialno"_s;
    EXPECT_EQ(rows, n);
}

TEST_F(SummaryReports, WestBengalRegisterNumbersItsRowsInLandscape) {
    const QDate day(2024, 3, 5);
    // Stored out of the date index's order (result, then class): the register keeps the stored order.
    test(u"W9"_s, day, u"PASS"_s, u"TRUCK"_s);
    test(u"W3"_s, day, u"FAIL"_s);
    test(u"W5"_s, day, u"PASS"_s, u"BUS"_s);
    // A day later, so it is missing from the one-day register but counted in the monthly one.
    test(u"W6"_s, day.addDays(1), u"PASS"_s);
    auto l = RptWBDailySummary();
    FillWBDailySummary(*l, env, periodOf(day, day, false), profile, kSummaryNow);
    const PdfText pdf = print(*l);
    EXPECT_GT(pdf.pageSize(1).width(), pdf.pageSize(1).height());
    for (const char* t :
         {"Daily Report For Diesel Vehicles", "GREEN WAY PUC CENTRE",
          "12 MG ROAD,NAVRANGPURA,GUJARAT,0791234567.", "Wednesday,March 20,2024", "03:04:05 PM",
          "Report For 05/Mar/2024", "Total vehicles = 3", "Page No. 1 of 1", "Diesel"})
        EXPECT_TRUE(pdf.find(QString::fromUtf8(t))) << t << " in " << pdf.text(1).toStdString();
    // Each row: its number in the first column, its serial number beside it, in the stored order.
    const char* const stored[] = {"W9", "W3", "W5"};
    // The top of the previous serial; tops grow down the page, so each row must lie below the one
    // before.
    double above = 0;
    for (int i = 0; i < 3; ++i) {
        // Row numbers are printed with a full stop, as in 1., and pair with the serials in
        // insertion order, not sorted order.
        const auto number = pdf.find(u"%1."_s.arg(i + 1)), serial = pdf.find(QLatin1String(stored[i]));
        ASSERT_TRUE(number && serial) << stored[i];
        EXPECT_NEAR(number->box.left(), twipsToPoints(500), 0.5);
        EXPECT_NEAR(number->box.center().y(), serial->box.center().y(), 1) << stored[i];
        EXPECT_GT(serial->box.top(), above) << stored[i];
        above = serial->box.top();
    }
    // Only three readings belong to the day, so a fourth number would mean the next day's reading
    // slipped in.
    EXPECT_FALSE(pdf.find(u"4."_s));

    auto months = RptWBDailySummary();
    // The range widens to 1 February to 31 March and so takes in all four readings.
    FillWBDailySummary(*months, env, periodOf(QDate(2024, 2, 1), QDate(2024, 3, 1), true), profile,
                       kSummaryNow);
    const PdfText m = print(*months);
    EXPECT_TRUE(m.find(u"Report for the month from Feb/2024 To Mar/2024"_s));
    EXPECT_TRUE(m.find(u"Total vehicles = 4"_s));
    auto none = RptWBDailySummary();
    // A period without readings still yields a page, with a total of zero.
    FillWBDailySummary(*none, env, periodOf(QDate(2023, 1, 1), QDate(2023, 1, 1), false), profile,
                       kSummaryNow);
    EXPECT_TRUE(print(*none).find(u"Total vehicles = 0"_s));
}

// The period look-ups read the covering date index, and nothing indexes Result first.
TEST_F(SummaryReports, PeriodQueriesUseTheCoveringDateIndex) {
    // Returns SQLite's own description of how it would run the query; the readable text is in the
    // last column of each plan row.
    const auto plan = [this](const QString& sql) {
        QString out;
        fx::db::Params params;
        // Dates are bound only when the query has placeholders, since the vehicle number query
        // takes none.
        if (sql.contains(u'?')) params = {QDate(2024, 1, 1), QDate(2024, 1, 31)};
        for (const auto& r : station.main().query(u"EXPLAIN QUERY PLAN "_s + sql, params))
            out += r.text(r.size() - 1) + u"\n"_s;
        return out;
    };
    // The category x result counts and fee sums come from the index alone. (SQLite 3.15 never treats an index
    // as covering for a column past the table's 63rd, so a query reading `cancel` still visits the rows.)
    EXPECT_TRUE(plan(u"SELECT vehicletype, Result, count(*), sum(Fee) FROM reading WHERE Testdate BETWEEN ? "
                     "AND ? GROUP BY 1, 2"_s)
                    .contains(u"COVERING INDEX reading_dated"_s));
    // Asks only that the date index is used, not that it covers the query.
    EXPECT_TRUE(plan(u"SELECT 1 FROM reading WHERE Testdate BETWEEN ? AND ? AND Result = 'FAIL' LIMIT 1"_s)
                    .contains(u"reading_dated"_s));
    // The viewer's list of a date range comes from the index alone too.
    EXPECT_TRUE(plan(u"SELECT Serialno FROM reading WHERE Testdate BETWEEN ? AND ? ORDER BY Serialno"_s)
                    .contains(u"COVERING INDEX reading_dated"_s));
    // (The partial index of the rejections serves only queries that say "Result <> 'PASS'" themselves.)
    for (const auto& r : station.main().query(u"SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                              "sql NOT LIKE '%WHERE Result <> ''PASS''%'"_s))
        EXPECT_FALSE(r.text(1).contains(
            QRegularExpression(u"\\(\\s*Result\\b"_s, QRegularExpression::CaseInsensitiveOption)))
            << r.text(0).toStdString();
    EXPECT_TRUE(
        plan(u"SELECT DISTINCT VehicleNo FROM reading"_s).contains(u"COVERING INDEX reading_vehicleno"_s));

    // An older station's plain date index gives way to the covering one.
    fx::db::Connection& db = station.main();
    // Recreates the older state: the covering index is gone and two other date indexes stand in
    // its place.
    db.exec(u"DROP INDEX reading_dated"_s);
    db.exec(u"CREATE INDEX reading_testdate ON reading (Testdate)"_s);
    db.exec(u"CREATE INDEX reading_period ON reading (Testdate, Result, vehicletype, cancel, Fee)"_s);
    // Must both build reading_dated and remove the two indexes it replaces; the checks below look
    // at the names left on the table.
    fx::EnsureLookupIndexes(db, false);
    const auto names =
        db.query(u"SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'reading'"_s);
    QStringList indexes;
    for (const auto& r : names)
        indexes << r.text(0);
    EXPECT_TRUE(indexes.contains(u"reading_dated"_s));
    EXPECT_FALSE(indexes.contains(u"reading_period"_s));
    EXPECT_FALSE(indexes.contains(u"reading_testdate"_s));
}

} // namespace
