// The standard certificate as the printer gets it: PDFs read back as text and sampled for colours.
#include "PdfText.h"
#include "ViewerStation.h"

#include "certificates/RptCertificate.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportViewer.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace fx::test {
namespace {

const QColor kGreenBand(0, 255, 0), kRedBand(255, 0, 0);

// Pixels inside a box (points) at the rendering's resolution whose colour is near `c`.
int pixelsNear(const QImage& page, const QRectF& boxPt, int dpi, const QColor& c) {
    const double s = dpi / 72.0;
    int n = 0;
    for (int y = int(boxPt.top() * s); y < int(boxPt.bottom() * s); ++y)
        for (int x = int(boxPt.left() * s); x < int(boxPt.right() * s); ++x) {
            const QColor p = page.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) < 60 && std::abs(p.green() - c.green()) < 60 &&
                std::abs(p.blue() - c.blue()) < 60)
                ++n;
        }
    return n;
}

// The sheet's text as a reader copies it: the font's ligatures ("fi") read as their letters.
QString plain(const PdfText& pdf) {
    return pdf.text(1).normalized(QString::NormalizationForm_KC);
}
bool shows(const PdfText& pdf, const QString& text) {
    return plain(pdf).contains(text);
}

QColor sampleAt(const QImage& page, QPointF pt, int dpi) {
    return page.pixelColor(int(pt.x() * dpi / 72.0), int(pt.y() * dpi / 72.0));
}

class StdCertificateTest : public ::testing::Test {
protected:
    ViewerStation s;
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
        static int n = 0;
        const QString serial = QStringLiteral("C%1").arg(++n);
        QHash<QString, QVariant> v = values;
        v.insert(QStringLiteral("Serialno"), serial);
        s.insertReading(v);
        const auto rec = cert::loadViewerRecord(s.main(), serial);
        EXPECT_TRUE(rec.has_value());
        auto layout = cert::RptCertificate();
        cert::BindCertificate(*layout, *s.ctx.dataEnvironment, serial);
        cert::StdCertificate(*layout, *rec, photo, s.ctx.profile);
        const QString path = out.filePath(serial + QStringLiteral(".pdf"));
        QString error;
        EXPECT_TRUE(report::writePdf(report::compose(*layout, s.clock.now()), path, &error))
            << error.toStdString();
        return path;
    }
};

TEST_F(StdCertificateTest, PressingPShowsItAndPrintingItLeavesThePassCertificateInThePrintFolder) {
    s.ctx.settings.printFolder = out.filePath(QStringLiteral("printed"));
    QDir().mkpath(s.ctx.settings.printFolder);
    s.ctx.profile.DateFormat = QStringLiteral("dd.MMM.YYYY");
    s.insertReading({{"Serialno", "KA0001"},
                     {"Result", "PASS"},
                     {"RecCount", 6},
                     {"VehicleNo", "KA05MN1234"},
                     {"Testdate", QDate(2024, 1, 31)},
                     {"Validtill", QDate(2025, 1, 30)},
                     {"KLIMIT", "2.45"},
                     {"Oavg", "41.5"},
                     {"Kavg", "1.21"},
                     {"K1", 1.2},
                     {"K4", 1.22}});
    s.insertPhoto(QStringLiteral("KA0001"), jpegOf(Qt::red, {160, 96}));
    auto v = s.open(4, QStringLiteral("KA0001"));

    s.prompter.allowMessages(true); // where the print went, when no printer is installed
    QTest::keyClick(v->findChild<QListWidget*>(QStringLiteral("List1")), Qt::Key_P);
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
    for (const char* t : {cert::kPassRule, cert::kPassCap, cert::kLimitBs3, "EMISSION TEST CERTIFICATE",
                          "GREEN WAY PUC CENTRE", "KA-0042", "KA05MN1234", "31.Jan.2024", "30.Jan.2025",
                          "TRANSPORT DEPARTMENT SEAL", "Oil Temp. (\u00B0C)", "1.", "4.", "1.22", "1.21"})
        EXPECT_TRUE(shows(pdf, QString::fromUtf8(t))) << t << "\n in: " << plain(pdf).toStdString();
    EXPECT_FALSE(pdf.find(QStringLiteral("5."))) << "rows beyond the recorded trials print";
    EXPECT_FALSE(shows(pdf, QLatin1String(cert::kFailCap)));

    const int dpi = 100;
    const QImage page = renderPdfPage(printed.pdfPath, 1, dpi);
    ASSERT_FALSE(page.isNull());
    const auto rule = pdf.find(QStringLiteral("that this vehicle's Smoke Emission level"));
    ASSERT_TRUE(rule);
    EXPECT_GT(pixelsNear(page, rule->box, dpi, QColor(0, 0, 255)), 10);
    EXPECT_EQ(pixelsNear(page, rule->box, dpi, QColor(255, 0, 0)), 0);
    // The band runs the width of the sheet; its right end carries no text.
    const auto cap = pdf.find(QLatin1String(cert::kPassCap));
    ASSERT_TRUE(cap);
    EXPECT_EQ(sampleAt(page, {twipsToPoints(11000), cap->box.center().y()}, dpi), kGreenBand);
    // The photo prints in its frame, under its caption's column.
    const auto photoCaption = pdf.find(QStringLiteral("Photo of vehicle"));
    ASSERT_TRUE(photoCaption);
    const QColor photo = sampleAt(page, {photoCaption->box.center().x(), photoCaption->box.top() - 40}, dpi);
    EXPECT_GT(photo.red(), 200);
    EXPECT_LT(photo.green(), 60);
}

TEST_F(StdCertificateTest, AFailedTestPrintsTheRejectionWordingInRed) {
    for (const char* result : {"FAIL", "ABORTED"}) {
        const QString path = print({{"Result", result}, {"RecCount", 4}, {"Validtill", "*****"}});
        const PdfText pdf = PdfText::read(path);
        ASSERT_TRUE(pdf.ok());
        EXPECT_TRUE(shows(pdf, QLatin1String(cert::kFailRule))) << result << ": " << plain(pdf).toStdString();
        EXPECT_FALSE(shows(pdf, QStringLiteral("conforms to the standard")));
        EXPECT_TRUE(pdf.find(QStringLiteral("*****")));
        const auto cap = pdf.find(QLatin1String(cert::kFailCap));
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

TEST_F(StdCertificateTest, PrintsTheRecordedRowsOnly) {
    const auto rowNumbers = [](const PdfText& pdf) {
        QStringList shown;
        for (int r = 1; r <= 10; ++r)
            if (pdf.find(QString::number(r) + QLatin1Char('.'))) shown << QString::number(r);
        return shown.join(QLatin1Char(','));
    };
    const PdfText all = PdfText::read(print({{"RecCount", 0}}));
    EXPECT_EQ(rowNumbers(all), "1,2,3,4,5,6,7,8,9,10");
    const PdfText none = PdfText::read(print({{"RecCount", 10}, {"Result", "ABORTED"}}));
    EXPECT_EQ(rowNumbers(none), "");
    for (const char* head : {"S.No", "Opacity (%)", "K-Value (1/m)", "Idle RPM", "Max. RPM", "Time (Secs)"})
        EXPECT_TRUE(none.find(QLatin1String(head))) << head;
}

TEST_F(StdCertificateTest, TheLimitLineFollowsTheTestsLimit) {
    const struct {
        QVariant klimit;
        const char* line;
    } cases[] = {{"1.62", cert::kLimitBs4},
                 {"2.45", cert::kLimitBs3},
                 {"0", cert::kLimitBs3},
                 {"", cert::kLimitBs3},
                 {QVariant(), cert::kLimitBs3}};
    for (const auto& c : cases) {
        const PdfText pdf = PdfText::read(print({{"KLIMIT", c.klimit}}));
        EXPECT_TRUE(shows(pdf, QLatin1String(c.line))) << c.klimit.toString().toStdString();
    }
}

TEST_F(StdCertificateTest, KeralaDropsTheSealBoxAndMovesTheStationLines) {
    const auto placed = [](const PdfText& pdf) {
        const auto at = [&pdf](const char* t) {
            const auto hit = pdf.find(QLatin1String(t));
            return hit ? hit->box.left() : -1.0;
        };
        return std::array<double, 5>{at("GREEN WAY PUC CENTRE"), at("12 MG ROAD"), at("INDIRANAGAR"),
                                     at("KARNATAKA"), at("[Rule 116-B 10 (C)]")};
    };
    const PdfText other = PdfText::read(print({}));
    EXPECT_TRUE(other.find(QStringLiteral("TRANSPORT DEPARTMENT SEAL")));

    s.ctx.profile.StateCode = QStringLiteral("KL");
    const PdfText kerala = PdfText::read(print({}));
    EXPECT_FALSE(kerala.find(QStringLiteral("TRANSPORT DEPARTMENT SEAL")));
    const auto k = placed(kerala);
    const double expected[] = {1300, 1800, 1800, 3500, 3200};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(k[i], twipsToPoints(int(expected[i])), 0.5) << i;
    const auto o = placed(other);
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(std::abs(o[i] - k[i]), 5) << "not moved for other states: " << i;
}

} // namespace
} // namespace fx::test
