// The standard certificate as the printer gets it: PDFs read back as text and sampled for colours.
#include "PdfText.h"
#include "ViewerStation.h"

#include "certificates/RptCertificate.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportViewer.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// The bands are compared with these by exact equality at one sampled pixel, while text colours go
// through pixelsNear with a tolerance. A band printed in even a slightly different shade fails.
const QColor kGreenBand(0, 255, 0), kRedBand(255, 0, 0);

// The sheet's wording, as the transport department prescribes it.
const QString kPassRuleText = QStringLiteral("Certified that this vehicle's Smoke Emission level conforms to "
                                             "the standard prescribed under Rule 115(2) "
                                             "of CMV Rules 1989.");
const QString kFailRuleText = QStringLiteral(
    "Certified that this vehicle's Smoke Emission level does not conform to the standard prescribed under "
    "Rule 115(2) of CMV Rules 1989.Hence it must resubmitted for test after rectification.");
const QString kPassCapText = QStringLiteral("Thank you for keeping your Vehicle clean and Environment Green");
const QString kFailCapText = QStringLiteral("Please Check your Vehicle and Keep Environment Green");
const QString kLimitBs4Text = QStringLiteral("Permissible limit of k-Value is 1.62 1/m(Opacity: 50%)");
const QString kLimitBs3Text = QStringLiteral("Permissible limit of k-Value is 2.45 1/m(Opacity: 65%)");

// Ten trials, each value telling its trial apart (trial 7: opacity 17.7, K 1.77, idle 707, max 2707,
// time 7.7 s, oil 67).
QHash<QString, QVariant> tenTrials() {
    // The keys are the reading's column names, a prefix plus the trial number: trial 7 fills O7,
    // K7, ir7, mr7, tm7 and Ot7. RecCount is not set here, so a caller that wants fewer recorded
    // trials adds it.
    QHash<QString, QVariant> v;
    for (int t = 1; t <= 10; ++t) {
        const QString n = QString::number(t);
        v.insert(u"O"_s + n, 10 + t * 1.1);
        v.insert(u"K"_s + n, 1 + t * 0.11);
        v.insert(u"ir"_s + n, 700 + t);
        v.insert(u"mr"_s + n, 2700 + t);
        v.insert(u"tm"_s + n, t * 1.1);
        v.insert(u"Ot"_s + n, 60 + t);
    }
    return v;
}
// Repeats the formulas of tenTrials in printed form, so the two must change together: opacity and
// oil temperature for trial 7 read "17.7" and "67", K reads "1.77" with two decimals, the speeds
// "707" and "2707". The trial's time is not in the list and so is not checked by value.
QStringList trialValues(int t) {
    return {QString::number(10 + t * 1.1, 'f', 1), QString::number(1 + t * 0.11, 'f', 2),
            QString::number(700 + t), QString::number(2700 + t), QString::number(60 + t)};
}

// Pixels inside a box (points) at the rendering's resolution whose colour is near `c`.
int pixelsNear(const QImage& page, const QRectF& boxPt, int dpi, const QColor& c) {
    // A point is 1/72 inch, so at 100 dpi a box 72 points wide covers 100 pixels. The box has to
    // lie on the page, as the loops do not clip it.
    const double s = dpi / 72.0;
    int n = 0;
    for (int y = int(boxPt.top() * s); y < int(boxPt.bottom() * s); ++y)
        for (int x = int(boxPt.left() * s); x < int(boxPt.right() * s); ++x) {
            const QColor p = page.pixelColor(x, y);
            // Each channel may be off by less than 60. That admits solid ink and leaves out the
            // pale edges of glyphs: blue half covering white is about (128, 128, 255) and is not
            // counted.
            if (std::abs(p.red() - c.red()) < 60 && std::abs(p.green() - c.green()) < 60 &&
                std::abs(p.blue() - c.blue()) < 60)
                ++n;
        }
    return n;
}

// The sheet's text as a reader copies it: the font's ligatures ("fi") read as their letters.
QString plain(const PdfText& pdf) {
    // Only the text read back is normalised, so the expected strings must already be in this form.
    // The degree sign in "(°C)" has no compatibility decomposition and survives unchanged.
    return pdf.text(1).normalized(QString::NormalizationForm_KC);
}
// Searches the normalised text of page 1 and answers yes or no. Where a test needs the position as
// well, it calls PdfText::find, which yields a hit with its box.
bool shows(const PdfText& pdf, const QString& text) {
    return plain(pdf).contains(text);
}

// Takes points from the top left of the page and cuts down to a whole pixel: (72, 36) at 100 dpi
// reads pixel (100, 50).
QColor sampleAt(const QImage& page, QPointF pt, int dpi) {
    return page.pixelColor(int(pt.x() * dpi / 72.0), int(pt.y() * dpi / 72.0));
}

// Googletest builds a new fixture for each test, so changes a test makes to the station's profile
// or settings do not reach the next one. Within a test they count from the next print call, which
// reads the profile anew.
class StdCertificateTest : public ::testing::Test {
protected:
    ViewerStation s;
    // The folder is deleted with the fixture, so the paths that print returns are good only until
    // the test ends.
    QTemporaryDir out;

    void SetUp() override {
        s.ctx.profile.StationName = QStringLiteral("GREEN WAY PUC CENTRE");
        s.ctx.profile.AddressLine1 = QStringLiteral("12 MG ROAD");
        s.ctx.profile.AddressLine2 = QStringLiteral("INDIRANAGAR");
        s.ctx.profile.StateName = QStringLiteral("KARNATAKA");
        s.ctx.profile.CentreCode = QStringLiteral("KA-0042");
    }

    // Stores a test, reads it back as the viewer does and prints the certificate for it.
    QString print(const QHash<QString, QVariant>& values, const QImage& photo = {}) {
        // The counter is static and runs on across tests. Every call therefore gets its own
        // serial, C1, C2 and so on, and with it its own record and PDF, even when a test prints
        // several times.
        static int n = 0;
        const QString serial = QStringLiteral("C%1").arg(++n);
        QHash<QString, QVariant> v = values;
        // Replaces any serial number the caller put into the values, so the record read back below
        // is the one just stored.
        v.insert(QStringLiteral("Serialno"), serial);
        s.insertReading(v);
        const auto rec = cert::loadViewerRecord(s.main(), serial);
        // An ASSERT macro would not compile here: it leaves the function with a bare return, and
        // this one returns a path.
        EXPECT_TRUE(rec.has_value());
        auto layout = cert::RptCertificate();
        // Both calls work on the same layout, first binding it to the record with this serial,
        // then applying the record, photo and profile. Composing takes the layout as it stands, so
        // it has to come last.
        cert::BindCertificate(*layout, *s.ctx.dataEnvironment, serial);
        cert::StdCertificate(*layout, *rec, photo, s.ctx.profile);
        const QString path = out.filePath(serial + QStringLiteral(".pdf"));
        QString error;
        EXPECT_TRUE(report::writePdf(report::compose(*layout, s.clock.now()), path, &error))
            << error.toStdString();
        return path;
    }
};

// Goes the operator's way instead of using the fixture's print: a key in the viewer's list opens
// the preview, the preview prints, and the PDF it leaves is read back for wording, colours and
// photo.
TEST_F(StdCertificateTest, PressingPShowsItAndPrintingItLeavesThePassCertificateInThePrintFolder) {
    s.ctx.settings.printFolder = out.filePath(QStringLiteral("printed"));
    QDir().mkpath(s.ctx.settings.printFolder);
    // Upper-case YYYY is not a year in Qt's own date formats. The expected "31.Jan.2024" below
    // shows that the certificate accepts it as one.
    s.ctx.profile.DateFormat = QStringLiteral("dd.MMM.YYYY");
    // RecCount counts the trials left out of ten, so 6 means that trials 1 to 4 were recorded. K4
    // is thus the last value that may print, and "1.22" is looked for below.
    s.insertReading({{u"Serialno"_s, u"KA0001"_s},
                     {u"Result"_s, u"PASS"_s},
                     {u"RecCount"_s, 6},
                     {u"VehicleNo"_s, u"KA05MN1234"_s},
                     {u"Testdate"_s, QDate(2024, 1, 31)},
                     {u"Validtill"_s, QDate(2025, 1, 30)},
                     {u"KLIMIT"_s, u"2.45"_s},
                     {u"Oavg"_s, u"41.5"_s},
                     {u"Kavg"_s, u"1.21"_s},
                     {u"K1"_s, 1.2},
                     {u"K4"_s, 1.22}});
    s.insertPhoto(QStringLiteral("KA0001"), jpegOf(Qt::red, {160, 96}));
    auto v = s.open(4, QStringLiteral("KA0001"));

    s.prompter.allowMessages(true); // where the print went, when no printer is installed
    QTest::keyClick(v->findChild<QListView*>(QStringLiteral("List1")), Qt::Key_P);
    // The preview is a window of its own and not a child of the viewer, so it is searched for
    // among the application's top-level widgets.
    report::ReportViewer* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<report::ReportViewer*>(w)) window = r;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pageCount(), 1);
    const report::PrintResult printed = window->print();
    window->close();
    ASSERT_FALSE(printed.pdfPath.isEmpty());
    EXPECT_TRUE(printed.pdfPath.startsWith(s.ctx.settings.printFolder));

    const PdfText pdf = PdfText::read(printed.pdfPath);
    ASSERT_TRUE(pdf.ok()) << pdf.error().toStdString();
    ASSERT_EQ(pdf.pageCount(), 1);
    for (const QString& t :
         {kPassRuleText, kPassCapText, kLimitBs3Text, QStringLiteral("EMISSION TEST CERTIFICATE"),
          QStringLiteral("GREEN WAY PUC CENTRE"), QStringLiteral("KA-0042"), QStringLiteral("KA05MN1234"),
          QStringLiteral("31.Jan.2024"), QStringLiteral("30.Jan.2025"),
          QStringLiteral("TRANSPORT DEPARTMENT SEAL"), QStringLiteral("Oil Temp. (\u00B0C)"),
          QStringLiteral("1."), QStringLiteral("4."), QStringLiteral("1.22"), QStringLiteral("1.21")})
        EXPECT_TRUE(shows(pdf, t)) << t.toStdString() << "\n in: " << plain(pdf).toStdString();
    // With RecCount 6 the row numbers stop at "4.", which the list above requires, so "5." is the
    // first that must be missing.
    EXPECT_FALSE(pdf.find(QStringLiteral("5."))) << "rows beyond the recorded trials print";
    EXPECT_FALSE(shows(pdf, kFailCapText));

    const int dpi = 100;
    const QImage page = renderPdfPage(printed.pdfPath, 1, dpi);
    ASSERT_FALSE(page.isNull());
    const auto rule = pdf.find(QStringLiteral("that this vehicle's Smoke Emission level"));
    ASSERT_TRUE(rule);
    // A pass prints its rule text in blue. More than ten matching pixels prove that ink is there,
    // and zero red ones that the rejection colour is not mixed in.
    EXPECT_GT(pixelsNear(page, rule->box, dpi, QColor(0, 0, 255)), 10);
    EXPECT_EQ(pixelsNear(page, rule->box, dpi, QColor(255, 0, 0)), 0);
    // The band runs the width of the sheet; its right end carries no text.
    const auto cap = pdf.find(kPassCapText);
    ASSERT_TRUE(cap);
    // A twip is a twentieth of a point: 11000 twips are 550 points, pixel column 763 at 100 dpi.
    // The height comes from the caption found in the text, so the check follows the band if it
    // moves up or down.
    EXPECT_EQ(sampleAt(page, {twipsToPoints(11000), cap->box.center().y()}, dpi), kGreenBand);
    // The photo prints in its frame, under its caption's column.
    const auto photoCaption = pdf.find(QStringLiteral("Photo of vehicle"));
    ASSERT_TRUE(photoCaption);
    // Heights grow downwards, so 40 points less than the caption's top lies above it, inside the
    // photo. The checks on red and green are loose because JPEG coding and scaling may shift the
    // pure red.
    const QColor photo = sampleAt(page, {photoCaption->box.center().x(), photoCaption->box.top() - 40}, dpi);
    EXPECT_GT(photo.red(), 200);
    EXPECT_LT(photo.green(), 60);
}

// An aborted test gets the same sheet as a failed one: rejection wording, red text and a red band.
// The validity is stored as the text "*****" instead of a date and must print as it is.
TEST_F(StdCertificateTest, AFailedTestPrintsTheRejectionWordingInRed) {
    for (const char* result : {"FAIL", "ABORTED"}) {
        const QString path =
            print({{u"Result"_s, QLatin1String(result)}, {u"RecCount"_s, 4}, {u"Validtill"_s, u"*****"_s}});
        const PdfText pdf = PdfText::read(path);
        ASSERT_TRUE(pdf.ok());
        EXPECT_TRUE(shows(pdf, kFailRuleText)) << result << ": " << plain(pdf).toStdString();
        // The rejection says "does not conform to the standard", so "conforms to the standard" can
        // come only from the pass wording.
        EXPECT_FALSE(shows(pdf, QStringLiteral("conforms to the standard")));
        EXPECT_TRUE(pdf.find(QStringLiteral("*****")));
        const auto cap = pdf.find(kFailCapText);
        ASSERT_TRUE(cap) << result;

        const int dpi = 100;
        const QImage page = renderPdfPage(path, 1, dpi);
        const auto rule = pdf.find(QStringLiteral("that this vehicle's Smoke Emission level"));
        ASSERT_TRUE(rule);
        EXPECT_GT(pixelsNear(page, rule->box, dpi, QColor(255, 0, 0)), 10);
        EXPECT_EQ(pixelsNear(page, rule->box, dpi, QColor(0, 0, 255)), 0);
        EXPECT_EQ(sampleAt(page, {twipsToPoints(11000), cap->box.center().y()}, dpi), kRedBand);
    }
}

// All ten trials are stored; the sheet shows the recorded ones, whole rows, and nothing of the others.
TEST_F(StdCertificateTest, PrintsTheRecordedRowsOnly) {
    // Lists the row numbers whose label, such as "4.", is found on the sheet; four printed rows
    // give "1,2,3,4". A gap or an extra row changes the string, so one comparison covers both.
    const auto rowNumbers = [](const PdfText& pdf) {
        QStringList shown;
        for (int r = 1; r <= 10; ++r)
            if (pdf.find(QString::number(r) + QLatin1Char('.'))) shown << QString::number(r);
        return shown.join(QLatin1Char(','));
    };
    // Covers both ends and the middle: 0 left out gives ten rows, 6 gives four, and 10 gives none.
    for (int recCount : {0, 6, 10}) {
        SCOPED_TRACE(recCount);
        QHash<QString, QVariant> v = tenTrials();
        v.insert(u"RecCount"_s, recCount);
        v.insert(u"Result"_s, recCount == 10 ? u"ABORTED"_s : u"PASS"_s);
        const PdfText pdf = PdfText::read(print(v));
        const int recorded = 10 - recCount;
        QStringList expected;
        for (int r = 1; r <= recorded; ++r)
            expected << QString::number(r);
        EXPECT_EQ(rowNumbers(pdf), expected.join(u','));
        // One comparison checks both directions: the values of recorded trials must be found,
        // those of the others must not. With RecCount 6 "707" from trial 7 must be missing
        // although it is stored.
        for (int t = 1; t <= 10; ++t)
            for (const QString& value : trialValues(t))
                EXPECT_EQ(bool(pdf.find(value)), t <= recorded)
                    << "trial " << t << ": " << value.toStdString();
        // The column headings are expected in each of the cases, even when no trial was recorded
        // and the table has no rows.
        for (const char* head :
             {"S.No", "Opacity (%)", "K-Value (1/m)", "Idle RPM", "Max. RPM", "Time (Secs)"})
            EXPECT_TRUE(pdf.find(QLatin1String(head))) << head;
    }
}

// Long station data prints whole inside its boxes; text from data is never read as page placeholders; the
// fuel row sits inside the test-data frame.
TEST_F(StdCertificateTest, StationDataPrintsWholeInItsBoxes) {
    // The percent signs stand directly before letters, as in "%PURE" and "%DIESEL", where a report
    // could take them for placeholders. The name must come out letter for letter.
    s.ctx.profile.StationName = QStringLiteral("GREEN 100%PURE %DIESEL EMISSION TESTING AND POLLUTION CHEK");
    s.ctx.profile.AddressLine1 = QStringLiteral("12 MG ROAD");
    s.ctx.profile.AddressLine2 =
        QStringLiteral("NEAR OLD BUS STAND, OPPOSITE DISTRICT COURT COMPLEX, INDIRANAGAR 2ND STAGE");
    s.ctx.profile.CentreCode = QStringLiteral("KA-05-PUC-2024-000000042");
    // Pins the lengths, so that a later edit of the sample text cannot quietly shorten it and make
    // the fit easier.
    ASSERT_EQ(s.ctx.profile.StationName.size(), 58);
    ASSERT_EQ(s.ctx.profile.CentreCode.size(), 24);
    const PdfText pdf = PdfText::read(print({}));
    ASSERT_TRUE(pdf.ok());
    struct Box {
        QString text;
        QRect box; // twips from the page corner
    } const boxes[] = {{s.ctx.profile.StationName, QRect(2700, 1850, 7000, 320)},
                       {s.ctx.profile.AddressLine2, QRect(2700, 2480, 7000, 260)},
                       {s.ctx.profile.CentreCode, QRect(6650, 1050, 2400, 260)}};
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.text.toStdString());
        const auto hit = pdf.find(b.text);
        ASSERT_TRUE(hit) << plain(pdf).toStdString();
        // pdftotext reads clipped text too: the words must lie inside the box, on its line.
        EXPECT_GE(hit->box.left(), twipsToPoints(b.box.left()) - 0.5);
        // The right edge is left plus width because QRect::right() is one less: 9699 instead of
        // 9700 twips for the name's box. In points that edge is 485, with half a point of leeway.
        EXPECT_LE(hit->box.right(), twipsToPoints(b.box.left() + b.box.width()) + 0.5);
        EXPECT_GE(hit->box.top(), twipsToPoints(b.box.top()) - 1);
        EXPECT_LE(hit->box.bottom(), twipsToPoints(b.box.top() + b.box.height()) + 1);
    }
    // The frame of the test data runs from 100 twips below the header (3300) for 3950 twips.
    const auto fuel = pdf.find(QStringLiteral("Fuel : Diesel"));
    ASSERT_TRUE(fuel);
    // The frame ends at 3300 + 100 + 3950 = 7350 twips, which is 367.5 points, so the fuel row has
    // to end above 366.5.
    EXPECT_LT(fuel->box.bottom(), twipsToPoints(3300 + 100 + 3950) - 1);
    const auto valid = pdf.find(QStringLiteral("Valid till :"));
    ASSERT_TRUE(valid);
    // Smaller heights are further up: the validity line must end before the fuel row begins, or
    // the two would overlap.
    EXPECT_LT(valid->box.bottom(), fuel->box.top());
}

// Of these cases only "1.62" selects the 50% line. A limit of "0", an empty text and a null column
// fall back to the 2.45 line, so a reading without a usable limit still prints one.
TEST_F(StdCertificateTest, TheLimitLineFollowsTheTestsLimit) {
    const struct {
        QVariant klimit;
        const QString* line;
    } cases[] = {{u"1.62"_s, &kLimitBs4Text},
                 {u"2.45"_s, &kLimitBs3Text},
                 {u"0"_s, &kLimitBs3Text},
                 {u""_s, &kLimitBs3Text},
                 {QVariant(), &kLimitBs3Text}};
    for (const auto& c : cases) {
        const PdfText pdf = PdfText::read(print({{u"KLIMIT"_s, c.klimit}}));
        EXPECT_TRUE(shows(pdf, *c.line)) << c.klimit.toString().toStdString();
    }
}

TEST_F(StdCertificateTest, KeralaDropsTheSealBoxAndMovesTheStationLines) {
    const auto placed = [](const PdfText& pdf) {
        // A text that is not found gives -1. For Kerala that cannot pass for a position, since the
        // smallest one expected is 65 points.
        const auto at = [&pdf](const char* t) {
            const auto hit = pdf.find(QLatin1String(t));
            return hit ? hit->box.left() : -1.0;
        };
        return std::array<double, 5>{at("GREEN WAY PUC CENTRE"), at("12 MG ROAD"), at("INDIRANAGAR"),
                                     at("KARNATAKA"), at("[Rule 116-B 10 (C)]")};
    };
    const PdfText other = PdfText::read(print({}));
    EXPECT_TRUE(other.find(QStringLiteral("TRANSPORT DEPARTMENT SEAL")));

    // Both sheets come from the same station and differ in the state code alone, apart from their
    // serials, so any shift between them is due to the state.
    s.ctx.profile.StateCode = QStringLiteral("KL");
    const PdfText kerala = PdfText::read(print({}));
    EXPECT_FALSE(kerala.find(QStringLiteral("TRANSPORT DEPARTMENT SEAL")));
    const auto k = placed(kerala);
    // Left edges in twips, in the order in which placed returns them: 1300 is 65 points, 1800 is
    // 90, 3500 is 175 and 3200 is 160.
    const double expected[] = {1300, 1800, 1800, 3500, 3200};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(k[i], twipsToPoints(int(expected[i])), 0.5) << i;
    const auto o = placed(other);
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(std::abs(o[i] - k[i]), 5) << "not moved for other states: " << i;
}

} // namespace
} // namespace fx::test
