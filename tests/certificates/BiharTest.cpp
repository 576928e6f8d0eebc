// Bihar's commercial vehicles: the two sheets drawn into images, Rpt_Bihar printing them, and the PDF
// document of F10, each read back from its PDF.
#include "PrePrintedSupport.h"

#include "certificates/DocumentExport.h"
#include "certificates/Fitness.h"
#include "certificates/Frm_Bihar.h"
#include "certificates/screens/StatePrint.h"
#include "platform/report/ReportPdf.h"

#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// White paper is 75 away from kPuc in red and 65 away from kFit in green, so with the tolerance of
// 40 in near() a blank part of the page matches neither colour.
const QColor kPuc(180, 255, 180);
const QColor kFit(255, 190, 255);

// Packs red into the lowest byte, then green, then blue, as a decimal string: kPuc gives 180 + 256
// * 255 + 65536 * 180 = 11861940.
QString colourNumber(const QColor& c) {
    return QString::number(c.red() + 256 * c.green() + 65536 * c.blue());
}

// Each channel may be off by up to 39, which absorbs the small shifts that rendering a PDF and
// smoothing its edges bring. Alpha is ignored.
bool near(QRgb p, const QColor& c) {
    return std::abs(qRed(p) - c.red()) < 40 && std::abs(qGreen(p) - c.green()) < 40 &&
           std::abs(qBlue(p) - c.blue()) < 40;
}

// The first point (in pt) along a line of a page rendered at `dpi` where the colour starts: down the column
// at x (alongColumn) or across the row at y. -1 when it never does.
double colourStarts(const QImage& page, const QColor& c, double atPt, bool alongColumn, int dpi) {
    // Pixels per point. At 288 dpi this is 4, so an edge is found to a quarter of a point, fine
    // enough for the 0.5 pt tolerances of the tests.
    const double s = dpi / 72.0;
    const int n = alongColumn ? page.height() : page.width();
    // The line scanned has to lie on the page, since QImage::pixel() needs valid coordinates.
    const int fixed = int(atPt * s);
    for (int i = 0; i < n; ++i)
        if (near(alongColumn ? page.pixel(fixed, i) : page.pixel(i, fixed), c)) return i / s;
    // A colour that is found gives 0 or more, so the tests check for an absent sheet with "less
    // than 0".
    return -1;
}

// Where a colour last shows down the column at x (points).
double colourEnds(const QImage& page, const QColor& c, double xPt, int dpi) {
    const double s = dpi / 72.0;
    const int x = int(xPt * s);
    // Scanning upwards from the bottom means that text or lines inside the sheet don't end the
    // search early. i + 1 is the lower edge of the pixel: pixel 1559 at 288 dpi gives 1560 / 4 =
    // 390 pt.
    for (int i = page.height() - 1; i >= 0; --i)
        if (near(page.pixel(x, i), c)) return (i + 1) / s;
    return -1;
}

// Where the rectangle of a colour begins on the page: (left, top) in points, found along the line 20 pt
// inside the rectangle.
QPointF cornerOf(const QImage& page, const QColor& c, QPointF roughly, int dpi) {
    // The top has to be found first, because the row scanned for the left edge is measured from
    // it. Staying 20 pt inside keeps both lines clear of the corner, where an inaccurate guess
    // would miss the sheet.
    const double top = colourStarts(page, c, roughly.x() + 20, true, dpi);
    const double left = colourStarts(page, c, top + 20, false, dpi);
    return {left, top};
}

// The page's words as one text, with the "fi" and "fl" ligatures the font draws written out.
QString plainText(const PdfText& pdf) {
    return pdf.text(1)
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"));
}

// Sets up a station whose name, address, codes and background colours are known, so that the tests
// can look for these words in the PDF and find each sheet on a rendered page by its colour. The
// tests store their own readings; the database, clock and prompter all come from s.
class BiharTest : public ::testing::Test {
protected:
    ViewerStation s{QStringLiteral("BH")};
    QTemporaryDir out;

    BiharTest() {
        // Only the path is set here, nothing is created, so a test must not assume that the folder
        // exists before something was printed.
        s.ctx.settings.printFolder = out.filePath(QStringLiteral("printed"));
        s.ctx.profile.StationName = QStringLiteral("PATNA EMISSION CENTRE");
        s.ctx.profile.AddressLine1 = QStringLiteral("BAILEY ROAD");
        s.ctx.profile.AddressLine2 = QStringLiteral("PATNA");
        s.ctx.profile.CentreCode = QStringLiteral("BR-0101");
        s.ctx.profile.LicenceNumber = QStringLiteral("LIC/77");
        // Two different backgrounds let a test tell the certificate from the fitness sheet on the
        // same page.
        s.ctx.certificatePositions.pucBackground = colourNumber(kPuc);
        s.ctx.certificatePositions.fitnessBackground = colourNumber(kFit);
    }

    // Inserts a reading and returns its serial number. Serialno, VHMODE and the trial values
    // overwrite whatever the caller passes; VehicleNo and RecCount are filled in only when the
    // caller left them out.
    QString store(const QString& serial, QHash<QString, QVariant> values = {}) {
        values.insert(QStringLiteral("Serialno"), serial);
        values.insert(QStringLiteral("VHMODE"), 1);
        if (!values.contains(QStringLiteral("VehicleNo")))
            values.insert(QStringLiteral("VehicleNo"), QStringLiteral("BR01PA4321"));
        // Each trial gets values of its own, so a number found on the sheet points to one trial:
        // trial 4 has O4 = 24, K4 = 1.04 and mr4 = 2304. All ten are stored whatever RecCount
        // says.
        for (int k = 1; k <= 10; ++k) {
            values.insert(QStringLiteral("O%1").arg(k), 20.0 + k);
            values.insert(QStringLiteral("K%1").arg(k), 1.0 + k / 100.0);
            values.insert(QStringLiteral("mr%1").arg(k), 2300 + k);
        }
        if (!values.contains(QStringLiteral("RecCount"))) values.insert(QStringLiteral("RecCount"), 6);
        s.insertReading(values);
        return serial;
    }

    // Only builds the entry; the test has to pass it to SaveFitness() before calling sources().
    // Exactly two checks are set, the first and the last of the grid, so a mix-up of rows and
    // columns shows in their positions.
    cert::FitnessEntry fitness(const QString& serial) {
        cert::FitnessEntry e;
        e.jobNo = serial;
        e.fields[cert::OwnerName] = QStringLiteral("RAM PRASAD");
        e.fields[cert::TokenNo] = QStringLiteral("TK-9");
        e.checks[0] = true;                            // item 1, fitment
        // Checks are stored column after column, kFitnessItems in each. Column index 4 and row
        // index 14 is therefore the fifth column of item 15, the field txtchk15e.
        e.checks[4 * cert::kFitnessItems + 14] = true; // item 15, test
        e.remarks[1] = QStringLiteral("Beam focus as per Annexure VII.");
        e.letterNo = QStringLiteral("LA-55");
        return e;
    }

    // A filled sheet as a PDF of its own size, for reading its words back.
    PdfText sheetPdf(report::Layout& sheet, const QString& name) {
        // A name used twice in one test would overwrite the earlier PDF. A failed write is
        // recorded with EXPECT because the ASSERT macros of gtest work only in functions that
        // return void.
        const QString path = out.filePath(name + QStringLiteral(".pdf"));
        QString error;
        EXPECT_TRUE(report::writePdf(cert::composeSheet(sheet, s.clock.now()), path, &error))
            << error.toStdString();
        return PdfText::read(path);
    }

    // Loads what is in the database at this moment, so store() and, where needed, SaveFitness()
    // must have run before. The photo is a plain blue picture.
    cert::BiharSources sources(const QString& serial) {
        return cert::loadBiharSources(s.main(), serial, QImage::fromData(jpegOf(Qt::blue)));
    }
};

// The expected count is the difference of the calendar months, with the days left out: 31 March to
// 1 April is one day but 1 month, while 1 to 31 March is 0. From November 2023 to May 2024 it is
// 12 + 5 - 11 = 6.
TEST(BiharMonthsTest, CountsCalendarMonthsFromTheTestToTheValidity) {
    const struct {
        QDate test, valid;
        int months;
    } cases[] = {
        {QDate(2023, 11, 20), QDate(2024, 5, 19), 6},
        {QDate(2024, 1, 31), QDate(2025, 7, 30), 18},
        {QDate(2024, 3, 31), QDate(2024, 4, 1), 1},
        {QDate(2024, 3, 1), QDate(2024, 3, 31), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cert::BiharMonths(c.test, c.valid), c.months) << c.test.toString().toStdString();
}

TEST_F(BiharTest, TheCertificateSheetShowsTheTestTheStationAndTheMonths) {
    // These two dates are what the sheet turns into "valid for 6 months" further down.
    store(QStringLiteral("BH1"), {{u"Testdate"_s, QDate(2023, 11, 20)},
                                  {u"Validtill"_s, QDate(2024, 5, 19)},
                                  {u"SpecIr"_s, u"750"_s},
                                  {u"Customername"_s, u"RAM PRASAD"_s}});
    auto sheet = cert::BiharCertificateSheet();
    cert::FillBiharCertificate(*sheet, sources(QStringLiteral("BH1")), s.ctx.profile,
                               s.ctx.certificatePositions);
    const PdfText pdf = sheetPdf(*sheet, QStringLiteral("bh1"));
    ASSERT_TRUE(pdf.ok()) << pdf.error().toStdString();
    // Layout sizes are in twips, 20 to a point, so the page is 8787 / 20 = 439.35 pt wide: the PDF
    // has the size of the sheet, not of a standard paper.
    EXPECT_NEAR(pdf.pageSize(1).width(), 8787 / 20.0, 0.5);
    const QString text = plainText(pdf);
    for (const char* t :
         {"Transport Department Govt. of Bihar", "POLLUTION UNDER CONTROL CERTIFICATE",
          "Computerised Emission Test Certificate (Rule 163B(3) of BMV Rules 1992)", "PATNA EMISSION CENTRE",
          "BAILEY ROAD, PATNA", "LIC/77", "Test Free Accleration", "Seal of Testing Centre",
          "Test Station Code : BR-0101", "Signature of the Licencee/Testing Person", "RPM(MEDIA) : -",
          "Grade : A", "Valid Upto :", "Accordingly,the certificate is valid for 6 months"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t << "\n in " << text.toStdString();

    // Takes the expected position from the layout itself, so the test still holds when a control
    // is moved. The name must be that of a control on this sheet.
    const auto at = [&sheet](const char* name) {
        const report::Control* c = sheet->control(QLatin1String(name));
        return QPointF(twipsToPoints(c->left), twipsToPoints(c->top));
    };
    const auto vno = pdf.find(QStringLiteral("BR01PA4321"));
    // Stops the test here if the word is missing, since the lines below dereference the result.
    ASSERT_TRUE(vno);
    EXPECT_NEAR(vno->box.left(), at("txtVehicleNo").x(), 0.5);
    EXPECT_NEAR(vno->box.top(), at("txtVehicleNo").y(), 0.5);
    // 1.04 is K4 from store(), the last trial that should be printed, so its position also checks
    // the last row of the trials.
    const auto k4 = pdf.find(QStringLiteral("1.04"));
    ASSERT_TRUE(k4);
    EXPECT_NEAR(k4->box.left(), at("BhK4").x(), 0.5);
    EXPECT_NEAR(k4->box.top(), at("BhK4").y(), 0.5);
    const auto valid = pdf.find(QStringLiteral("19/05/2024"));
    ASSERT_TRUE(valid);
    EXPECT_NEAR(valid->box.left(), at("txtValidtill").x(), 0.5);
    // store() did save 1.05 and 2305 for the fifth trial. Their absence therefore shows that the
    // sheet leaves the trial out, not that there was no data for it.
    EXPECT_FALSE(pdf.find(QStringLiteral("1.05"))) << "RecCount 6 records four trials";
    EXPECT_FALSE(pdf.find(QStringLiteral("2305")));
    // The overlay on the photo, inside its edges.
    const auto id = pdf.find(QStringLiteral("I.D No. : BH1"));
    ASSERT_TRUE(id);
    const report::Control* photo = sheet->control(QStringLiteral("Picture3"));
    // Comparing with the edges of Picture3 rather than with a fixed point lets the text move
    // within the photo but not out of it.
    EXPECT_GT(id->box.left(), at("Picture3").x());
    EXPECT_LT(id->box.right(), at("Picture3").x() + twipsToPoints(photo->width));
    EXPECT_TRUE(pdf.find(QStringLiteral("Test Date :20/11/2023")));

    // Values print red, the sheet has the station's background colour.
    const report::Document doc = cert::composeSheet(*sheet, s.clock.now());
    const QImage img = doc.pageImage(0, cert::kSheetDpi);
    // There are 1440 twips to an inch, so 8787 twips times the resolution over 1440 is the width
    // in pixels.
    EXPECT_EQ(img.size(),
              QSize(qRound(8787 * cert::kSheetDpi / 1440.0), qRound(5669 * cert::kSheetDpi / 1440.0)));
    // A pixel close to the corner shows the bare background; further in, text or the photo could
    // cover it.
    EXPECT_TRUE(near(img.pixel(3, 3), kPuc));
    // Turns points into pixels of the image. The boxes found in the PDF can be used on the image
    // because both are made from the same sheet.
    const double px = cert::kSheetDpi / 72.0;
    int red = 0;
    for (int y = int(vno->box.top() * px); y < int(vno->box.bottom() * px); ++y)
        for (int x = int(vno->box.left() * px); x < int(vno->box.right() * px); ++x)
            if (qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) < 80) ++red;
    EXPECT_GT(red, 10) << "the vehicle number in red";
}

TEST_F(BiharTest, AFailedTestHasNoMonthsAndGradeF) {
    store(QStringLiteral("BH2"), {{u"Result"_s, u"FAIL"_s}});
    // Has to be set before the sheet is filled, since the filling takes the positions as an
    // argument. As a plain colour number 0 would be black, so the white pixel checked below shows
    // that it is treated as no colour.
    s.ctx.certificatePositions.pucBackground = QStringLiteral("0");
    auto sheet = cert::BiharCertificateSheet();
    cert::FillBiharCertificate(*sheet, sources(QStringLiteral("BH2")), s.ctx.profile,
                               s.ctx.certificatePositions);
    const QString text = plainText(sheetPdf(*sheet, QStringLiteral("bh2")));
    EXPECT_TRUE(text.contains(QStringLiteral("the certificate is valid for **** months")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Grade : F")));
    // A colour never chosen leaves the sheet white.
    const QImage img = cert::composeSheet(*sheet, s.clock.now()).pageImage(0, 72);
    EXPECT_EQ(QColor(img.pixel(2, 2)), QColor(Qt::white));
}

TEST_F(BiharTest, TheFitnessSheetShowsTheChecklistOrEmptyFieldsWithoutOne) {
    store(QStringLiteral("BH3"), {{u"Validtill"_s, QDate(2024, 5, 19)}});
    // The checklist must be saved before sources() is called in the filling below, or the sheet
    // would come out with empty fields.
    cert::SaveFitness(s.main(), fitness(QStringLiteral("BH3")));
    auto sheet = cert::BiharFitnessSheet();
    cert::FillBiharFitness(*sheet, sources(QStringLiteral("BH3")), s.ctx.profile, s.ctx.certificatePositions);
    const PdfText pdf = sheetPdf(*sheet, QStringLiteral("bh3"));
    const QString text = plainText(pdf);
    for (const char* t :
         {"FORM 38,RULE 62(1) CMVR 1989 CERTIFICATE OF FITNESS", "Govt. of Bihar Transport Department",
          "VEHICLE NO. BR01PA4321 is certified as complying with the provisions", "19/05/2024",
          "High Tension cable", "Steering gear", "Fitment", "Make/Tyre", "Rating", "Condition", "Functioning",
          "Test", "Remarks", "RAM PRASAD", "TK-9", "Letter of Authority No. LA-55",
          "Beam focus as per Annexure VII."})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t << "\n in " << text.toStdString();
    const auto at = [&sheet](const QString& name) {
        const report::Control* c = sheet->control(name);
        return QPointF(twipsToPoints(c->left), twipsToPoints(c->top));
    };
    const QVector<PdfHit> ok = pdf.findAll(QStringLiteral("OK"));
    // The size is asserted first because both elements are indexed below. The hits are expected in
    // page order, item 1 before item 15.
    ASSERT_EQ(ok.size(), 2);
    EXPECT_NEAR(ok[0].box.left(), at(QStringLiteral("txtchk1a")).x(), 0.5);
    EXPECT_NEAR(ok[0].box.top(), at(QStringLiteral("txtchk1a")).y(), 0.5);
    EXPECT_NEAR(ok[1].box.left(), at(QStringLiteral("txtchk15e")).x(), 0.5);
    EXPECT_NEAR(ok[1].box.top(), at(QStringLiteral("txtchk15e")).y(), 0.5);
    // The grid has 75 marks. Two are OK, so the other 73 must each print NA and none may stay
    // blank.
    EXPECT_EQ(pdf.findAll(QStringLiteral("NA")).size(), 73);

    // No fitness row: the sheet prints with its fields empty.
    store(QStringLiteral("BH4"));
    auto empty = cert::BiharFitnessSheet();
    cert::FillBiharFitness(*empty, sources(QStringLiteral("BH4")), s.ctx.profile, s.ctx.certificatePositions);
    const PdfText none = sheetPdf(*empty, QStringLiteral("bh4"));
    EXPECT_TRUE(none.find(QStringLiteral("CERTIFICATE OF FITNESS")));
    // NA stands for an unchecked item of a saved checklist. Without a checklist the marks are
    // blank, so that the sheet doesn't claim an inspection was recorded.
    EXPECT_FALSE(none.find(QStringLiteral("NA")));
    EXPECT_FALSE(none.find(QStringLiteral("RAM PRASAD")));
}

TEST_F(BiharTest, PPrintsTheChosenSheetsOnRptBihar) {
    store(QStringLiteral("BH5"));
    cert::SaveFitness(s.main(), fitness(QStringLiteral("BH5")));
    // With both sheets the fitness sheet starts 5680 / 20 = 284 pt below the certificate's top; on
    // its own it moves up to that top, hence the 0.
    const struct {
        const char* answer;
        bool certificate, fitness;
        double fitnessTopPt;
    } cases[] = {{"3", true, true, 5680 / 20.0}, {"1", true, false, 0}, {"2", false, true, 0}};
    const double top = cert::kRptBiharTop / 20.0; // the pictures stand inside the printable area
    s.prompter.allowMessages(true);               // where the print went
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each answer gets a new viewer, so nothing is carried over from the case before.
        auto v = s.open(4, QStringLiteral("BH5"));
        QWidget* wait = v->findChild<QWidget*>(QStringLiteral("Pic_Bihar"));
        // The answer has to be queued before the key is pressed, because the question is asked
        // while keyClick() is still running.
        s.prompter.expectInput(QLatin1String(cert::kBiharQuestion), QLatin1String(c.answer));
        // Emptied so that the value checked below can only have been set by the key press, not
        // left by an earlier case.
        s.ctx.currentSerialNo.clear();
        QTest::keyClick(v->findChild<QListView*>(QStringLiteral("List1")), Qt::Key_P);
        EXPECT_TRUE(wait->isVisible());
        EXPECT_EQ(s.ctx.currentSerialNo, u"BH5"_s);
        const QDir printed(s.ctx.settings.printFolder);
        const QStringList mine{QStringLiteral("Rpt_Bihar_BH5_*.pdf")};
        // Nothing may be printed while the wait panel is showing. The print runs only when the
        // test moves the clock on, so no real time passes.
        EXPECT_TRUE(printed.entryList(mine).isEmpty());
        s.clock.advance(1000);
        EXPECT_FALSE(wait->isVisible());
        const QStringList pdfs = printed.entryList(mine);
        ASSERT_EQ(pdfs.size(), 1);
        const QString path = printed.filePath(pdfs.first());
        const QImage page = renderPdfPage(path, 1, 288);
        ASSERT_FALSE(page.isNull());
        if (c.certificate) {
            // The sheet's left edge is expected at 1500 / 20 = 75 pt, so cornerOf() scans the
            // column at 95 pt for the top.
            const QPointF corner = cornerOf(page, kPuc, {75, 0}, 288);
            EXPECT_NEAR(corner.x(), 1500 / 20.0, 0.5);
            EXPECT_NEAR(corner.y(), top, 0.5);
        } else {
            // The column at 300 pt is well to the right of the left edge at 75 pt, so it would
            // cross the sheet if it were there.
            EXPECT_LT(colourStarts(page, kPuc, 300, true, 288), 0);
        }
        if (c.fitness) {
            const QPointF corner = cornerOf(page, kFit, {75, top + c.fitnessTopPt}, 288);
            EXPECT_NEAR(corner.x(), 1500 / 20.0, 0.5);
            EXPECT_NEAR(corner.y(), top + c.fitnessTopPt, 0.5);
        } else {
            EXPECT_LT(colourStarts(page, kFit, 300, true, 288), 0);
        }
        // The next case expects exactly one file with this serial number, so this one has to go.
        QFile::remove(path);
    }
}

TEST_F(BiharTest, AWrongAnswerOrAViewerClosedDuringTheWaitPrintsNothing) {
    store(QStringLiteral("BH6"));
    auto v = s.open(4, QStringLiteral("BH6"));
    auto* list = v->findChild<QListView*>(QStringLiteral("List1"));
    // All three go to the same viewer: a wrong answer must leave it ready for the next key press,
    // without starting a wait.
    for (const char* answer : {"0", "4", "x"}) {
        s.prompter.expectInput(QLatin1String(cert::kBiharQuestion), QLatin1String(answer))
            .expectMessage(QStringLiteral("Invalid Entry"));
        QTest::keyClick(list, Qt::Key_P);
        EXPECT_TRUE(s.prompter.allConsumed()) << answer;
    }
    s.prompter.expectInput(QLatin1String(cert::kBiharQuestion), QStringLiteral("3"));
    QTest::keyClick(list, Qt::Key_P);
    // Half way into the wait: the answer was valid and the print is pending when the viewer is
    // destroyed. The clock then runs well past the moment it was due, which must neither print nor
    // touch the destroyed viewer.
    s.clock.advance(500);
    v.reset();
    s.clock.advance(2000);
    // The folder may never have been created, so a missing folder passes as well as an empty one.
    EXPECT_FALSE(QDir(s.ctx.settings.printFolder).exists() &&
                 !QDir(s.ctx.settings.printFolder).entryList(QDir::Files).isEmpty());
}

const QString kF10Menu =
    QStringLiteral("Enter '1' to create word file containing PUC certificate alone.\n"
                   "Enter '2' to create word file containing FITNESS certificate alone.\n"
                   "Enter '3' to create word file containing BOTH the certificate.");

// Two commercial tests, each with a photo of its own colour, listed together on the viewer.
class BiharTwoTests : public BiharTest {
protected:
    // A fixed start for the clock. Sheets are composed with the current time, so two prints can be
    // compared as images only if their keys are pressed at the same moment.
    const QDateTime t0{QDate(2024, 2, 1), QTime(9, 0)};
    BiharTwoTests() {
        const QDate day(2024, 1, 31);
        // The tests differ in vehicle, result and photo, so data or a picture taken from the wrong
        // test changes the page.
        store(QStringLiteral("BH21"),
              {{u"VehicleNo"_s, u"BR01AA1111"_s}, {u"Testdate"_s, day}, {u"Result"_s, u"PASS"_s}});
        store(QStringLiteral("BH22"),
              {{u"VehicleNo"_s, u"BR02BB2222"_s}, {u"Testdate"_s, day}, {u"Result"_s, u"FAIL"_s}});
        s.insertPhoto(QStringLiteral("BH21"), jpegOf(Qt::red));
        s.insertPhoto(QStringLiteral("BH22"), jpegOf(Qt::darkGreen));
        // One day as both ends of the range puts the two tests, and nothing else, on the day's
        // list.
        s.request.from = day;
        s.request.to = day;
        s.prompter.allowMessages(true); // where the prints went
    }
    QListView* list(cert::FrmReportshow* v) { return v->findChild<QListView*>(QStringLiteral("List1")); }
    QStringList printed(const QString& serial) {
        return QDir(s.ctx.settings.printFolder)
            .entryList({QStringLiteral("Rpt_Bihar_%1_*.pdf").arg(serial)}, QDir::Files, QDir::Name);
    }
    // The page of the one sheet printed for the serial number, which is then removed.
    QImage takePage(const QString& serial) {
        // Returns a null image when there isn't exactly one file. Removing the file afterwards
        // lets the next print of this serial number be counted from zero.
        const QStringList files = printed(serial);
        EXPECT_EQ(files.size(), 1) << serial.toStdString();
        if (files.size() != 1) return {};
        const QString path = QDir(s.ctx.settings.printFolder).filePath(files.first());
        const QImage page = renderPdfPage(path, 1, 72);
        QFile::remove(path);
        return page;
    }
    // The sheet of one test printed on its own, its key at `at`.
    QImage alone(const QString& serial, const QDateTime& at) {
        // The clock is set after the viewer is open and directly before the key, so the print
        // starts exactly at `at`. The viewer is closed on return, after the wait has run out.
        auto v = s.open(4, serial);
        s.clock.setNow(at);
        s.prompter.expectInput(QLatin1String(cert::kBiharQuestion), QStringLiteral("3"));
        QTest::keyClick(list(v.get()), Qt::Key_P);
        s.clock.advance(1000);
        return takePage(serial);
    }
};

TEST_F(BiharTwoTests, EachPrintReadsTheTestItsKeyWasPressedOnWhateverTheListDoesMeanwhile) {
    // Reference pages, with the keys at t0 and t0 + 300 ms, the same moments as in the shared run
    // below.
    const QImage wantA = alone(QStringLiteral("BH21"), t0);
    const QImage wantB = alone(QStringLiteral("BH22"), t0.addMSecs(300));
    ASSERT_FALSE(wantA.isNull());
    // If the two pages were equal, the comparisons at the end would pass even with the tests
    // swapped.
    ASSERT_NE(wantA, wantB);

    auto v = s.open(1); // the day's list: BH21, BH22
    ASSERT_EQ(list(v.get())->model()->rowCount(), 2);
    s.clock.setNow(t0);
    s.prompter.expectInput(QLatin1String(cert::kBiharQuestion), QStringLiteral("3"));
    QTest::keyClick(list(v.get()), Qt::Key_P);
    // Moves the selection to BH22 while BH21 still waits. A print that read the current row when
    // its wait ended would now take the wrong test.
    QTest::keyClick(list(v.get()), Qt::Key_Down);
    s.clock.advance(300);
    s.prompter.expectInput(QLatin1String(cert::kBiharQuestion), QStringLiteral("3"));
    QTest::keyClick(list(v.get()), Qt::Key_P); // on BH22, within BH21's wait
    // The clock is at t0 + 1100 ms. BH22's key is only 800 ms old, so the end of BH21's wait must
    // not hide the panel that BH22 still needs. At t0 + 1600 ms both are out.
    s.clock.advance(800);
    QWidget* wait = v->findChild<QWidget*>(QStringLiteral("Pic_Bihar"));
    EXPECT_TRUE(wait->isVisible()) << "BH22 still waits";
    s.clock.advance(500);
    EXPECT_FALSE(wait->isVisible());
    EXPECT_TRUE(s.prompter.allConsumed());
    // Each sheet as the test printed on its own gives it: its own data and its own photo.
    EXPECT_EQ(takePage(QStringLiteral("BH21")), wantA);
    EXPECT_EQ(takePage(QStringLiteral("BH22")), wantB);
}

TEST_F(BiharTwoTests, ASecondKeyOnTheSameTestDuringItsWaitDoesNotPrintOrWriteTwice) {
    auto v = s.open(1);
    s.prompter.expectInput(QLatin1String(cert::kBiharQuestion), QStringLiteral("1"));
    QTest::keyClick(list(v.get()), Qt::Key_P);
    s.clock.advance(500);
    QTest::keyClick(list(v.get()), Qt::Key_P); // no question: the scripted prompter fails on any
    // Now 1500 ms after the first key and 1000 ms after the second, so a second print would have
    // come out too if the key had started one.
    s.clock.advance(1000);
    EXPECT_EQ(printed(QStringLiteral("BH21")).size(), 1);
    // Once it is out the test prints again.
    s.prompter.expectInput(QLatin1String(cert::kBiharQuestion), QStringLiteral("1"));
    QTest::keyClick(list(v.get()), Qt::Key_P);
    s.clock.advance(1000);
    // The second print gets a file name of its own and doesn't replace the first.
    EXPECT_EQ(printed(QStringLiteral("BH21")).size(), 2);

    // F10 the same way: one document, and a second F10 during its wait asks nothing.
    s.prompter.expectInput(kF10Menu, QStringLiteral("1"));
    QTest::keyClick(list(v.get()), Qt::Key_F10);
    s.clock.advance(500);
    QTest::keyClick(list(v.get()), Qt::Key_F10);
    s.clock.advance(1000);
    EXPECT_TRUE(s.prompter.allConsumed());
    // Messages are allowed in this fixture and only collected, so a document written twice would
    // show as two of these notices.
    const QStringList created = s.prompter.shownTexts().filter(QLatin1String(cert::kDocumentCreated));
    EXPECT_EQ(created.size(), 1);
}

TEST_F(BiharTwoTests, F10NamesTheDocumentAfterTheTestItsKeyWasPressedOn) {
    const QDir data(s.ctx.folder.dataDir());
    auto v = s.open(1);
    // The first round presses F10 on BH21 and moves down, the second presses it on BH22. With 300
    // ms between them the waits overlap, and BH21's document is written when another row is
    // selected.
    for (int k = 0; k < 2; ++k) {
        s.prompter.expectInput(kF10Menu, QStringLiteral("1"));
        QTest::keyClick(list(v.get()), Qt::Key_F10);
        QTest::keyClick(list(v.get()), Qt::Key_Down);
        s.clock.advance(300);
    }
    s.clock.advance(1500);
    EXPECT_TRUE(data.exists(QStringLiteral("BH21.pdf")));
    EXPECT_TRUE(data.exists(QStringLiteral("BH22.pdf")));
}

TEST_F(BiharTest, F10WritesThePdfDocumentWithThePicturesWhereTheyBelong) {
    store(QStringLiteral("BH7"));
    cert::SaveFitness(s.main(), fitness(QStringLiteral("BH7")));
    const QString menu =
        QStringLiteral("Enter '1' to create word file containing PUC certificate alone.\n"
                       "Enter '2' to create word file containing FITNESS certificate alone.\n"
                       "Enter '3' to create word file containing BOTH the certificate.");
    const QString path = QDir(s.ctx.folder.dataDir()).filePath(QStringLiteral("BH7.pdf"));
    // Positions in points on the page. The fitness sheet stands at 390 below the certificate, but
    // moves up to 100 when it is alone.
    const struct {
        const char* answer;
        QPointF certificate, fitness; // (-1, -1): not in the document
    } cases[] = {{"3", {110, 100}, {110, 390}}, {"2", {-1, -1}, {110, 100}}, {"1", {110, 100}, {-1, -1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        auto v = s.open(4, QStringLiteral("BH7"));
        s.prompter.expectInput(menu, QLatin1String(c.answer))
            .expectMessage(QLatin1String(cert::kDocumentCreated) + QDir::toNativeSeparators(path));
        QTest::keyClick(v->findChild<QListView*>(QStringLiteral("List1")), Qt::Key_F10);
        EXPECT_TRUE(v->findChild<QWidget*>(QStringLiteral("Pic_Bihar"))->isVisible());
        s.clock.advance(1000);
        EXPECT_TRUE(s.prompter.allConsumed());
        const QImage page = renderPdfPage(path, 1, 288);
        ASSERT_FALSE(page.isNull());
        // 288 dpi is 4 pixels to a point.
        EXPECT_NEAR(page.width() / 4.0, 595.3, 0.5) << "A4 portrait";
        const auto check = [&page](const QColor& colour, QPointF want) {
            // A negative x marks a sheet that must be absent. The return leaves only this lambda,
            // so the other sheet is still checked.
            if (want.x() < 0) {
                EXPECT_LT(colourStarts(page, colour, 300, true, 288), 0);
                return;
            }
            const QPointF corner = cornerOf(page, colour, want, 288);
            EXPECT_NEAR(corner.x(), want.x(), 0.5);
            EXPECT_NEAR(corner.y(), want.y(), 0.5);
        };
        check(kPuc, c.certificate);
        check(kFit, c.fitness);
        if (c.fitness.x() >= 0) {
            // The fitness sheet keeps its shape: as wide as the certificate, and as high as that makes it.
            const double bottom = colourEnds(page, kFit, c.fitness.x() + 20, 288);
            // The sheet of 12510 by 6720 twips is scaled to a width of 8787: 8787 * 6720 / 12510
            // is about 4720 twips, or 236 pt. In the document with both, it thus ends near 390 +
            // 236 = 626 pt.
            EXPECT_NEAR(bottom - c.fitness.y(), 8787.0 * 6720 / 12510 / 20, 1.0);
        }
        // All cases write to the same path, so a leftover file could hide that the next one wrote
        // nothing.
        QFile::remove(path);
    }
}

TEST_F(BiharTest, TheDocumentsPicturesGoThroughATemporaryFolderThatIsRemoved) {
    store(QStringLiteral("BH8"));
    const cert::BiharSheets sheets =
        cert::Frm_Bihar(sources(QStringLiteral("BH8")), cert::kBiharBoth, s.ctx.profile,
                        s.ctx.certificatePositions, s.clock.now());
    ASSERT_FALSE(sheets.certificate.isNull());
    ASSERT_FALSE(sheets.fitness.isNull());
    // A parent folder of the test's own: whatever is left in it afterwards was left by
    // CreateWordFile().
    QTemporaryDir work;
    // The slash in the serial number must become a dash, or the name would point to a subfolder BH
    // of the data folder.
    const cert::FileResult r = cert::CreateWordFile(sheets, cert::kBiharBoth, s.ctx.folder.dataDir(),
                                                    QStringLiteral("BH/8"), work.path());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(QFileInfo(r.path).fileName(), u"BH-8.pdf"_s) << "one file inside the data folder";
    EXPECT_TRUE(QDir(work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // Neither the group nor others may read the document, which holds an owner's details.
    EXPECT_EQ(QFileInfo(r.path).permissions() & (QFile::ReadGroup | QFile::ReadOther),
              QFileDevice::Permissions());

    // A data folder that cannot be written: told, and the temporary folder is gone just the same.
    const cert::FileResult bad = cert::CreateWordFile(
        sheets, cert::kBiharBoth, out.filePath(QStringLiteral("none")), QStringLiteral("BH8"), work.path());
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(bad.error.isEmpty());
    EXPECT_TRUE(QDir(work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

} // namespace
} // namespace fx::test
