// The suspicious-tests report: the flagged tests of a date range, in date order, each with its reasons, the
// note that a flag is a reason to look on every page, and pages the page check finds nothing on.
#include "PdfText.h"
#include "TempStation.h"

#include "platform/report/PageCheck.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"
#include "reports/SuspiciousTests.h"
#include "store/StationProfile.h"
#include "store/TestFlags.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace fx::reports {
namespace {

// Where a test writes its printed pages: FX_LAYOUT_PAGES=<folder> keeps them there, to look at.
QString suspiciousPageFile(const QTemporaryDir& dir, const char* name) {
    // An unset variable and an empty one read the same here, and the page then goes into dir,
    // whose folder goes away with the object. A kept folder is made first, with its parents.
    const QString keep = qEnvironmentVariable("FX_LAYOUT_PAGES");
    if (keep.isEmpty()) return dir.filePath(QLatin1String(name));
    QDir().mkpath(keep);
    return QDir(keep).filePath(QLatin1String(name));
}

// Writes the reading and its flags under the same serial number and day. An empty fs still leaves
// a reading behind, and that is how the test gets a test without flags.
void storeFlagged(db::Connection& main, const QString& serial, const QDate& day, const QString& vehicle,
                  const QVector<flags::Flag>& fs) {
    main.exec(QStringLiteral("INSERT INTO reading (Serialno, Testdate, VehicleNo) VALUES (?, ?, ?)"),
              {serial, day, vehicle});
    flags::writeFlags(main, {}, {serial, day, flags::vehicleKey(vehicle), std::nullopt, std::nullopt, fs});
}

TEST(SuspiciousTests, FlaggedTestsOfTheRangeInDateOrderOnPagesThatCheckClean) {
    test::TempStation st;
    // Three long reasons on each of 40 tests fill more than one page, which the checks on the
    // repeated heading and note rely on.
    const QVector<flags::Flag> three{
        {QLatin1String(flags::kPhoto),
         QStringLiteral("the photo is 3 of 64 bits from the photo of test KA00012345 (vehicle KA05MN1234, "
                        "02/03/2024)")},
        {QLatin1String(flags::kSmoke), QStringLiteral("all 6 trials as in test KA00012346 (vehicle "
                                                      "KA05MN1299) the same day")},
        {QLatin1String(flags::kRetest),
         QStringLiteral("test 5 of this vehicle number today (more than 3 a day)")},
    };
    // Stored out of date order; one the day before the range, one after, and one without flags.
    for (int i = 39; i >= 0; --i)
        storeFlagged(st.main(), QStringLiteral("KA%1").arg(i, 8, 10, QLatin1Char('0')),
                     QDate(2024, 3, 1).addDays(i % 20),
                     QStringLiteral("KA01AB%1").arg(i, 4, 10, QLatin1Char('0')), three);
    // The loop gives each day from 1 to 20 March two tests, i and i + 20. These two lie one day
    // outside on either side: 29 February exists in 2024, and 21 March follows the last day.
    storeFlagged(st.main(), QStringLiteral("EARLIER"), QDate(2024, 2, 29), QStringLiteral("X"), three);
    storeFlagged(st.main(), QStringLiteral("LATER"), QDate(2024, 3, 21), QStringLiteral("X"), three);
    storeFlagged(st.main(), QStringLiteral("CLEAN"), QDate(2024, 3, 5), QStringLiteral("X"), {});

    const QVector<flags::FlaggedTest> tests =
        flags::flaggedTests(st.main(), QDate(2024, 3, 1), QDate(2024, 3, 20));
    // 43 tests are stored; the two outside the range and the one without flags drop out.
    ASSERT_EQ(tests.size(), 40);
    EXPECT_EQ(tests[0].serialNo, QStringLiteral("KA00000000"));
    // Numbers 0 and 20 both fall on 1 March, as 20 % 20 is 0. The loop counts down and stores 20
    // first, so within a day the order comes from the serial number and not from the storing.
    EXPECT_EQ(tests[1].serialNo, QStringLiteral("KA00000020"));
    EXPECT_EQ(tests[0].vehicleNo, QStringLiteral("KA01AB0000"));
    EXPECT_EQ(tests[0].flags, three);

    auto layout = RptSuspicious();
    StationProfile profile;
    profile.StationName = QStringLiteral("SHREE GANESH POLLUTION TESTING CENTRE");
    fillSuspicious(*layout, tests, profile, QDate(2024, 3, 1), QDate(2024, 3, 20));
    // Nothing hands the recorder to compose, so it has to stand before that call to hold what the
    // page check finds.
    report::PageCheckRecorder rec;
    const report::Document doc = report::compose(*layout, QDateTime(QDate(2024, 3, 21), QTime(10, 0)));
    EXPECT_TRUE(rec.findings().isEmpty()) << rec.text().toStdString();
    QTemporaryDir dir;
    const QString pdf = suspiciousPageFile(dir, "suspicious.pdf");
    ASSERT_TRUE(report::writePdf(doc, pdf));
    const test::PdfText text = test::PdfText::read(pdf);
    ASSERT_TRUE(text.ok()) << text.error().toStdString();
    // With a single page the loop below would show nothing about later pages.
    ASSERT_GE(text.pageCount(), 2);
    for (int page = 1; page <= text.pageCount(); ++page) {
        EXPECT_TRUE(text.text(page).contains(u"SUSPICIOUS TESTS"_s)) << page;
        EXPECT_TRUE(text.text(page).contains(u"not proof"_s)) << page;
    }
    // The stored reason starts at "the photo is"; the words before the colon are put there by the
    // report from the kind of flag.
    EXPECT_TRUE(text.text(1).contains(u"Photo used again: the photo is 3 of 64 bits"_s));
    EXPECT_TRUE(text.text(1).contains(u"Re-test shopping: test 5 of this vehicle number today"_s));
    EXPECT_FALSE(text.text(1).contains(u"EARLIER"_s));
    // Both are looked for on page 1, and a smaller top lies higher on the page. The assertion
    // comes before the pointers are used, since either search may find nothing.
    const auto first = text.find(u"KA00000000"_s, 1), second = text.find(u"KA00000020"_s, 1);
    ASSERT_TRUE(first && second);
    EXPECT_LT(first->box.top(), second->box.top());
}

TEST(SuspiciousTests, APeriodWithoutFlagsSaysSo) {
    auto layout = RptSuspicious();
    // No tests and a blank profile: the report must still compose and print a page that names the
    // period, day first.
    fillSuspicious(*layout, {}, StationProfile{}, QDate(2024, 3, 1), QDate(2024, 3, 20));
    const report::Document doc = report::compose(*layout, QDateTime(QDate(2024, 3, 21), QTime(10, 0)));
    QTemporaryDir dir;
    ASSERT_TRUE(report::writePdf(doc, dir.filePath(QStringLiteral("empty.pdf"))));
    const test::PdfText text = test::PdfText::read(dir.filePath(QStringLiteral("empty.pdf")));
    EXPECT_TRUE(text.text(1).contains(u"From 01/03/2024 to 20/03/2024: no test was"_s));
}

} // namespace
} // namespace fx::reports
