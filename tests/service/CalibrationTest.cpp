// The meter's calibration reply, the due date of the next calibration, and the printed certificate.
#include "PdfText.h"

#include "platform/report/PageCheck.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"
#include "service/Calibration.h"
#include "service/RptCalib.h"
#include "service/RptCalibHistory.h"
#include "store/StationProfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace fx::service {
namespace {

// Byte 26 ends every sample reply below. It is kept apart from the literals and appended as a
// single char, so the visible text of each case stays readable.
const char kTerm = 26;

// Where a test writes its printed pages: FX_LAYOUT_PAGES=<folder> keeps them there, to look at.
QString pageFile(const QTemporaryDir& dir, const char* name) {
    const QString keep = qEnvironmentVariable("FX_LAYOUT_PAGES");
    // An unset and an empty variable are treated alike: the page goes into the test's own
    // QTemporaryDir and disappears with it. In a kept folder the file names are fixed, so the next
    // run overwrites the pages of the last.
    if (keep.isEmpty()) return dir.filePath(QLatin1String(name));
    QDir().mkpath(keep);
    return QDir(keep).filePath(QLatin1String(name));
}

TEST(CalibrationReply, FourFieldsInTenths) {
    struct Case {
        QByteArray text;
        bool parsed;
        const char *setOpa, *setK, *measOpa, *measK;
    };
    // Twelve digits follow #CR, three to a value, in the order set opacity, set K, measured
    // opacity, measured K: 500 120 498 119 gives 50.0, 12.0, 49.8, 11.9. The results are compared
    // as text, so leading zeros count: 005 must come back as "00.5", not "0.5".
    const Case cases[] = {
        {QByteArray("#CR500120498119") + kTerm, true, "50.0", "12.0", "49.8", "11.9"},
        {QByteArray("#CR000005999100") + kTerm, true, "00.0", "00.5", "99.9", "10.0"},
        {QByteArray("xx#CR500120498119") + kTerm, true, "50.0", "12.0", "49.8", "11.9"}, // noise before it
        {QByteArray("#CR50012049811") + kTerm, false, "", "", "", ""},                   // a field short
        {QByteArray("#CR5001204981A9") + kTerm, false, "", "", "", ""},                  // not a number
        {QByteArray("#CC0") + kTerm, false, "", "", "", ""},
    };
    for (const Case& c : cases) {
        const auto v = ParseCalibrationReply(c.text);
        ASSERT_EQ(v.has_value(), c.parsed) << c.text.constData();
        // A rejected reply holds no value to read, so its empty expected strings are never
        // compared.
        if (!v) continue;
        EXPECT_EQ(v->setOpacity, QLatin1String(c.setOpa));
        EXPECT_EQ(v->setK, QLatin1String(c.setK));
        EXPECT_EQ(v->measuredOpacity, QLatin1String(c.measOpa));
        EXPECT_EQ(v->measuredK, QLatin1String(c.measK));
    }
}

TEST(RptCalib, PrintsTheValuesTheStationAndTheDates) {
    auto layout = RptCalib();
    // The single row is blank: what the certificate shows of this calibration arrives through
    // FillCalib.
    layout->setData(report::ReportData::flat({db::Row()}));
    StationProfile profile;
    profile.MeterSerialNo = QStringLiteral("SM-4471");
    profile.CentreCode = QStringLiteral("MH12-0042");
    FillCalib(*layout, {u"50.0"_s, u"12.0"_s, u"49.8"_s, u"11.9"_s}, profile, QDate(2022, 10, 31),
              QDate(2023, 3, 3));
    const report::Document doc = report::compose(*layout, QDateTime(QDate(2022, 10, 31), QTime(10, 0)));
    QTemporaryDir dir;
    const QString pdf = pageFile(dir, "calib.pdf");
    ASSERT_TRUE(report::writePdf(doc, pdf));
    // The checks read the text and its positions back from the written PDF, so they cover
    // composing and writing together.
    const test::PdfText text = test::PdfText::read(pdf);
    ASSERT_TRUE(text.ok()) << text.error().toStdString();
    EXPECT_EQ(text.pageCount(), 1);
    for (const char* phrase :
         {"CALIBRATION CERTIFICATE", "DIESEL SMOKE METER", "SM-4471", "MH12-0042",
          "Next calibration due date :", "03/03/2023", "Date : 31/10/2022", "Result : PASS"})
        EXPECT_TRUE(text.find(QString::fromUtf8(phrase))) << phrase << "\n" << text.text(1).toStdString();
    // Set values on one row, measured ones on the next, opacity left of K.
    const auto set = text.find(u"Set value"_s), measured = text.find(u"Measured value"_s);
    // The four values all differ, so a value printed in another's cell shows up as a wrong
    // position.
    const auto o1 = text.find(u"50.0"_s), k1 = text.find(u"12.0"_s), o2 = text.find(u"49.8"_s),
               k2 = text.find(u"11.9"_s);
    // Each result is dereferenced below, so the test has to stop here if one was not found.
    ASSERT_TRUE(set && measured && o1 && k1 && o2 && k2);
    EXPECT_NEAR(o1->box.center().y(), set->box.center().y(), 2);
    EXPECT_NEAR(k1->box.center().y(), set->box.center().y(), 2);
    EXPECT_NEAR(o2->box.center().y(), measured->box.center().y(), 2);
    EXPECT_NEAR(k2->box.center().y(), measured->box.center().y(), 2);
    EXPECT_LT(o1->box.right(), k1->box.left());
}

// The page with the longest values: nothing cut, nothing over a frame, everything inside the double frame.
TEST(RptCalib, ThePageCheckFindsNothingWithTheLongestValues) {
    auto layout = RptCalib();
    layout->setData(report::ReportData::flat({db::Row()}));
    StationProfile profile;
    profile.MeterSerialNo = QStringLiteral("WWSM-2024-123456789W");
    profile.CentreCode = QStringLiteral("WW-0042-1234567890WW");
    // 100.0 is one character wider than anything a three-digit reply field can give, since 999 is
    // 99.9.
    FillCalib(*layout, {u"100.0"_s, u"99.9"_s, u"100.0"_s, u"99.9"_s}, profile, QDate(2024, 12, 28),
              QDate(2025, 6, 26));
    // The recorder is not passed to compose, so it has to exist before that call to gather its
    // findings.
    report::PageCheckRecorder rec;
    const report::Document doc = report::compose(*layout, QDateTime(QDate(2024, 12, 28), QTime(10, 0)));
    EXPECT_TRUE(rec.findings().isEmpty()) << rec.text().toStdString();
    // The last line, the date, stands inside the inner frame.
    const report::Control* inner = layout->control(QStringLiteral("Shape2"));
    const report::Control* date = layout->control(QStringLiteral("LbDate"));
    // The lower edges are compared, each as top plus height; touching the frame still passes.
    EXPECT_LE(date->top + date->height, inner->top + inner->height);
}

// Two pages of the longest values: nothing cut or overlapping, the headings on each page, in date order.
TEST(RptCalibHistory, ThePageCheckFindsNothingOnEveryPageWithTheLongestValues) {
    QVector<CalibrationRecord> rows;
    // One calibration a day from 1 January to 9 February 2024, already in date order. Forty rows
    // are what fills exactly two pages, so a change of row height may call for another count here.
    for (int i = 0; i < 40; ++i) {
        const QDate d = QDate(2024, 1, 1).addDays(i);
        rows.push_back({i + 1, d, u"100.0"_s, u"99.9"_s, u"100.0"_s, u"99.9"_s, u"FUMETRIXSM-WW"_s,
                        u"WWSM-2024-123456789W"_s, QStringLiteral("Ramachandran Subramaniam"),
                        d.addDays(180)});
    }
    auto layout = RptCalibHistory();
    StationProfile profile;
    profile.StationName = QStringLiteral("SHREE GANESH POLLUTION TESTING CENTRE");
    // The period is wider than the dates of the rows, so the heading checked below can only match
    // if it prints these arguments.
    FillCalibHistory(*layout, rows, profile, QDate(2024, 1, 1), QDate(2024, 12, 31));
    report::PageCheckRecorder rec;
    const report::Document doc = report::compose(*layout, QDateTime(QDate(2025, 1, 2), QTime(10, 0)));
    EXPECT_TRUE(rec.findings().isEmpty()) << rec.text().toStdString();
    QTemporaryDir dir;
    const QString pdf = pageFile(dir, "history.pdf");
    ASSERT_TRUE(report::writePdf(doc, pdf));
    const test::PdfText text = test::PdfText::read(pdf);
    ASSERT_TRUE(text.ok()) << text.error().toStdString();
    ASSERT_EQ(text.pageCount(), 2);
    for (int page = 1; page <= 2; ++page) {
        EXPECT_TRUE(text.text(page).contains(u"CALIBRATION HISTORY OF THE SMOKE METER"_s)) << page;
        EXPECT_TRUE(text.text(page).contains(u"From 01/01/2024 to 31/12/2024"_s)) << page;
    }
    // These are the rows for i = 9 and i = 10. The due dates start at 29 June, 180 days after the
    // first row, so neither date can be matched in that column. A smaller top is higher on the
    // page.
    const auto tenth = text.find(u"10/01/2024"_s, 1), eleventh = text.find(u"11/01/2024"_s, 1);
    ASSERT_TRUE(tenth && eleventh);
    EXPECT_LT(tenth->box.top(), eleventh->box.top());
}

} // namespace
} // namespace fx::service
