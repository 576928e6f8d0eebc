// Data text on the page: placeholders only in design captions, text fitted to its box, boxes that grow
// over pages, sums in page footers and the paper a layout is laid out on.
#include "PdfText.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/TextFit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fx::report;
using fx::test::PdfText;
using fx::test::twipsToPoints;

namespace {

const QDateTime kAt(QDate(2024, 3, 5), QTime(14, 5, 9));

class DataText : public ::testing::Test {
protected:
    PdfText print(Layout& l, const ReportData& data = {}) {
        const QString path = m_dir.filePath(l.name() + ".pdf");
        QString error;
        EXPECT_TRUE(writePdf(compose(l, data, kAt), path, &error)) << error.toStdString();
        PdfText t = PdfText::read(path);
        EXPECT_TRUE(t.ok()) << t.error().toStdString();
        return t;
    }
    QTemporaryDir m_dir;
};

const PageItem* item(const Document& doc, const QString& name, int page = 0) {
    for (const auto& it : doc.pages[page].items)
        if (it.name == name) return &it;
    return nullptr;
}

TEST_F(DataText, OnlyDesignCaptionsExpandPlaceholders) {
    Layout l("RptPlaceholders");
    Section& h = l.addSection(SectionKind::ReportHeader, "Header", 2000);
    h.addLabel("LbPage", "Page %p of %P", 500, 100, 5000, 300);
    h.addLabel("LbCname", "", 500, 500, 9000, 300);
    h.addLabel("LbDesign", "%D", 500, 900, 9000, 300);
    h.addTextBox("txtName", "name", 500, 1300, 9000, 300);
    l.setCaption("LbCname", "GREEN 100%PURE %DIESEL %p");
    const PdfText pdf = print(l, ReportData::flat({makeRow({"name"}, {"50%Tata %T"})}));
    EXPECT_TRUE(pdf.find("Page 1 of 1"));
    EXPECT_TRUE(pdf.find("GREEN 100%PURE %DIESEL %p")) << pdf.text(1).toStdString();
    EXPECT_TRUE(pdf.find("Tuesday, March 05, 2024"));
    EXPECT_TRUE(pdf.find("50%Tata %T"));
}

// Every kind of data text in boxes too small for it: nothing is cut, and each stays inside its box.
TEST_F(DataText, DataTextShrinksOrWrapsToItsBox) {
    const QString name = "SHRI GANESH AUTO EMISSION TESTING AND POLLUTION CHECK CENTRE"; // 60 characters
    Layout l("RptFit");
    l.defaultFont = QFont(kReportFontFamily, 12);
    Section& d = l.addSection(SectionKind::Detail, "Detail", 4000);
    d.addLabel("LbOne", "", 500, 100, 5000, 300);         // one line: shrinks
    d.addLabel("LbTwo", "", 500, 600, 5000, 700);         // room for three lines: wraps
    d.addTextBox("txtOne", "name", 6000, 100, 5000, 300); // a value: shrinks as a label does
    d.addFunction("SumBig", "amount", FunctionKind::Sum, 6000, 600, 900, 300, "#0.00"); // a number shrinks
    d.addLabel("LbDesign", "FITS AS DESIGNED", 6000, 1100, 5000, 300);
    d.addLabel("LbShort", "", 500, 1500, 5000, 300);
    l.setCaption("LbOne", name);
    l.setCaption("LbTwo", name);
    l.setCaption("LbShort", "SHORT");
    const ReportData data = ReportData::flat({makeRow({"name", "amount"}, {name, 123456.75})});
    const Document doc = compose(l, data, kAt);

    const double pt = 12;
    const PageItem* one = item(doc, "LbOne");
    EXPECT_LT(pointSizeOf(one->font), pt);
    EXPECT_GE(pointSizeOf(one->font), kMinReadablePointSize);
    EXPECT_FALSE(one->wordWrap);
    const PageItem* two = item(doc, "LbTwo");
    EXPECT_EQ(pointSizeOf(two->font), pt);
    EXPECT_TRUE(two->wordWrap);
    EXPECT_LT(pointSizeOf(item(doc, "txtOne")->font), pt);
    EXPECT_LT(pointSizeOf(item(doc, "SumBig")->font), pt);
    EXPECT_EQ(pointSizeOf(item(doc, "LbShort")->font), pt);
    EXPECT_EQ(pointSizeOf(item(doc, "LbDesign")->font), pt);

    const QString path = m_dir.filePath("fit.pdf");
    ASSERT_TRUE(writePdf(doc, path));
    const PdfText pdf = PdfText::read(path);
    const auto within = [&pdf](const QString& text, const QRect& box) {
        SCOPED_TRACE(text.toStdString());
        const auto hits = pdf.findAll(text);
        ASSERT_FALSE(hits.isEmpty()) << pdf.text(1).toStdString();
        for (const auto& hit : hits) {
            if (hit.box.left() < twipsToPoints(box.left()) - 1 || hit.box.left() > twipsToPoints(box.right()))
                continue;
            EXPECT_LE(hit.box.right(), twipsToPoints(box.right()) + 0.5)
                << hit.box.left() << " " << hit.box.width();
            EXPECT_LE(hit.box.bottom(), twipsToPoints(box.bottom()) + 1);
            return;
        }
        ADD_FAILURE() << "not in its box";
    };
    within(name, QRect(500, 100, 5000, 300));
    within(name, QRect(6000, 100, 5000, 300));
    within("123456.75", QRect(6000, 600, 900, 300));
    // Wrapped over lines of the tall box: its first and last words, inside the box.
    within("SHRI", QRect(500, 600, 5000, 700));
    within("CENTRE", QRect(500, 600, 5000, 700));
}

TEST(TextFit, TextThatCannotFitAtTheMinimumRunsOnInsteadOfBeingCut) {
    const QFont f(kReportFontFamily, 10);
    const FittedText fitted = fitText(QString(200, u'W'), f, QSize(1000, 250), true);
    EXPECT_EQ(pointSizeOf(fitted.font), kMinReadablePointSize);
    EXPECT_TRUE(fitted.wordWrap);
}

TEST(TextFit, ListsBreakBetweenTheirEntries) {
    QStringList serials;
    for (int i = 1; i <= 300; ++i)
        serials << QString("GJ01%1").arg(i, 6, 10, QChar('0'));
    const QFont f(kReportFontFamily, 9);
    const QStringList lines = breakLines(serials.join(','), f, 6000);
    ASSERT_GT(lines.size(), 5);
    EXPECT_EQ(lines.join(""), serials.join(','));
    for (const QString& line : lines.mid(0, lines.size() - 1))
        EXPECT_TRUE(line.endsWith(',')) << line.toStdString();
    // A piece longer than the line breaks between characters.
    const QStringList hard = breakLines(QString(300, u'9'), f, 3000);
    EXPECT_GT(hard.size(), 1);
    EXPECT_EQ(hard.join(""), QString(300, u'9'));
}

// A list of 300 serial numbers in a growing box runs onto the next page; what stood below it moves down.
TEST_F(DataText, AGrowingBoxRunsOntoTheNextPage) {
    QStringList serials;
    for (int i = 1; i <= 300; ++i)
        serials << QString("GJ01%1").arg(i, 6, 10, QChar('0'));
    Layout l("RptGrow");
    l.addSection(SectionKind::PageHeader, "PageHeader", 1100).addLabel("LbHead", "Head", 500, 100, 2000, 300);
    Section& d = l.addSection(SectionKind::Detail, "Detail", 1300);
    d.addLabel("LbList", "Issued :", 500, 100, 2000, 300);
    d.addTextBox("txtList", "list", 2600, 100, 2500, 300).canGrow = true;
    d.addLabel("LbAfter", "After the list", 500, 800, 3000, 300);
    l.addSection(SectionKind::PageFooter, "PageFooter", 500)
        .addLabel("LbPage", "Page %p", 500, 100, 2000, 300);
    // A first row fills most of the first page, so the list starts near its foot.
    const QStringList names{"list"};
    Section& top = l.addSection(SectionKind::ReportHeader, "Header", 12000);
    top.addLabel("LbTitle", "Title", 500, 100, 3000, 300);
    const PdfText pdf = print(l, ReportData::flat({makeRow(names, {serials.join(',')})}));
    ASSERT_GE(pdf.pageCount(), 2);
    QString all;
    for (int p = 1; p <= pdf.pageCount(); ++p)
        for (const auto& w : pdf.words(p))
            if (w.box.left() >= twipsToPoints(2600) - 1) all += w.text;
    EXPECT_EQ(all, serials.join(','));
    // The page footer stays clear: nothing of the list below the body's end.
    for (const auto& w : pdf.words()) {
        if (w.text.startsWith("GJ")) {
            EXPECT_LE(w.box.bottom(), twipsToPoints(16838 - 500) + 0.5) << w.text.toStdString();
        }
    }
    const auto after = pdf.find("After the list");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->page, pdf.pageCount());
    const auto head = pdf.findAll("Head");
    EXPECT_EQ(head.size(), pdf.pageCount());
}

// The rows of a list whose columns grow: side by side, the tallest column sets the row's height; a column
// rule stretches with the row and the rule below it moves down; a row is never cut between pages, ruled or
// not; one long word is fitted to its line, not cut.
TEST(GrowingRows, ColumnsGrowTogetherAndARowStaysWhole) {
    const QFont f(kReportFontFamily, 8);
    const int lh = lineHeight(f);
    const int categoryLines = int(breakLines("MEDIUM GOODS VEHICLE MULTI AXLE TRAILERS", f, 1160).size());
    ASSERT_GT(categoryLines, int(breakLines("ASHOK LEYLAND COMMERCIAL", f, 1160).size()));
    for (const bool ruled : {true, false}) {
        SCOPED_TRACE(ruled);
        Layout l("RptRows");
        l.addSection(SectionKind::PageHeader, "PageHeader", 500)
            .addLabel("LbHead", "Head", 500, 100, 2000, 300);
        Section& d = l.addSection(SectionKind::Detail, "Detail", 300);
        int left = 500;
        for (const char* name : {"make", "category", "word"}) {
            Control& c = d.addTextBox(name, name, left, 20, 1160, 260);
            c.canGrow = true;
            c.font = f;
            if (ruled) d.addLine(QStringLiteral("Rule_") + name, left + 1200, 0, 0, 300);
            left += 1300;
        }
        d.addLine("RuleBelow", 450, 299, 5000, 0);
        QVector<fx::db::Row> rows;
        for (int i = 0; i < 60; ++i)
            rows << makeRow(
                {"make", "category", "word"},
                {"ASHOK LEYLAND COMMERCIAL", "MEDIUM GOODS VEHICLE MULTI AXLE TRAILERS", "DELIVARYVANS"});
        const Document doc = compose(l, ReportData::flat(rows), kAt);
        ASSERT_GE(doc.pageCount(), 2);
        int printedRows = 0;
        for (const Page& page : doc.pages) {
            std::vector<int> wordTops, ruleBelow;
            std::vector<QRect> rules;
            int categoryParts = 0;
            for (const PageItem& it : page.items) {
                if (it.name == "word") {
                    wordTops.push_back(it.rect.top());
                    EXPECT_EQ(it.text, "DELIVARYVANS");
                }
                if (it.name == "category") ++categoryParts;
                if (it.name == "RuleBelow") ruleBelow.push_back(it.rect.top());
                if (it.name == "Rule_category") rules.push_back(it.rect);
            }
            // Each row whole on its page: all its category lines with it.
            EXPECT_EQ(categoryParts, int(wordTops.size()) * categoryLines);
            ASSERT_EQ(ruleBelow.size(), wordTops.size());
            for (size_t r = 0; r < wordTops.size(); ++r) {
                // The category's lines, not the sum of every column's growth, set the row's height.
                EXPECT_EQ(ruleBelow[r] - wordTops[r], 279 + categoryLines * lh - 260) << r;
                if (ruled) {
                    EXPECT_EQ(rules[r].height(), ruleBelow[r] - (wordTops[r] - 20) + 1) << r;
                }
            }
            printedRows += int(wordTops.size());
        }
        EXPECT_EQ(printedRows, 60);
    }
}

TEST_F(DataText, PageFooterSumsTheRowsOfItsPage) {
    Layout l("RptPageSums");
    Section& d = l.addSection(SectionKind::Detail, "Detail", 5000);
    d.addTextBox("txtAmount", "amount", 500, 100, 2000, 300);
    l.addSection(SectionKind::PageFooter, "PageFooter", 800)
        .addFunction("SumPage", "amount", FunctionKind::Sum, 500, 100, 2000, 300, "#0.00");
    // Three rows of 5000 twips to a page: 1+2+3, 4+5+6, 7.
    QVector<fx::db::Row> rows;
    for (int i = 1; i <= 7; ++i)
        rows << makeRow({"amount"}, {i});
    const Document doc = compose(l, ReportData::flat(rows), kAt);
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(item(doc, "SumPage", 0)->text, "6.00");
    EXPECT_EQ(item(doc, "SumPage", 1)->text, "15.00");
    EXPECT_EQ(item(doc, "SumPage", 2)->text, "7.00");
    EXPECT_EQ(item(doc, "SumPage", 2)->rect.top(), 16838 - 800 + 100);
}

TEST_F(DataText, ALayoutPrintsOnItsOwnPaperWhateverThePrintersDefault) {
    Layout l("RptPaper");
    l.addSection(SectionKind::Detail, "Detail", 500).addLabel("LbX", "x", 100, 100, 500, 300);
    const QPageSize letter(QPageSize::Letter);
    Document doc = compose(l, ReportData::flat({makeRow({"a"}, {1})}), kAt, letter);
    EXPECT_EQ(doc.pageSize.id(), QPageSize::A4);
    EXPECT_EQ(doc.sizeTwips, QSize(11906, 16838));
    l.paper = QPageSize(QPageSize::Legal);
    l.orientation = Orientation::Landscape;
    doc = compose(l, ReportData::flat({makeRow({"a"}, {1})}), kAt, letter);
    EXPECT_EQ(doc.pageSize.id(), QPageSize::Legal);
    EXPECT_EQ(doc.sizeTwips, QSize(20160, 12240));
    // Only a layout that names none (the page check reports it) takes the printer's.
    l.paper.reset();
    doc = compose(l, ReportData::flat({makeRow({"a"}, {1})}), kAt, letter);
    EXPECT_EQ(doc.pageSize.id(), QPageSize::Letter);
    EXPECT_FALSE(doc.paperNamed);
}

// Laid out in steps, a report is the same document as laid out at once.
TEST(Composition, StepsMakeTheSameDocument) {
    Layout l("RptSteps");
    l.addGroupHeader("G", 400, {"g"}).addTextBox("txtG", "g", 500, 50, 2000, 300);
    l.addSection(SectionKind::Detail, "Detail", 700).addTextBox("txtA", "a", 500, 100, 2000, 300);
    QVector<fx::db::Row> rows;
    for (int i = 0; i < 100; ++i)
        rows << makeRow({"g", "a"}, {i / 7, i});
    const ReportData data = ReportData::flat(rows);
    const Document whole = compose(l, data, kAt);
    Composition c(l, data, kAt);
    int steps = 0;
    while (!c.step(9))
        ++steps;
    EXPECT_EQ(steps, 11);
    EXPECT_EQ(c.done(), 100);
    const Document stepped = c.take();
    ASSERT_EQ(stepped.pageCount(), whole.pageCount());
    for (int p = 0; p < whole.pageCount(); ++p) {
        ASSERT_EQ(stepped.pages[p].items.size(), whole.pages[p].items.size());
        for (int i = 0; i < whole.pages[p].items.size(); ++i) {
            EXPECT_EQ(stepped.pages[p].items[i].text, whole.pages[p].items[i].text);
            EXPECT_EQ(stepped.pages[p].items[i].rect, whole.pages[p].items[i].rect);
        }
    }
}

// Composed page by page, a report keeps no page: each is laid out again when it is asked for, in any order,
// and is the page composed at once, running numbers, page counts, sections that grow over pages and the
// footer that takes the last lines along included.
std::unique_ptr<Layout> pageByPageLayout() {
    auto layout = std::make_unique<Layout>("RptPageByPage");
    Layout& l = *layout;
    l.topMargin = l.bottomMargin = 400;
    l.addSection(SectionKind::ReportHeader, "RH", 600).addLabel("LbTitle", "Title", 500, 100, 4000, 300);
    l.addSection(SectionKind::PageHeader, "PH", 400).addLabel("LbPage", "Page %p of %P", 500, 50, 3000, 300);
    Section& g = l.addGroupHeader("G", 400, {"g"});
    g.keepWithNext = true;
    g.addTextBox("txtG", "g", 500, 50, 2000, 300);
    Section& d = l.addSection(SectionKind::Detail, "Detail", 400);
    d.addTextBox("txtNo", "a", 500, 50, 350, 300);
    Control& text = d.addTextBox("txtText", "text", 900, 50, 3000, 300);
    text.canGrow = true;
    d.addLine("LnRow", 500, 380, 5000, 0);
    l.addGroupFooter("GF", 400).addFunction("SumG", "a", FunctionKind::Sum, 500, 50, 2000, 300);
    l.addSection(SectionKind::PageFooter, "PF", 400)
        .addFunction("SumPage", "a", FunctionKind::Sum, 500, 50, 2000, 300);
    l.addSection(SectionKind::ReportFooter, "RF", 2000).addLabel("LbSign", "Signature", 500, 100, 4000, 300);
    l.onInitialize = [](Layout& x) {
        x.setFormatter("Detail", "txtNo",
                       [n = 0](const QVariant&, const QString&) mutable { return QString::number(++n); });
    };
    return layout;
}

TEST(Composition, PageByPageLaysOutTheSamePagesAgain) {
    QVector<fx::db::Row> rows;
    for (int i = 0; i < 160; ++i) {
        // Now and then a row whose text runs over more than a page, with no row starting on that page.
        const QString words = QStringLiteral("word, ").repeated(i % 37 == 5 ? 900 : 1 + i % 4);
        rows << makeRow({"g", "a", "text"}, {i / 9, i, words});
    }
    const ReportData data = ReportData::flat(rows);
    // Two layouts: each numbers its rows from 1.
    const auto l = pageByPageLayout(), m = pageByPageLayout();
    Composition whole(*l, data, kAt);
    whole.step(int(rows.size()));
    const Document all = whole.take();
    Composition c(*m, data, kAt, QPageSize(QPageSize::A4), true);
    while (!c.step(7)) {
    }
    const Document paged = c.take();
    EXPECT_TRUE(paged.pages.isEmpty());
    ASSERT_EQ(paged.pageCount(), all.pageCount());
    ASSERT_GT(all.pageCount(), 20);
    std::vector<int> order{all.pageCount() - 1, 0, all.pageCount() / 2, 1};
    for (int p = 0; p < all.pageCount(); ++p)
        order.push_back(p);
    for (int p : order) {
        const Page again = paged.page(p);
        const Page& once = all.pages[p];
        ASSERT_EQ(again.items.size(), once.items.size()) << "page " << p;
        for (int i = 0; i < once.items.size(); ++i) {
            EXPECT_EQ(again.items[i].name, once.items[i].name) << "page " << p;
            EXPECT_EQ(again.items[i].text, once.items[i].text) << "page " << p;
            EXPECT_EQ(again.items[i].rect, once.items[i].rect) << "page " << p;
        }
        EXPECT_EQ(paged.pageImage(p, 40), all.pageImage(p, 40)) << "page " << p;
    }
}

} // namespace
