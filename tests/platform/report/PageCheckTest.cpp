// The page check finds what a page would print wrongly, from the boxes the engine paints, and the engine
// paints pictures before texts so a caption meant for the photo shows on it.
#include "platform/report/PageCheck.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace fx::report;

namespace {

const QDateTime kCheckAt(QDate(2024, 3, 5), QTime(14, 5, 9));

QImage photo() {
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(QColor(20, 90, 40));
    return img;
}

struct FaultCase {
    const char* name;
    std::function<void(Section&, Layout&)> build;
    std::vector<PageFault> found; // in the order the check gives them
};

// A clean page plus the one fault each case puts on it.
std::unique_ptr<Layout> casePage(const FaultCase& c) {
    auto l = std::make_unique<Layout>(QString::fromLatin1(c.name));
    Section& d = l->addSection(SectionKind::Detail, u"Detail"_s, 6000);
    d.addLabel(u"LbTitle"_s, u"Certificate"_s, 1000, 500, 3000, 300);
    d.addTextBox(u"txtVno"_s, u"vno"_s, 1000, 900, 3000, 300);
    d.addLine(u"Line1"_s, 1000, 1300, 8000, 0);
    c.build(d, *l);
    return l;
}

std::vector<PageFault> faults(const QVector<PageFinding>& list) {
    std::vector<PageFault> out;
    for (const auto& f : list)
        out.push_back(f.fault);
    return out;
}

TEST(PageCheck, FindsEachFaultOnAPage) {
    const QString longName = u"SHRI GANESH AUTO EMISSION TESTING CENTRE "_s.repeated(4);
    const std::vector<FaultCase> cases = {
        {"Clean", [](Section&, Layout&) {}, {}},
        // A heading wider than its box is cut at the box's edge.
        {"CutHeading",
         [](Section& d, Layout&) { d.addLabel(u"LbHead"_s, u"Opacity(%)"_s, 5000, 500, 600, 300); },
         {PageFault::TextDoesNotFit}},
        // Data text too long for its box even at the smallest size wraps and runs past it, over the line.
        {"LongValue",
         [&](Section& d, Layout& l) {
             Control& c = d.addLabel(u"LbName"_s, u""_s, 5000, 900, 1500, 300);
             c.wordWrap = false;
             l.setCaption(u"LbName"_s, longName);
         },
         {PageFault::TextDoesNotFit, PageFault::TextOnLine}},
        // Wrapped text taller than its box runs into what is below.
        {"TallWrap",
         [&](Section& d, Layout& l) {
             d.addLabel(u"LbAddr"_s, u""_s, 5000, 2000, 1500, 500);
             l.setCaption(u"LbAddr"_s, longName);
         },
         {PageFault::TextDoesNotFit}},
        {"Overlap",
         [](Section& d, Layout&) { d.addLabel(u"LbFee"_s, u"Test Fee : Rs"_s, 2000, 900, 2000, 300); },
         {PageFault::TextsOverlap}},
        // Captions on a photo that are not marked as meant for it.
        {"OnPhoto",
         [](Section& d, Layout& l) {
             d.addLabel(u"LbOnPhoto"_s, u"Serial No."_s, 6000, 2500, 2000, 300);
             d.addImage(u"Image1"_s, 5500, 2000, 3000, 2000);
             l.setPicture(u"Image1"_s, photo());
         },
         {PageFault::TextOnPicture}},
        {"MarkedOnPhoto",
         [](Section& d, Layout& l) {
             d.addLabel(u"LbOnPhoto"_s, u"Serial No."_s, 6000, 2500, 2000, 300).printsOver = true;
             d.addImage(u"Image1"_s, 5500, 2000, 3000, 2000);
             l.setPicture(u"Image1"_s, photo());
         },
         {}},
        // The frame's line runs through the date.
        {"OnLine",
         [](Section& d, Layout&) { d.addLabel(u"LbDate"_s, u"Date :"_s, 1000, 1200, 2000, 300); },
         {PageFault::TextOnLine}},
        {"NearTheEdge",
         [](Section& d, Layout&) { d.addLabel(u"LbEdge"_s, u"Signature"_s, 100, 3000, 2000, 300); },
         {PageFault::OutsidePrintableArea}},
        {"PhotoToTheEdge",
         [](Section& d, Layout&) { d.addImage(u"Image1"_s, 9000, 3000, 2906, 2000); },
         {PageFault::OutsidePrintableArea}},
        {"PrinterPaper", [](Section&, Layout& l) { l.paper.reset(); }, {PageFault::NoPaperNamed}},
    };
    for (const FaultCase& c : cases) {
        auto l = casePage(c);
        const Document doc =
            compose(*l, ReportData::flat({makeRow({u"vno"_s}, {u"MH12AB1234"_s})}), kCheckAt);
        const QVector<PageFinding> found = checkDocument(doc);
        EXPECT_EQ(faults(found), c.found) << c.name << "\n" << describeAll(found).toStdString();
    }
}

TEST(PageCheck, EveryLayoutIsOnA4UnlessItNamesAnotherPaper) {
    Layout l(u"RptPaper"_s);
    l.addSection(SectionKind::Detail, u"Detail"_s, 500).addLabel(u"LbX"_s, u"x"_s, 1000, 1000, 500, 300);
    const Document doc = compose(l, kCheckAt, QPageSize(QPageSize::Letter));
    EXPECT_EQ(doc.pageSize.id(), QPageSize::A4);
    EXPECT_TRUE(checkDocument(doc).isEmpty());
}

// The photo is added after the caption meant for it, and the caption still shows on paper.
TEST(PageCheck, TextsPaintOverPicturesAddedAfterThem) {
    Layout l(u"RptPhoto"_s);
    Section& d = l.addSection(SectionKind::Detail, u"Detail"_s, 4000);
    Control& cap = d.addLabel(u"LbOnPhoto"_s, u""_s, 1500, 1500, 3000, 600);
    cap.printsOver = true;
    cap.font = QFont(QLatin1String(kReportFontFamily), 20, QFont::Bold);
    cap.foreColor = Qt::white;
    d.addImage(u"Image1"_s, 1000, 1000, 4000, 3000);
    l.setCaption(u"LbOnPhoto"_s, u"WWWWWWWW"_s);
    l.setPicture(u"Image1"_s, photo());
    const Document doc = compose(l, ReportData::flat({makeRow({u"a"_s}, {1})}), kCheckAt);
    const QImage page = doc.pageImage(0, 72);
    int white = 0;
    for (int y = 1500 / 20; y < 2100 / 20; ++y)
        for (int x = 1500 / 20; x < 4500 / 20; ++x)
            if (qGray(page.pixel(x, y)) > 200) ++white;
    EXPECT_GT(white, 50);
}

// A test works a screen that prints and then asks what the engine found on the pages it composed.
TEST(PageCheck, ARecorderCollectsTheFindingsOfEveryComposedDocument) {
    Layout l(u"RptRecorded"_s);
    Section& d = l.addSection(SectionKind::Detail, u"Detail"_s, 1000);
    d.addLabel(u"LbA"_s, u"Valid Upto"_s, 1000, 400, 2000, 300);
    d.addLabel(u"LbB"_s, u"060"_s, 1500, 400, 2000, 300);
    PageCheckRecorder outer;
    {
        PageCheckRecorder inner;
        compose(l, ReportData::flat({makeRow({u"a"_s}, {1})}), kCheckAt);
        ASSERT_EQ(inner.findings().size(), 1);
        EXPECT_EQ(inner.findings()[0].fault, PageFault::TextsOverlap);
        EXPECT_EQ(inner.findings()[0].item, u"LbA"_s);
        EXPECT_EQ(inner.findings()[0].other, u"LbB"_s);
        EXPECT_NE(inner.text().indexOf(u"RptRecorded page 1: texts overlap: LbA / LbB"_s), -1)
            << inner.text().toStdString();
    }
    EXPECT_EQ(outer.findings().size(), 1);
    EXPECT_EQ(outer.layouts(), QStringList{u"RptRecorded"_s});
}

} // namespace
