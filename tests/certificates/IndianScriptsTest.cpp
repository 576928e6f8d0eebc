// Names written in Indian scripts print on the certificate as their letters, not as empty boxes.
#include "PdfText.h"
#include "ViewerStation.h"

#include "certificates/RptCertificate.h"
#include "platform/report/ReportPdf.h"
#include "platform/ui/Fonts.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// The fonts a PDF carries, as pdffonts lists them.
QString fontsOf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdffonts"), {pdf});
    p.waitForFinished(60000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The PDF maps each drawn glyph back to a letter through the font's character map only, so a reader loses the
// letters of conjuncts (Tamil consonant with pulli) and sees pre-base vowel signs before their consonant. The
// names here are written without those; ScreensAndReportsDrawEveryScript covers the harder ones as glyphs.
TEST(IndianScripts, StationNamesInDevanagariAndTamilPrintAsTheirLetters) {
    struct Case {
        const char* script;
        QString name, address;
        const char* font; // the fallback family that draws it
    } const cases[] = {
        {"Devanagari", QStringLiteral("पटना वाहन जाँच"), QStringLiteral("नया बाजार, पटना"),
         "NotoSansDevanagari"},
        {"Tamil", QStringLiteral("பழனி பாரத வாகன நகர"), QStringLiteral("தரமான நகர, பழனி"), "NotoSansTamil"},
    };
    QTemporaryDir out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ViewerStation s;
        s.ctx.profile.StationName = c.name;
        s.ctx.profile.AddressLine1 = c.address;
        s.insertReading({{u"Serialno"_s, u"KA0001"_s},
                         {u"Result"_s, u"PASS"_s},
                         {u"RecCount"_s, 8},
                         {u"VehicleNo"_s, u"KA05MN1234"_s}});
        const auto rec = cert::loadViewerRecord(s.main(), QStringLiteral("KA0001"));
        ASSERT_TRUE(rec.has_value());
        auto layout = cert::RptCertificate();
        cert::BindCertificate(*layout, *s.ctx.dataEnvironment, rec->serial);
        cert::StdCertificate(*layout, *rec, QImage(), s.ctx.profile);
        layout->activate();
        const QString path = out.filePath(QLatin1String(c.script) + QStringLiteral(".pdf"));
        QString error;
        ASSERT_TRUE(report::writePdf(report::compose(*layout, s.clock.now()), path, &error))
            << error.toStdString();
        layout->terminate();

        const PdfText pdf = PdfText::read(path);
        ASSERT_TRUE(pdf.ok()) << pdf.error().toStdString();
        const QString text = pdf.text(1);
        EXPECT_TRUE(pdf.find(c.name)) << text.toStdString();
        EXPECT_TRUE(pdf.find(c.address)) << text.toStdString();
        EXPECT_TRUE(pdf.find(QStringLiteral("KA05MN1234"))); // the Latin text keeps its own font
        const QString fonts = fontsOf(path);
        EXPECT_TRUE(fonts.contains(QLatin1String(c.font))) << fonts.toStdString();
        EXPECT_TRUE(fonts.contains(QLatin1String("DejaVuSans"))) << fonts.toStdString();
    }
}

// Which font draws each part of a text, and whether any letter came out as the missing-glyph box.
struct Drawn {
    QStringList families;
    bool boxes = false;
};
Drawn drawnWith(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Drawn d;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        d.families << run.rawFont().familyName();
        for (quint32 g : run.glyphIndexes())
            if (g == 0) d.boxes = true;
    }
    return d;
}

TEST(IndianScripts, ScreensAndReportsDrawEveryScript) {
    const struct {
        const char* script;
        QString text;
        const char* family;
    } samples[] = {
        {"Devanagari", QStringLiteral("हरित मार्ग पीयूसी केंद्र"), "Noto Sans Devanagari"},
        {"Tamil", QStringLiteral("பசுமை வழி புகை சோதனை மையம், திருச்சி"), "Noto Sans Tamil"},
        {"Bengali", QStringLiteral("সবুজ পথ দূষণ পরীক্ষা কেন্দ্র"), "Noto Sans Bengali"},
        {"Gujarati", QStringLiteral("લીલો માર્ગ પ્રદૂષણ કેન્દ્ર"), "Noto Sans Gujarati"},
        {"Kannada", QStringLiteral("ಹಸಿರು ಮಾರ್ಗ ಹೊಗೆ ಪರೀಕ್ಷಾ ಕೇಂದ್ರ"), "Noto Sans Kannada"},
        {"Malayalam", QStringLiteral("പച്ച വഴി പുക പരിശോധന കേന്ദ്രം"), "Noto Sans Malayalam"},
        {"Telugu", QStringLiteral("పచ్చని దారి పొగ పరీక్ష కేంద్రం"), "Noto Sans Telugu"},
    };
    const QFont before = QGuiApplication::font();
    ui::useProgramFonts();
    QLabel screenText; // a screen's control keeps the program's font
    const QFont screen = screenText.font();
    QGuiApplication::setFont(before);
    const QFont report = ui::withScriptFallbacks(QFont(QString::fromLatin1(ui::kFontFamily), 10));
    for (const auto& s : samples) {
        for (const auto& [where, font] : {std::pair{"screen", screen}, std::pair{"report", report}}) {
            SCOPED_TRACE(std::string(s.script) + " on a " + where);
            const Drawn d = drawnWith(font, s.text);
            EXPECT_FALSE(d.boxes);
            EXPECT_TRUE(d.families.contains(QLatin1String(s.family)))
                << d.families.join(u", "_s).toStdString();
        }
    }
}

} // namespace
} // namespace fx::test
