// The uniform certificate as the printer gets it: its QR code decoded from the rendered page, its masked
// numbers and its wording read back from the PDF.
#include "PdfText.h"
#include "ViewerStation.h"

#include "certificates/RptCertificate.h"
#include "certificates/UniformCertificate.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"
#include "store/CalibrationLog.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// Keeps the length, so 17 characters become 13 X and the last four. Four characters or fewer stay
// readable, and blanks at the ends are removed before counting: " K9 " gives "K9".
TEST(UniformCertificate, MasksAllButTheLastFourCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"MA3EWB12S00123456", "XXXXXXXXXXXXX3456"},
        {"E1234", "X1234"},
        {"1234", "1234"},
        {"AB1", "AB1"},
        {"", ""},
        {" K9 ", "K9"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(cert::MaskToLastFour(QLatin1String(in)), QLatin1String(out)) << in;
}

// The serial contains the field separator and the centre code both the equals sign and the
// backslash, so the round trip succeeds only if writer and parser agree on the escaping.
TEST(UniformCertificate, TheQrTextEscapesAndParsesBack) {
    cert::ViewerRecord r;
    r.serial = QStringLiteral("KA2024|0007");
    r.result = QStringLiteral("FAIL");
    r.kLimit = QStringLiteral("2.45");
    StationProfile p;
    p.CentreCode = QStringLiteral("KA=42\\B");
    const QString text = cert::UniformQrText(r, p);
    // In the C++ literal "\\|" is one backslash and a bar. The text opens with its format mark,
    // then the first field with the bar in the serial escaped.
    EXPECT_TRUE(text.startsWith(QStringLiteral("PUC1|CN=KA2024\\|0007|")));
    const QHash<QString, QString> f = cert::ParseUniformQrText(text);
    EXPECT_EQ(f.value(u"CN"_s), r.serial);
    EXPECT_EQ(f.value(u"CC"_s), p.CentreCode);
    EXPECT_EQ(f.value(u"RS"_s), QStringLiteral("FAIL"));
    // QHash::value gives an empty string for a missing key too, so this holds whether the field is
    // left out or written empty.
    EXPECT_EQ(f.value(u"VU"_s), QString()); // a rejection has no validity
    // Another format mark yields no fields at all, even though the rest of the text could be
    // parsed.
    EXPECT_TRUE(cert::ParseUniformQrText(QStringLiteral("PUC2|CN=1")).isEmpty());
}

// Prints stored records and hands back both the PDF, for its text, and the rendered page, for the
// QR code. The profile is filled before each test, and its centre code must turn up in the code.
class UniformPrint : public ::testing::Test {
protected:
    ViewerStation s;
    QTemporaryDir out;

    void SetUp() override {
        s.ctx.profile.StationName = QStringLiteral("GREEN WAY PUC CENTRE");
        s.ctx.profile.CentreCode = QStringLiteral("KA-0042");
    }
    // The record's certificate as a PDF; its page rendered at 200 dpi.
    QString print(const QString& serial, QImage* page) {
        const std::optional<cert::ViewerRecord> rec = cert::loadViewerRecord(s.main(), serial);
        EXPECT_TRUE(rec.has_value());
        auto layout = cert::RptUniformCertificate();
        cert::BindCertificate(*layout, *s.ctx.dataEnvironment, serial);
        cert::UniformCertificate(*layout, *rec, QImage(), s.ctx.profile);
        // Composes only after both calls above have worked on the layout. The image is then
        // rendered from the written PDF, so the QR code is judged as it stands in the file.
        const report::Document doc = report::compose(*layout, s.clock.now());
        const QString pdf = out.filePath(serial + QStringLiteral(".pdf"));
        EXPECT_TRUE(report::writePdf(doc, pdf));
        *page = renderPdfPage(pdf, 1, 200);
        return pdf;
    }
    // Relies on the external program zbarimg. If it is missing or finds no code, the result is an
    // empty string and the field checks in the caller fail.
    static QString decodeQr(const QImage& page, const QString& dir) {
        const QString png = dir + QStringLiteral("/page.png");
        page.save(png);
        QProcess z;
        // The order of the options matters: all code types are switched off first, then QR alone
        // is switched on. With --raw the output is the bare text, without the name of the code
        // type in front.
        z.start(QStringLiteral("zbarimg"),
                {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                 QStringLiteral("-Sqrcode.enable"), png});
        z.waitForFinished(30000);
        return QString::fromUtf8(z.readAllStandardOutput()).trimmed();
    }
};

TEST_F(UniformPrint, APassAndARejectionCarryTheirDetailsInTheQrCode) {
    struct Case {
        const char* serial;
        const char* result;
        const char* valid;
        const char* kavg;
        const char* engine;
        const char* chassis;
        const char* title;
        const char* kLimit;
        const char* norms;
        bool evidence; // stored with its meter and calibration (else a test from before they were kept)
        const char* meter;
        const char* calibrationDue;
    };
    // The pass has a validity, long engine and chassis numbers and stored evidence; the rejection
    // has none of these. The limits also choose the norms line: 2.45 prints "BSIII & before", 1.62
    // "BSIV & above".
    const Case cases[] = {
        {"KA20240007", "PASS", "2025-01-14", "1.23", "EN4471234", "MA3CHASSIS9876",
         "POLLUTION UNDER CONTROL CERTIFICATE", "2.45", "BSIII & before", true, "FUMETRIXSM", "01/05/2024"},
        {"KA20240008", "FAIL", "", "2.71", "AB1", "CH12", "REJECTION SLIP", "1.62", "BSIV & above", false,
         "-", "-"},
    };
    CalibrationRecord calibration;
    calibration.date = QDate(2023, 11, 3);
    calibration.due = QDate(2024, 5, 1);
    // The calibration has to be stored before the readings, as its id goes into the CalibId of the
    // first one.
    const qint64 calibrationId = AddCalibration(s.main(), calibration);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        // Without evidence both columns are stored as null, and the sheet must show "-" for the
        // meter and for the calibration's due date.
        s.insertReading({{u"Serialno"_s, QLatin1String(c.serial)},
                         {u"MeterModel"_s, c.evidence ? QVariant(QString::fromLatin1(c.meter)) : QVariant()},
                         {u"CalibId"_s, c.evidence ? QVariant(calibrationId) : QVariant()},
                         {u"VehicleNo"_s, u"KA05MN4321"_s},
                         {u"Testdate"_s, QDate(2024, 1, 15)},
                         {u"Testtime"_s, u"10:42:07"_s},
                         {u"Validtill"_s, QLatin1String(c.valid)},
                         {u"Result"_s, QLatin1String(c.result)},
                         {u"Kavg"_s, QLatin1String(c.kavg)},
                         {u"KLIMIT"_s, QLatin1String(c.kLimit)},
                         {u"OLIMIT"_s, u"65"_s},
                         {u"EngNo"_s, QLatin1String(c.engine)},
                         {u"Chassisno"_s, QLatin1String(c.chassis)},
                         {u"OwnerMobile"_s, u"9876543210"_s}});
        QImage page;
        const QString pdf = print(QLatin1String(c.serial), &page);
        ASSERT_FALSE(page.isNull());
        // Reads the fields from the picture of the page, not from the record, so this covers the
        // whole way through drawing, PDF and rendering. Dates in the code are year first,
        // "2024-01-15", while the printed due date is "01/05/2024".
        const QHash<QString, QString> f = cert::ParseUniformQrText(decodeQr(page, out.path()));
        EXPECT_EQ(f.value(u"CN"_s), QLatin1String(c.serial));
        EXPECT_EQ(f.value(u"VN"_s), QStringLiteral("KA05MN4321"));
        EXPECT_EQ(f.value(u"TD"_s), QStringLiteral("2024-01-15"));
        EXPECT_EQ(f.value(u"TT"_s), QStringLiteral("10:42:07"));
        EXPECT_EQ(f.value(u"VU"_s), QLatin1String(c.valid));
        EXPECT_EQ(f.value(u"RS"_s), QLatin1String(c.result));
        EXPECT_EQ(f.value(u"K"_s), QLatin1String(c.kavg));
        EXPECT_EQ(f.value(u"KL"_s), QLatin1String(c.kLimit));
        EXPECT_EQ(f.value(u"CC"_s), QStringLiteral("KA-0042"));

        const PdfText text = PdfText::read(pdf);
        ASSERT_TRUE(text.ok());
        const QString all = text.text(1);
        EXPECT_TRUE(all.contains(QLatin1String(c.title)));
        EXPECT_TRUE(all.contains(QStringLiteral("Owner Mobile :"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("Emission norms : ") + QLatin1String(c.norms)))
            << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("9876543210")));
        EXPECT_TRUE(all.contains(QStringLiteral("Smoke meter : ") + QLatin1String(c.meter)))
            << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("Calibration due : ") + QLatin1String(c.calibrationDue)))
            << all.toStdString();
        EXPECT_TRUE(all.contains(cert::MaskToLastFour(QLatin1String(c.engine)))) << all.toStdString();
        EXPECT_TRUE(all.contains(cert::MaskToLastFour(QLatin1String(c.chassis))));
        // Applies only to numbers longer than four characters, because shorter ones are printed in
        // full: "EN4471234" must appear as "XXXXX1234" alone, whereas "AB1" is allowed on the
        // sheet.
        EXPECT_FALSE(QLatin1String(c.engine).size() > 4 && all.contains(QLatin1String(c.engine)));

        // The code itself (its dark modules) is at least 25 mm wide on paper.
        int left = page.width(), right = -1;
        for (int y = 0; y < page.height(); ++y)
            for (int x = page.width() * 3 / 4; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 60 && y > page.height() / 4 && y < page.height() / 2) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // Turns pixels at 200 dpi into millimetres: 25 mm are about 196.9 pixels, so the outer
        // columns must be at least 197 apart.
        EXPECT_GE((right - left) * 25.4 / 200, 25.0);
    }
}

} // namespace
} // namespace fx::test
