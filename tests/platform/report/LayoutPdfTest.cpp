// The engine end to end: layouts written as PDF and read back as a reader sees them.
#include "PdfText.h"
#include "ReportSamples.h"
#include "TestImages.h"
#include "platform/report/LayoutBuilder.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace fx::report;
using fx::report::samples::salesLayout;
using fx::test::jpegOf;
using fx::test::PdfText;
using fx::test::twipsToPoints;

namespace {

const QDateTime kPdfAt(QDate(2024, 3, 5), QTime(14, 5, 9));

class LayoutPdf : public ::testing::Test {
protected:
    PdfText print(Layout& l) {
        const QString path = m_dir.filePath(l.name() + u".pdf"_s);
        m_path = path;
        QString error;
        EXPECT_TRUE(writePdf(compose(l, kPdfAt), path, &error)) << error.toStdString();
        PdfText t = PdfText::read(path);
        EXPECT_TRUE(t.ok()) << t.error().toStdString();
        return t;
    }
    QTemporaryDir m_dir;
    QString m_path;
};

struct Placed {
    const char* text;
    int page, left, top; // twips from the page corner
};

void expectAt(const PdfText& pdf, const Placed& p) {
    SCOPED_TRACE(p.text);
    const auto hit = pdf.find(QString::fromUtf8(p.text), p.page);
    ASSERT_TRUE(hit) << "not on page " << p.page << ": " << pdf.text(p.page).toStdString();
    EXPECT_NEAR(hit->box.left(), twipsToPoints(p.left), 0.5);
    EXPECT_NEAR(hit->box.top(), twipsToPoints(p.top), 0.5);
}

TEST_F(LayoutPdf, GroupedListBreaksPagesAndSums) {
    auto l = salesLayout();
    const PdfText pdf = print(*l);
    ASSERT_EQ(pdf.pageCount(), 3);
    // Page body ends where the 500-twip page footer starts: 16838 - 500.
    const Placed expected[] = {
        {"Sales list", 1, 567, 200},
        {"Name", 1, 1134, 1100},
        {"North", 1, 567, 1700},
        {"Agra", 1, 850, 2500},
        {"A1", 1, 1134, 3200},
        {"10.00", 1, 5000, 3200},
        {"A2", 1, 1134, 6200},
        {"City total", 1, 850, 9200},
        {"30.00", 1, 5000, 9200},
        {"Delhi", 1, 850, 9900},
        {"5.00", 1, 5000, 10600},
        {"35.00", 1, 5000, 14300},
        // The region header would stand alone at the foot of page 1: it goes to page 2 with its first city
        // and row.
        {"Name", 2, 1134, 100},
        {"South", 2, 567, 700},
        {"Chennai", 2, 850, 1500},
        {"C1", 2, 1134, 2200},
        {"24.00", 2, 5000, 11200},
        {"Madurai", 2, 850, 11900},
        {"M1", 2, 1134, 12600},
        {"Page 2 of 3", 2, 8000, 16438},
        {"M2", 3, 1134, 700},
        {"3.00", 3, 5000, 3700},
        {"27.00", 3, 5000, 4400},
        {"Grand total", 3, 567, 5200},
        {"62.00", 3, 5000, 5200},
        {"Page 3 of 3", 3, 8000, 16438},
    };
    for (const auto& p : expected)
        expectAt(pdf, p);
    // The report header prints once, group headers only where their group starts.
    EXPECT_EQ(pdf.findAll(u"Sales list"_s).size(), 1);
    EXPECT_FALSE(pdf.find(u"South"_s, 1));
    EXPECT_EQ(pdf.findAll(u"Agra"_s).size(), 1);
    EXPECT_EQ(pdf.findAll(u"City total"_s).size(), 4);
    // Delhi's one row and its city total.
    const auto fives = pdf.findAll(u"5.00"_s, 1);
    ASSERT_EQ(fives.size(), 2);
    EXPECT_NEAR(fives[1].box.top(), twipsToPoints(13600), 0.5);
}

} // namespace

namespace {

// One detail band over three rows; the filling code's operations act on it by name.
std::unique_ptr<Layout> listLayout() {
    auto l = std::make_unique<Layout>(u"RptList"_s);
    Section& h = l->addSection(SectionKind::ReportHeader, u"Section4"_s, 1000);
    h.addLabel(u"LbTitle"_s, u"VEHICLE LIST"_s, 1000, 200, 4000, 400);
    h.addLabel(u"LbSeal"_s, u"SEAL"_s, 6000, 200, 2000, 400);
    Section& d = l->addSection(SectionKind::Detail, u"Detail"_s, 400);
    d.addTextBox(u"Txtsno"_s, u"Serialno"_s, 500, 0, 800, 300);
    d.addTextBox(u"txtSerialno"_s, u"Serialno"_s, 1500, 0, 1500, 300);
    d.addTextBox(u"txtTestdate"_s, u"Testdate"_s, 3500, 0, 1500, 300, u"dd/MM/yyyy"_s);
    const QStringList names{u"Serialno"_s, u"Testdate"_s};
    l->setData(ReportData::flat({makeRow(names, {u"S-101"_s, u"2024-03-05"_s}),
                                 makeRow(names, {u"S-102"_s, u"2024-03-06"_s}),
                                 makeRow(names, {u"S-103"_s, u"*****"_s})}));
    return l;
}

QStringList texts(const Document& doc) {
    QStringList out;
    for (const auto& page : doc.pages)
        for (const auto& it : page.items)
            out << QStringLiteral("%1:%2@%3,%4").arg(it.name, it.text).arg(it.rect.x()).arg(it.rect.y());
    return out;
}

TEST_F(LayoutPdf, FillingByNameChangesTheOutput) {
    auto l = listLayout();
    EXPECT_TRUE(l->setCaption(u"lbtitle"_s, u"MASTER LIST"_s)); // names match whatever their case
    EXPECT_TRUE(l->setLeft(u"LbTitle"_s, 2000));
    EXPECT_TRUE(l->setTop(u"LbTitle"_s, 500));
    EXPECT_TRUE(l->setVisible(u"LbSeal"_s, false));
    EXPECT_TRUE(l->setFormat(u"txtTestdate"_s, u"dd-MMM-YYYY"_s));
    l->section(u"Section4"_s)->addLabel(u"LbPrinted"_s, u"%D %T"_s, 1000, 700, 8000, 300);
    QVector<QVariant> seen;
    EXPECT_TRUE(
        l->setFormatter(u"Detail"_s, u"Txtsno"_s, [n = 0, &seen](const QVariant& v, const QString&) mutable {
            seen << v;
            return QString::number(++n) + u"."_s;
        }));
    const PdfText pdf = print(*l);
    expectAt(pdf, {"MASTER LIST", 1, 2000, 500});
    expectAt(pdf, {"Tuesday, March 05, 2024 02:05:09 PM", 1, 1000, 700});
    EXPECT_FALSE(pdf.find(u"SEAL"_s));
    EXPECT_FALSE(pdf.find(u"VEHICLE LIST"_s));
    expectAt(pdf, {"1.", 1, 500, 1000});
    expectAt(pdf, {"2.", 1, 500, 1400});
    expectAt(pdf, {"3.", 1, 500, 1800});
    expectAt(pdf, {"S-102", 1, 1500, 1400}); // the formatter replaces its own box only
    expectAt(pdf, {"06-Mar-2024", 1, 3500, 1400});
    expectAt(pdf, {"*****", 1, 3500, 1800}); // no date: printed as it is
    EXPECT_EQ(seen, QVector<QVariant>({u"S-101"_s, u"S-102"_s, u"S-103"_s}));
}

// The program's setters (strict names off) log an unknown name to the journal and change nothing.
TEST_F(LayoutPdf, UnknownNamesChangeNothing) {
    auto l = listLayout();
    const QStringList before = texts(compose(*l, kPdfAt));
    setStrictNames(false);
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtWarningMsg && QLatin1String(context.category) == QLatin1String("fx.report.layout"))
                logged << text;
        });
    struct Restore {
        QtMessageHandler handler;
        ~Restore() {
            qInstallMessageHandler(handler);
            setStrictNames(true);
        }
    } restore{previous};
    EXPECT_FALSE(l->setCaption(u"LbNoSuch"_s, u"x"_s));
    EXPECT_FALSE(l->setVisible(u"LbNoSuch"_s, false));
    EXPECT_FALSE(l->setLeft(u"LbNoSuch"_s, 1));
    EXPECT_FALSE(l->setForeColor(u"LbNoSuch"_s, Qt::red));
    EXPECT_FALSE(l->setPicture(u"LbNoSuch"_s, QImage(4, 4, QImage::Format_RGB32)));
    EXPECT_FALSE(l->setFormatter(u"Detail"_s, u"LbNoSuch"_s, {}));
    EXPECT_FALSE(l->setFormatter(u"NoSection"_s, u"Txtsno"_s, {}));
    EXPECT_FALSE(l->setFormatter(u"Section4"_s, u"LbTitle"_s, {})); // a label has no value to format
    EXPECT_EQ(texts(compose(*l, kPdfAt)), before);
    ASSERT_EQ(logged.size(), 8);
    EXPECT_TRUE(logged.first().contains(QLatin1String("LbNoSuch"))) << logged.first().toStdString();
}

// Under the tests' strict names every setter throws on a name the layout lacks; a known name still works.
TEST_F(LayoutPdf, StrictNamesThrowOnAMistypedName) {
    ASSERT_TRUE(strictNames());
    auto l = listLayout();
    EXPECT_THROW(l->setCaption(u"LbTitel"_s, u"x"_s), UnknownControl);
    EXPECT_THROW(l->setVisible(u"LbNoSuch"_s, false), UnknownControl);
    EXPECT_THROW(l->setHeight(u"NoSection"_s, 10), UnknownControl);
    EXPECT_THROW(l->setPicture(u"LbNoSuch"_s, QImage(4, 4, QImage::Format_RGB32)), UnknownControl);
    EXPECT_THROW(l->setFormatter(u"Section4"_s, u"LbTitle"_s, {}), UnknownControl);
    EXPECT_THROW(l->setCaptionAfterDesign(u"LbNoSuch"_s, u"x"_s), UnknownControl);
    EXPECT_TRUE(l->setCaption(u"lbtitle"_s, u"MASTER LIST"_s)); // names are compared without case

    // A fill that walks the controls: a name it asks for that no control has fails at the check.
    NameMatcher is(*l);
    int found = 0;
    l->forEachControl([&](Section&, Control& c) { found += is(c.name, "LbTitle") || is(c.name, "LbTitel"); });
    EXPECT_EQ(found, 1);
    EXPECT_THROW(is.check(), UnknownControl);
}

TEST_F(LayoutPdf, LandscapePageWithPhotoAndColouredBand) {
    Layout l(u"RptCertificate"_s);
    l.orientation = Orientation::Landscape;
    Section& d = l.addSection(SectionKind::Detail, u"Certificate_Detail"_s, 9000);
    d.addImage(u"Image1"_s, 1440, 1440, 2880, 2160);
    d.addShape(u"Shape7"_s, 7200, 1440, 2880, 1440);
    d.addLabel(u"LbCap"_s, u"Oil Temp. (°C) ₹ 60"_s, 1440, 5000, 5000, 400);
    EXPECT_TRUE(l.setPicture(u"Image1"_s, jpegOf(QColor(0, 0, 255), {64, 48})));
    EXPECT_TRUE(l.setBackColor(u"Shape7"_s, QColor(0, 255, 0)));
    l.setData(ReportData::flat({makeRow({u"x"_s}, {1})}));

    const PdfText pdf = print(l);
    ASSERT_EQ(pdf.pageCount(), 1);
    EXPECT_NEAR(pdf.pageSize(1).width(), 841.9, 0.5);
    EXPECT_NEAR(pdf.pageSize(1).height(), 595.3, 0.5);
    EXPECT_TRUE(pdf.find(u"Oil Temp. (°C) ₹ 60"_s)) << pdf.text(1).toStdString();

    // At 72 dpi one pixel is one point: sample the middle of the photo and of the band.
    const QImage page = fx::test::renderPdfPage(m_path, 1, 72);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), 842);
    const QColor photo = page.pixelColor(72 + 72, 72 + 54), band = page.pixelColor(360 + 72, 72 + 36);
    EXPECT_LT(photo.red(), 40);
    EXPECT_GT(photo.blue(), 215);
    EXPECT_LT(band.red(), 40);
    EXPECT_GT(band.green(), 215);
}

TEST(Layout, EmptyDataAndOversizedBandsStillMakePages) {
    auto l = salesLayout();
    const Document empty = compose(*l, ReportData{}, kPdfAt);
    ASSERT_EQ(empty.pageCount(), 1);
    QStringList names;
    for (const auto& it : empty.pages[0].items)
        names << it.name + u"="_s + it.text;
    // Headers, the footers' totals over nothing, and no group or detail band.
    EXPECT_EQ(names, QStringList({u"LbTitle=Sales list"_s, u"LbGrand=Grand total"_s, u"SumAll=0.00"_s,
                                  u"LbName=Name"_s, u"LbAmount=Amount"_s, u"LbPage=Page %p of %P"_s}));

    // A detail band taller than the page goes on a page of its own each time instead of looping: eight
    // detail pages, and five for the bands between them.
    l->section(u"Detail"_s)->height = 20000;
    const Document tall = compose(*l, kPdfAt);
    EXPECT_EQ(tall.pageCount(), 13);
    EXPECT_EQ(tall.expand(u"Page %p of %P"_s, 12), u"Page 13 of 13"_s);
}

} // namespace
