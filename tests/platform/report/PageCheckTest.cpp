// The page check finds what a page would print wrongly, from the boxes the engine paints, and the engine
// paints pictures before texts so a caption meant for the photo shows on it.
#include "platform/report/PageCheck.h"

#include <QImage>

#include <gtest/gtest.h>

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
    Section& d = l->addSection(SectionKind::Detail, "Detail", 6000);
    d.addLabel("LbTitle", "Certificate", 1000, 500, 3000, 300);
    d.addTextBox("txtVno", "vno", 1000, 900, 3000, 300);
    d.addLine("Line1", 1000, 1300, 8000, 0);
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
    const QString longName = QString("SHRI GANESH AUTO EMISSION TESTING CENTRE ").repeated(4);
    const std::vector<FaultCase> cases = {
        {"Clean", [](Section&, Layout&) {}, {}},
        // A heading wider than its box is cut at the box's edge.
        {"CutHeading",
         [](Section& d, Layout&) { d.addLabel("LbHead", "Opacity(%)", 5000, 500, 600, 300); },
         {PageFault::TextDoesNotFit}},
        // Data text too long for its box even at the smallest size wraps and runs past it, over the line.
        {"LongValue",
         [&](Section& d, Layout& l) {
             Control& c = d.addLabel("LbName", "", 5000, 900, 1500, 300);
             c.wordWrap = false;
             l.setCaption("LbName", longName);
         },
         {PageFault::TextDoesNotFit, PageFault::TextOnLine}},
        // Wrapped text taller than its box runs into what is below.
        {"TallWrap",
         [&](Section& d, Layout& l) {
             d.addLabel("LbAddr", "", 5000, 2000, 1500, 500);
             l.setCaption("LbAddr", longName);
         },
         {PageFault::TextDoesNotFit}},
        {"Overlap",
         [](Section& d, Layout&) { d.addLabel("LbFee", "Test Fee : Rs", 2000, 900, 2000, 300); },
         {PageFault::TextsOverlap}},
        // Captions on a photo that are not marked as meant for it.
        {"OnPhoto",
         [](Section& d, Layout& l) {
             d.addLabel("LbOnPhoto", "Serial No.", 6000, 2500, 2000, 300);
             d.addImage("Image1", 5500, 2000, 3000, 2000);
             l.setPicture("Image1", photo());
         },
         {PageFault::TextOnPicture}},
        {"MarkedOnPhoto",
         [](Section& d, Layout& l) {
             d.addLabel("LbOnPhoto", "Serial No.", 6000, 2500, 2000, 300).printsOver = true;
             d.addImage("Image1", 5500, 2000, 3000, 2000);
             l.setPicture("Image1", photo());
         },
         {}},
        // The frame's line runs through the date.
        {"OnLine",
         [](Section& d, Layout&) { d.addLabel("LbDate", "Date :", 1000, 1200, 2000, 300); },
         {PageFault::TextOnLine}},
        {"NearTheEdge",
         [](Section& d, Layout&) { d.addLabel("LbEdge", "Signature", 100, 3000, 2000, 300); },
         {PageFault::OutsidePrintableArea}},
        {"PhotoToTheEdge",
         [](Section& d, Layout&) { d.addImage("Image1", 9000, 3000, 2906, 2000); },
         {PageFault::OutsidePrintableArea}},
        {"PrinterPaper", [](Section&, Layout& l) { l.paper.reset(); }, {PageFault::NoPaperNamed}},
    };
    for (const FaultCase& c : cases) {
        auto l = casePage(c);
        const Document doc = compose(*l, ReportData::flat({makeRow({"vno"}, {"MH12AB1234"})}), kCheckAt);
        const QVector<PageFinding> found = checkDocument(doc);
        EXPECT_EQ(faults(found), c.found) << c.name << "\n" << describeAll(found).toStdString();
    }
}

TEST(PageCheck, EveryLayoutIsOnA4UnlessItNamesAnotherPaper) {
    Layout l("RptPaper");
    l.addSection(SectionKind::Detail, "Detail", 500).addLabel("LbX", "x", 1000, 1000, 500, 300);
    const Document doc = compose(l, kCheckAt, QPageSize(QPageSize::Letter));
    EXPECT_EQ(doc.pageSize.id(), QPageSize::A4);
    EXPECT_TRUE(checkDocument(doc).isEmpty());
}

// The photo is added after the caption meant for it, and the caption still shows on paper.
TEST(PageCheck, TextsPaintOverPicturesAddedAfterThem) {
    Layout l("RptPhoto");
    Section& d = l.addSection(SectionKind::Detail, "Detail", 4000);
    Control& cap = d.addLabel("LbOnPhoto", "", 1500, 1500, 3000, 600);
    cap.printsOver = true;
    cap.font = QFont(kReportFontFamily, 20, QFont::Bold);
    cap.foreColor = Qt::white;
    d.addImage("Image1", 1000, 1000, 4000, 3000);
    l.setCaption("LbOnPhoto", "WWWWWWWW");
    l.setPicture("Image1", photo());
    const Document doc = compose(l, ReportData::flat({makeRow({"a"}, {1})}), kCheckAt);
    const QImage page = doc.pageImage(0, 72);
    int white = 0;
    for (int y = 1500 / 20; y < 2100 / 20; ++y)
        for (int x = 1500 / 20; x < 4500 / 20; ++x)
            if (qGray(page.pixel(x, y)) > 200) ++white;
    EXPECT_GT(white, 50);
}

// A test works a screen that prints and then asks what the engine found on the pages it composed.
TEST(PageCheck, ARecorderCollectsTheFindingsOfEveryComposedDocument) {
    Layout l("RptRecorded");
    Section& d = l.addSection(SectionKind::Detail, "Detail", 1000);
    d.addLabel("LbA", "Valid Upto", 1000, 400, 2000, 300);
    d.addLabel("LbB", "060", 1500, 400, 2000, 300);
    PageCheckRecorder outer;
    {
        PageCheckRecorder inner;
        compose(l, ReportData::flat({makeRow({"a"}, {1})}), kCheckAt);
        ASSERT_EQ(inner.findings().size(), 1);
        EXPECT_EQ(inner.findings()[0].fault, PageFault::TextsOverlap);
        EXPECT_EQ(inner.findings()[0].item, "LbA");
        EXPECT_EQ(inner.findings()[0].other, "LbB");
        EXPECT_NE(inner.text().indexOf("RptRecorded page 1: texts overlap: LbA / LbB"), -1)
            << inner.text().toStdString();
    }
    EXPECT_EQ(outer.findings().size(), 1);
    EXPECT_EQ(outer.layouts(), QStringList{"RptRecorded"});
}

} // namespace
