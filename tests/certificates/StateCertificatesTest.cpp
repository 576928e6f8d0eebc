// Kerala's certificate with pre-printed text and West Bengal's certificate, printed from the viewer's P and
// read back from their PDFs.
#include "PrePrintedSupport.h"

#include "certificates/RptKerala_Preprinted.h"
#include "certificates/RptWB.h"

#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// Where a control of a layout whose sections print once, one under the other, lands on the page (pt).
QPointF placed(report::Layout& layout, const QString& name) {
    // Sections are stacked from the top margin down, each adding its height. With a margin of
    // 1440, a first section 720 high and a control at 200 in the second, the top is 1440 + 720 +
    // 200 = 2360 twips, or 118 pt at 20 twips to the point. The left position is used as it
    // stands, with no margin added.
    int top = layout.topMargin;
    for (report::Section* s : layout.sections()) {
        if (report::Control* c = s->control(name))
            return {twipsToPoints(c->left), twipsToPoints(top + c->top)};
        top += s->height;
    }
    // The fatal assertions cannot be used in a function that returns a value, so this records a
    // failure and goes on with the point (0, 0).
    ADD_FAILURE() << "no control " << name.toStdString();
    return {};
}

// A PDF may hold "fi", "fl" and "ffi" as single ligature characters, so "Co-efficient" would not
// be found as typed. Undoing them here lets the tests search for ordinary spelling. Only page 1 is
// read.
QString plainText(const PdfText& pdf) {
    return pdf.text(1)
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"))
        .replace(QChar(0xFB03), QStringLiteral("ffi"));
}

// Each test sets the state and format, stores a reading with store(), prints it through the viewer
// with printFromViewer() and reads back the PDF left in the temporary folder. Positions are not
// written into the tests: placed() works them out from a newly made layout, so moving a control in
// the layout moves the expectation with it.
class StateCertificatesTest : public ::testing::Test {
protected:
    ViewerStation s;
    QTemporaryDir out;

    StateCertificatesTest() {
        s.ctx.settings.printFolder = out.path();
        // The profile fields get values that differ from one another, so a certificate that prints
        // the wrong field is noticed.
        s.ctx.profile.StationName = QStringLiteral("GREEN LINE PUC");
        s.ctx.profile.AddressLine1 = QStringLiteral("MG ROAD");
        s.ctx.profile.AddressLine2 = QStringLiteral("KOCHI");
        s.ctx.profile.StateName = QStringLiteral("KERALA");
        s.ctx.profile.CentreCode = QStringLiteral("KL-07");
        s.ctx.profile.AuthorisationNo = QStringLiteral("AUTH-3");
        s.ctx.profile.LicenceNumber = QStringLiteral("LIC-9");
    }

    // Fills all ten trials whatever RecCount says, so a certificate that prints too many rows
    // shows values that can be searched for. Each value names its trial: O1 is 31.0 and O10 is
    // 40.0, K1 is 1.01 and K10 is 1.10. These entries replace any that the caller passes under the
    // same names.
    void store(const QString& serial, QHash<QString, QVariant> values) {
        values.insert(QStringLiteral("Serialno"), serial);
        for (int k = 1; k <= 10; ++k) {
            values.insert(QStringLiteral("O%1").arg(k), 30.0 + k);
            values.insert(QStringLiteral("K%1").arg(k), 1.0 + k / 100.0);
        }
        s.insertReading(values);
    }

    // P on the viewer for the serial number; the PDF of the layout that went to the "printer".
    QString printFromViewer(const QString& serial, const QString& layout, int waitMs = 0) {
        auto v = s.open(4, serial);
        QTest::keyClick(v->findChild<QListView*>(QStringLiteral("List1")), Qt::Key_P);
        // With the default of 0 the file must exist as soon as the key press returns; a layout
        // that prints after a delay needs a waitMs that covers it.
        s.clock.advance(waitMs);
        const QStringList pdfs =
            QDir(out.path()).entryList({layout + QLatin1Char('_') + serial + u"_*.pdf"_s});
        // The folder was listed before this step, so a file that appears only now is not counted.
        // The extra time lets remaining delayed work run while the viewer still exists.
        s.clock.advance(5000);
        // Gives an empty path when there is no file and also when there are several, so a second
        // print of the same serial number and layout in one test would come back empty.
        return pdfs.size() == 1 ? QDir(out.path()).filePath(pdfs.first()) : QString();
    }
};

TEST_F(StateCertificatesTest, KeralaPrintsItsOwnTextAndTheLastFiveTrials) {
    s.setState(QStringLiteral("KL"));
    s.ctx.profile.CertificateFormat = 2;
    // The photo's size in twips: 3000 x 2000 is 150 x 100 pt, which the pixel checks at the end
    // rely on.
    s.ctx.certificatePositions.set(QStringLiteral("PHOTOWIDTH"), 3000);
    s.ctx.certificatePositions.set(QStringLiteral("PHOTOHEIGHT"), 2000);
    // The trials these tests expect come to 10 - RecCount. Here 7 gives three, fewer than the five
    // places, so trials 1 to 3 stay in places 1 to 3.
    store(QStringLiteral("KL3"), {{u"RecCount"_s, 7},
                                  {u"VehicleNo"_s, u"KL07AB1234"_s},
                                  {u"Kavg"_s, u"1.55"_s},
                                  {u"Oavg"_s, u"32.0"_s}});
    s.insertPhoto(QStringLiteral("KL3"), jpegOf(Qt::red));
    s.prompter.allowMessages(true); // where the print went
    const QString path = printFromViewer(QStringLiteral("KL3"), QStringLiteral("RptKerala_Preprinted"));
    ASSERT_FALSE(path.isEmpty()) << "printed at once";
    const PdfText pdf = PdfText::read(path);
    const QString text = plainText(pdf);
    // Besides the fixed wording, the list holds profile values. The line headed "Licence No."
    // carries CentreCode, KL-07, and not LicenceNumber, which is LIC-9.
    for (const char* t : {"POLLUTION UNDER CONTROL CERTIFICATE",
                          "Under Rule 115(7) of CMV Rules 1989",
                          "Registration No.",
                          "Date of Testing",
                          "Engine No.",
                          "Class of vehicle",
                          "Serial No.",
                          "Year of manufacture",
                          "Speedometer Reading",
                          "Fuel",
                          "Diesel",
                          "Test Results",
                          "Light Absorption Co-efficient(k)",
                          "Hartridge Units(HSU)",
                          "Mean",
                          "(Signature)",
                          "(Name of Authorised signatory)",
                          "(seal)",
                          "GREEN LINE PUC",
                          "MG ROAD",
                          "KOCHI,KERALA",
                          "(Licence No. : KL-07)",
                          "Rules 1989.This Certificate is valid upto 30/01/2025"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t << "\n in " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("REJECTED")));

    auto layout = cert::RptKerala_Preprinted();
    // The 0.5 pt tolerance equals 10 twips. A word that is not found ends only this lambda, not
    // the test, so the remaining positions are still checked.
    const auto expectAt = [&](const QString& word, const QString& control) {
        const auto hit = pdf.find(word);
        ASSERT_TRUE(hit) << word.toStdString();
        const QPointF want = placed(*layout, control);
        EXPECT_NEAR(hit->box.left(), want.x(), 0.5) << control.toStdString();
        EXPECT_NEAR(hit->box.top(), want.y(), 0.5) << control.toStdString();
    };
    expectAt(QStringLiteral("KL07AB1234"), QStringLiteral("txtVehicleno"));
    expectAt(QStringLiteral("KL3"), QStringLiteral("txtSerialno"));
    // Three trials: K1..K3 hold them, K4 and K5 stay empty.
    expectAt(QStringLiteral("1.01"), QStringLiteral("LbK1"));
    expectAt(QStringLiteral("1.03"), QStringLiteral("LbK3"));
    expectAt(QStringLiteral("33.0"), QStringLiteral("LbO3"));
    expectAt(QStringLiteral("1.55"), QStringLiteral("LbKAvg"));
    // Trial 4 is in the database with 1.04 and 34.0, so finding either would mean that rows beyond
    // the recorded ones were printed.
    EXPECT_FALSE(pdf.find(QStringLiteral("1.04")));
    EXPECT_FALSE(pdf.find(QStringLiteral("34.0")));
    // Searching for known values would miss a zero or a dash, so the empty places are checked by
    // position: no word may start within 2 pt of them.
    for (const char* k : {"LbK4", "LbK5"}) {
        const QPointF at = placed(*layout, QLatin1String(k));
        for (const PdfWord& w : pdf.words(1))
            EXPECT_FALSE(std::abs(w.box.top() - at.y()) < 2 && std::abs(w.box.left() - at.x()) < 2)
                << k << " holds " << w.text.toStdString();
    }
    // The photo, at the pass row's size, on a pass only.
    const QImage page = renderPdfPage(path, 1, 72);
    const QPointF photo = placed(*layout, QStringLiteral("Image1"));
    // The point (140, 90) lies just inside the 150 x 100 photo and must be red; (160, 110) lies
    // just outside and must be light. Green tells them apart, being low in red and high in white.
    EXPECT_GT(qRed(page.pixel(int(photo.x() + 140), int(photo.y() + 90))), 200);
    EXPECT_LT(qGreen(page.pixel(int(photo.x() + 140), int(photo.y() + 90))), 80);
    EXPECT_GT(qGreen(page.pixel(int(photo.x() + 160), int(photo.y() + 110))), 200) << "3000 x 2000 twips";
}

TEST_F(StateCertificatesTest, KeralaRejectionTakesTrialsFourToEightAndTheRetestWording) {
    s.setState(QStringLiteral("KL"));
    s.ctx.profile.CertificateFormat = 2;
    // A RecCount of 2 gives eight trials, of which the five places take the last ones, 4 to 8.
    store(QStringLiteral("KL8"), {{u"RecCount"_s, 2}, {u"Result"_s, u"FAIL"_s}});
    // The rejected test has a photo too, so its absence from the page comes from the result and
    // not from a missing picture.
    s.insertPhoto(QStringLiteral("KL8"), jpegOf(Qt::red));
    s.prompter.allowMessages(true);
    const QString path = printFromViewer(QStringLiteral("KL8"), QStringLiteral("RptKerala_Preprinted"));
    ASSERT_FALSE(path.isEmpty());
    const PdfText pdf = PdfText::read(path);
    auto layout = cert::RptKerala_Preprinted();
    for (int k = 1; k <= 5; ++k) {
        // Place k holds trial k + 3: LbK1 shows 1.04 and LbK5 shows 1.08.
        const auto hit = pdf.find(QStringLiteral("1.0%1").arg(k + 3));
        ASSERT_TRUE(hit) << k;
        EXPECT_NEAR(hit->box.top(), placed(*layout, QStringLiteral("LbK%1").arg(k)).y(), 0.5);
    }
    // Trial 3 is the newest one that no longer fits and must be left out.
    EXPECT_FALSE(pdf.find(QStringLiteral("1.03")));
    const QString text = plainText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("REJECTED")));
    EXPECT_TRUE(text.contains(QStringLiteral("produce the vehicle for re-test.")));
    EXPECT_FALSE(text.contains(QStringLiteral("valid upto")));
    const QImage page = renderPdfPage(path, 1, 72);
    const QPointF photo = placed(*layout, QStringLiteral("Image1"));
    EXPECT_GT(qGreen(page.pixel(int(photo.x() + 50), int(photo.y() + 50))), 200) << "no photo on a rejection";
}

TEST_F(StateCertificatesTest, WestBengalAsksWhichCertificate) {
    s.setState(QStringLiteral("WB"));
    s.ctx.profile.CertificateFormat = 1;
    store(QStringLiteral("WB1"), {{u"RecCount"_s, 6}, {u"VehicleNo"_s, u"WB02K7788"_s}});
    const QString question = QLatin1String(cert::kWBQuestion);
    // Covers a number below and one above the two choices, an empty answer and a cancelled
    // question, which is the optional without a value. All four must end in the same message.
    for (std::optional<QString> answer : {std::optional<QString>(u"0"_s), std::optional<QString>(u"3"_s),
                                          std::optional<QString>(u""_s), std::optional<QString>()}) {
        s.prompter.expectInput(question, answer).expectMessage(QStringLiteral("Invalid Entry"));
        EXPECT_TRUE(printFromViewer(QStringLiteral("WB1"), QStringLiteral("RptWB")).isEmpty());
        EXPECT_TRUE(s.prompter.allConsumed()) << answer.value_or(u"(cancelled)"_s).toStdString();
    }
    // The loop looked only for RptWB files; this makes sure that no other layout was printed
    // either.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());

    s.prompter.allowMessages(true);
    s.prompter.expectInput(question, QStringLiteral("1"));
    // This certificate comes out only after its waits, so the clock moves on 2000 ms before the
    // folder is listed; with 0 the result would be empty.
    EXPECT_FALSE(printFromViewer(QStringLiteral("WB1"), QStringLiteral("RptPrePrinted"), 2000).isEmpty())
        << "1: the pre-printed certificate, after its waits";
    s.prompter.expectInput(question, QStringLiteral("2"));
    EXPECT_FALSE(printFromViewer(QStringLiteral("WB1"), QStringLiteral("RptWB")).isEmpty()) << "2: at once";
}

TEST_F(StateCertificatesTest, WestBengalCertificateShowsTheRecordedTrialsTheLicenceAndTheGrade) {
    s.setState(QStringLiteral("WB"));
    s.ctx.profile.CertificateFormat = 1;
    s.ctx.profile.StateName = QStringLiteral("WEST BENGAL");
    // A RecCount of 6 gives four recorded trials, so 34.0 is the last opacity value that may
    // appear. WB3 below has 0, which gives all ten.
    store(QStringLiteral("WB2"), {{u"RecCount"_s, 6},
                                  {u"VehicleNo"_s, u"WB02K7788"_s},
                                  {u"BHAddress1"_s, u"12 PARK STREET"_s},
                                  {u"SpecIr"_s, u"760"_s},
                                  {u"SpecMr"_s, u"2350"_s},
                                  {u"Oavg"_s, u"33.5"_s}});
    store(QStringLiteral("WB3"), {{u"Result"_s, u"FAIL"_s}, {u"RecCount"_s, 0}});
    s.prompter.allowMessages(true);
    // The question comes with every print, so an answer has to be scripted before each call of
    // printFromViewer().
    s.prompter.expectInput(QLatin1String(cert::kWBQuestion), QStringLiteral("2"));
    const PdfText pdf = PdfText::read(printFromViewer(QStringLiteral("WB2"), QStringLiteral("RptWB")));
    // If nothing was printed the path is empty, and the test stops here with the reader's error
    // instead of failing on every text below.
    ASSERT_TRUE(pdf.ok()) << pdf.error().toStdString();
    const QString text = plainText(pdf);
    // The texts are read as UTF-8 because of the degree sign, which takes two bytes and would
    // become two characters as Latin-1.
    for (const char* t :
         {"Transport Department Govt. of West Bengal",
          "POLLUTION UNDER CONTROL CERTIFICATE",
          "(Under West Bengal Motor Vehicle Rules, 1989)",
          "GREEN LINE PUC",
          "MG ROAD,KOCHI",
          "WEST BENGAL",
          "S.No",
          "HSU %",
          "K m-1",
          "RPM Min.",
          "RPM Max.",
          "OPT \u00B0C",
          "Mean",
          "Flushing Cycle Mean",
          "PUCC No.",
          "Vehicle Reg No.",
          "Speedo mtr Rdg",
          "Fuel Diesel",
          "Seal of Testing Centre",
          "Authorised Signatory",
          "12 PARK STREET",
          "This Vehicle meets the Emission standards prescribed by Rule 115 (2) of Central Motor "
          "Vehicle Rules, 1989.",
          "Grade:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n in " << text.toStdString();

    // The table's headings keep apart: "RPM Max." and "OPT °C" do not run together.
    const auto max = pdf.find(QStringLiteral("RPM Max.")), opt = pdf.find(QStringLiteral("OPT \u00B0C"));
    // Both headings must be found before their boxes are used, since reading an empty optional is
    // undefined.
    ASSERT_TRUE(max && opt);
    // Measures the gap from the right edge of one heading to the left edge of the next, so it also
    // catches a heading that has grown too wide for its column.
    EXPECT_GT(opt->box.left() - max->box.right(), 4.0);

    auto layout = cert::RptWB();
    const auto expectAt = [&](const QString& word, const QString& control) {
        const auto hit = pdf.find(word);
        ASSERT_TRUE(hit) << word.toStdString();
        const QPointF want = placed(*layout, control);
        EXPECT_NEAR(hit->box.left(), want.x(), 0.5) << control.toStdString();
        EXPECT_NEAR(hit->box.top(), want.y(), 0.5) << control.toStdString();
    };
    expectAt(QStringLiteral("WB02K7788"), QStringLiteral("Text5"));
    // The fourth trial, 30.0 + 4, is the last recorded one and has to stand in the fourth row.
    expectAt(QStringLiteral("34.0"), QStringLiteral("txtO4"));
    expectAt(QStringLiteral("760"), QStringLiteral("Text1"));
    expectAt(QStringLiteral("33.5"), QStringLiteral("txtOavg1"));
    expectAt(QStringLiteral("A"), QStringLiteral("LbGrade"));
    expectAt(QStringLiteral("License code : AUTH-3"), QStringLiteral("LbLicenseno"));
    // These two parts share a line with LbLicenseno, so only their height is compared. The three
    // parts come from three profile fields: AuthorisationNo, LicenceNumber and CentreCode.
    for (const char* part : {"License No. : LIC-9", "Test Station code : KL-07"}) {
        const auto hit = pdf.find(QLatin1String(part));
        ASSERT_TRUE(hit) << part;
        EXPECT_NEAR(hit->box.top(), placed(*layout, QStringLiteral("LbLicenseno")).y(), 0.5) << part;
    }
    EXPECT_FALSE(pdf.find(QStringLiteral("35.0"))) << "row 5 was not recorded";
    EXPECT_FALSE(pdf.find(QStringLiteral("1.05")));

    // A test that did not pass: grade B, and no line saying it meets the standards.
    s.prompter.expectInput(QLatin1String(cert::kWBQuestion), QStringLiteral("2"));
    const PdfText failPdf = PdfText::read(printFromViewer(QStringLiteral("WB3"), QStringLiteral("RptWB")));
    const QString fail = plainText(failPdf);
    const auto grade = failPdf.find(QStringLiteral("B"));
    ASSERT_TRUE(grade);
    // Only the left edge is compared, which is enough to show that the B found is the one in the
    // grade's place.
    EXPECT_NEAR(grade->box.left(), placed(*layout, QStringLiteral("LbGrade")).x(), 0.5);
    EXPECT_FALSE(fail.contains(QStringLiteral("This Vehicle meets")));
    EXPECT_TRUE(fail.contains(QStringLiteral("40.0"))) << "all ten rows";
}

} // namespace
} // namespace fx::test
