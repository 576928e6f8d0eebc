// Data text on the page: placeholders only in design captions, text fitted to its box, boxes that grow
// over pages, sums in page footers and the paper a layout is laid out on.
#include "PdfText.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/TextFit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace fx::report;
using fx::test::PdfText;
using fx::test::twipsToPoints;

namespace {

const QDateTime kAt(QDate(2024, 3, 5), QTime(14, 5, 9));

class DataText : public ::testing::Test {
protected:
    PdfText print(Layout& l, const ReportData& data = {}) {
        const QString path = m_dir.filePath(l.name() + u".pdf"_s);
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
    Layout l(u"RptPlaceholders"_s);
    Section& h = l.addSection(SectionKind::ReportHeader, u"Header"_s, 2000);
    h.addLabel(u"LbPage"_s, u"Page %p of %P"_s, 500, 100, 5000, 300);
    h.addLabel(u"LbCname"_s, u""_s, 500, 500, 9000, 300);
    h.addLabel(u"LbDesign"_s, u"%D"_s, 500, 900, 9000, 300);
    h.addTextBox(u"txtName"_s, u"name"_s, 500, 1300, 9000, 300);
    l.setCaption(u"LbCname"_s, u"GREEN 100%PURE %DIESEL %p"_s);
    const PdfText pdf = print(l, ReportData::flat({makeRow({u"name"_s}, {u"50%Tata %T"_s})}));
    EXPECT_TRUE(pdf.find(u"Page 1 of 1"_s));
    EXPECT_TRUE(pdf.find(u"GREEN 100%PURE %DIESEL %p"_s)) << pdf.text(1).toStdString();
    EXPECT_TRUE(pdf.find(u"Tuesday, March 05, 2024"_s));
    EXPECT_TRUE(pdf.find(u"50%Tata %T"_s));
}

// Every kind of data text in boxes too small for it: nothing is cut, and each stays inside its box.
TEST_F(DataText, DataTextShrinksOrWrapsToItsBox) {
    const QString name = u"SHRI GANESH AUTO EMISSION TESTING AND POLLUTION CHECK CENTRE"_s; // 60 characters
    Layout l(u"RptFit"_s);
    l.defaultFont = QFont(QLatin1String(kReportFontFamily), 12);
    Section& d = l.addSection(SectionKind::Detail, u"Detail"_s, 4000);
    d.addLabel(u"LbOne"_s, u""_s, 500, 100, 5000, 300);         // one line: shrinks
    d.addLabel(u"LbTwo"_s, u""_s, 500, 600, 5000, 700);         // room for three lines: wraps
    d.addTextBox(u"txtOne"_s, u"name"_s, 6000, 100, 5000, 300); // a value: shrinks as a label does
    d.addFunction(u"SumBig"_s, u"amount"_s, FunctionKind::Sum, 6000, 600, 900, 300,
                  u"#0.00"_s); // a number shrinks
    d.addLabel(u"LbDesign"_s, u"FITS AS DESIGNED"_s, 6000, 1100, 5000, 300);
    d.addLabel(u"LbShort"_s, u""_s, 500, 1500, 5000, 300);
    l.setCaption(u"LbOne"_s, name);
    l.setCaption(u"LbTwo"_s, name);
    l.setCaption(u"LbShort"_s, u"SHORT"_s);
    const ReportData data = ReportData::flat({makeRow({u"name"_s, u"amount"_s}, {name, 123456.75})});
    const Document doc = compose(l, data, kAt);

    const double pt = 12;
    const PageItem* one = item(doc, u"LbOne"_s);
    EXPECT_LT(pointSizeOf(one->font), pt);
    EXPECT_GE(pointSizeOf(one->font), kMinReadablePointSize);
    EXPECT_FALSE(one->wordWrap);
    const PageItem* two = item(doc, u"LbTwo"_s);
    EXPECT_EQ(pointSizeOf(two->font), pt);
    EXPECT_TRUE(two->wordWrap);
    EXPECT_LT(pointSizeOf(item(doc, u"txtOne"_s)->font), pt);
    EXPECT_LT(pointSizeOf(item(doc, u"SumBig"_s)->font), pt);
    EXPECT_EQ(pointSizeOf(item(doc, u"LbShort"_s)->font), pt);
    EXPECT_EQ(pointSizeOf(item(doc, u"LbDesign"_s)->font), pt);

    const QString path = m_dir.filePath(u"fit.pdf"_s);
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
    within(u"123456.75"_s, QRect(6000, 600, 900, 300));
    // Wrapped over lines of the tall box: its first and last words, inside the box.
    within(u"SHRI"_s, QRect(500, 600, 5000, 700));
    within(u"CENTRE"_s, QRect(500, 600, 5000, 700));
}

TEST(TextFit, TextThatCannotFitAtTheMinimumRunsOnInsteadOfBeingCut) {
    const QFont f(QLatin1String(kReportFontFamily), 10);
    const FittedText fitted = fitText(QString(200, u'W'), f, QSize(1000, 250), true);
    EXPECT_EQ(pointSizeOf(fitted.font), kMinReadablePointSize);
    EXPECT_TRUE(fitted.wordWrap);
}

TEST(TextFit, ListsBreakBetweenTheirEntries) {
    QStringList serials;
    for (int i = 1; i <= 300; ++i)
        serials << u"GJ01%1"_s.arg(i, 6, 10, QChar(u'0'));
    const QFont f(QLatin1String(kReportFontFamily), 9);
    const QStringList lines = breakLines(serials.join(u','), f, 6000);
    ASSERT_GT(lines.size(), 5);
    EXPECT_EQ(lines.join(u""_s), serials.join(u','));
    for (const QString& line : lines.mid(0, lines.size() - 1))
        EXPECT_TRUE(line.endsWith(u',')) << line.toStdString();
    // A piece longer than the line breaks between characters.
    const QStringList hard = breakLines(QString(300, u'9'), f, 3000);
    EXPECT_GT(hard.size(), 1);
    EXPECT_EQ(hard.join(u""_s), QString(300, u'9'));
}

// A list of 300 serial numbers in a growing box runs onto the next page; what stood below it moves down.
TEST_F(DataText, AGrowingBoxRunsOntoTheNextPage) {
    QStringList serials;
    for (int i = 1; i <= 300; ++i)
        serials << u"GJ01%1"_s.arg(i, 6, 10, QChar(u'0'));
    Layout l(u"RptGrow"_s);
    l.addSection(SectionKind::PageHeader, u"PageHeader"_s, 1100)
        .addLabel(u"LbHead"_s, u"Head"_s, 500, 100, 2000, 300);
    Section& d = l.addSection(SectionKind::Detail, u"Detail"_s, 1300);
    d.addLabel(u"LbList"_s, u"Issued :"_s, 500, 100, 2000, 300);
    d.addTextBox(u"txtList"_s, u"list"_s, 2600, 100, 2500, 300).canGrow = true;
    d.addLabel(u"LbAfter"_s, u"After the list"_s, 500, 800, 3000, 300);
    l.addSection(SectionKind::PageFooter, u"PageFooter"_s, 500)
        .addLabel(u"LbPage"_s, u"Page %p"_s, 500, 100, 2000, 300);
    // A first row fills most of the first page, so the list starts near its foot.
    const QStringList names{u"list"_s};
    Section& top = l.addSection(SectionKind::ReportHeader, u"Header"_s, 12000);
    top.addLabel(u"LbTitle"_s, u"Title"_s, 500, 100, 3000, 300);
    const PdfText pdf = print(l, ReportData::flat({makeRow(names, {serials.join(u',')})}));
    ASSERT_GE(pdf.pageCount(), 2);
    QString all;
    for (int p = 1; p <= pdf.pageCount(); ++p)
        for (const auto& w : pdf.words(p))
            if (w.box.left() >= twipsToPoints(2600) - 1) all += w.text;
    EXPECT_EQ(all, serials.join(u','));
    // The page footer stays clear: nothing of the list below the body's end.
    for (const auto& w : pdf.words()) {
        if (w.text.startsWith(u"GJ"_s)) {
            EXPECT_LE(w.box.bottom(), twipsToPoints(16838 - 500) + 0.5) << w.text.toStdString();
        }
    }
    const auto after = pdf.find(u"After the list"_s);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->page, pdf.pageCount());
    const auto head = pdf.findAll(u"Head"_s);
    EXPECT_EQ(head.size(), pdf.pageCount());
}

// The rows of a list whose columns grow: side by side, the tallest column sets the row's height; a column
// rule stretches with the row and the rule below it moves down; a row is never cut between pages, ruled or
// not; one long word is fitted to its line, not cut.
TEST(GrowingRows, ColumnsGrowTogetherAndARowStaysWhole) {
    const QFont f(QLatin1String(kReportFontFamily), 8);
    const int lh = lineHeight(f);
    const int categoryLines = int(breakLines(u"MEDIUM GOODS VEHICLE MULTI AXLE TRAILERS"_s, f, 1160).size());
    ASSERT_GT(categoryLines, int(breakLines(u"ASHOK LEYLAND COMMERCIAL"_s, f, 1160).size()));
    for (const bool ruled : {true, false}) {
        SCOPED_TRACE(ruled);
        Layout l(u"RptRows"_s);
        l.addSection(SectionKind::PageHeader, u"PageHeader"_s, 500)
            .addLabel(u"LbHead"_s, u"Head"_s, 500, 100, 2000, 300);
        Section& d = l.addSection(SectionKind::Detail, u"Detail"_s, 300);
        int left = 500;
        for (const char* name : {"make", "category", "word"}) {
            Control& c = d.addTextBox(QLatin1String(name), QLatin1String(name), left, 20, 1160, 260);
            c.canGrow = true;
            c.font = f;
            if (ruled) d.addLine(QStringLiteral("Rule_") + QLatin1String(name), left + 1200, 0, 0, 300);
            left += 1300;
        }
        d.addLine(u"RuleBelow"_s, 450, 299, 5000, 0);
        QVector<fx::db::Row> rows;
        for (int i = 0; i < 60; ++i)
            rows << makeRow({u"make"_s, u"category"_s, u"word"_s},
                            {u"ASHOK LEYLAND COMMERCIAL"_s, u"MEDIUM GOODS VEHICLE MULTI AXLE TRAILERS"_s,
                             u"DELIVARYVANS"_s});
        const Document doc = compose(l, ReportData::flat(rows), kAt);
        ASSERT_GE(doc.pageCount(), 2);
        int printedRows = 0;
        for (const Page& page : doc.pages) {
            std::vector<int> wordTops, ruleBelow;
            std::vector<QRect> rules;
            int categoryParts = 0;
            for (const PageItem& it : page.items) {
                if (it.name == u"word"_s) {
                    wordTops.push_back(it.rect.top());
                    EXPECT_EQ(it.text, u"DELIVARYVANS"_s);
                }
                if (it.name == u"category"_s) ++categoryParts;
                if (it.name == u"RuleBelow"_s) ruleBelow.push_back(it.rect.top());
                if (it.name == u"Rule_category"_s) rules.push_back(it.rect);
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
    Layout l(u"RptPageSums"_s);
    Section& d = l.addSection(SectionKind::Detail, u"Detail"_s, 5000);
    d.addTextBox(u"txtAmount"_s, u"amount"_s, 500, 100, 2000, 300);
    l.addSection(SectionKind::PageFooter, u"PageFooter"_s, 800)
        .addFunction(u"SumPage"_s, u"amount"_s, FunctionKind::Sum, 500, 100, 2000, 300, u"#0.00"_s);
    // Three rows of 5000 twips to a page: 1+2+3, 4+5+6, 7.
    QVector<fx::db::Row> rows;
    for (int i = 1; i <= 7; ++i)
        rows << makeRow({u"amount"_s}, {i});
    const Document doc = compose(l, ReportData::flat(rows), kAt);
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(item(doc, u"SumPage"_s, 0)->text, u"6.00"_s);
    EXPECT_EQ(item(doc, u"SumPage"_s, 1)->text, u"15.00"_s);
    EXPECT_EQ(item(doc, u"SumPage"_s, 2)->text, u"7.00"_s);
    EXPECT_EQ(item(doc, u"SumPage"_s, 2)->rect.top(), 16838 - 800 + 100);
}

TEST_F(DataText, ALayoutPrintsOnItsOwnPaperWhateverThePrintersDefault) {
    Layout l(u"RptPaper"_s);
    l.addSection(SectionKind::Detail, u"Detail"_s, 500).addLabel(u"LbX"_s, u"x"_s, 100, 100, 500, 300);
    const QPageSize letter(QPageSize::Letter);
    Document doc = compose(l, ReportData::flat({makeRow({u"a"_s}, {1})}), kAt, letter);
    EXPECT_EQ(doc.pageSize.id(), QPageSize::A4);
    EXPECT_EQ(doc.sizeTwips, QSize(11906, 16838));
    l.paper = QPageSize(QPageSize::Legal);
    l.orientation = Orientation::Landscape;
    doc = compose(l, ReportData::flat({makeRow({u"a"_s}, {1})}), kAt, letter);
    EXPECT_EQ(doc.pageSize.id(), QPageSize::Legal);
    EXPECT_EQ(doc.sizeTwips, QSize(20160, 12240));
    // Only a layout that names none (the page check reports it) takes the printer's.
    l.paper.reset();
    doc = compose(l, ReportData::flat({makeRow({u"a"_s}, {1})}), kAt, letter);
    EXPECT_EQ(doc.pageSize.id(), QPageSize::Letter);
    EXPECT_FALSE(doc.paperNamed);
}

// Laid out in steps, a report is the same document as laid out at once.
TEST(Composition, StepsMakeTheSameDocument) {
    Layout l(u"RptSteps"_s);
    l.addGroupHeader(u"G"_s, 400, {u"g"_s}).addTextBox(u"txtG"_s, u"g"_s, 500, 50, 2000, 300);
    l.addSection(SectionKind::Detail, u"Detail"_s, 700).addTextBox(u"txtA"_s, u"a"_s, 500, 100, 2000, 300);
    QVector<fx::db::Row> rows;
    for (int i = 0; i < 100; ++i)
        rows << makeRow({u"g"_s, u"a"_s}, {i / 7, i});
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
    auto layout = std::make_unique<Layout>(u"RptPageByPage"_s);
    Layout& l = *layout;
    l.topMargin = l.bottomMargin = 400;
    l.addSection(SectionKind::ReportHeader, u"RH"_s, 600)
        .addLabel(u"LbTitle"_s, u"Title"_s, 500, 100, 4000, 300);
    l.addSection(SectionKind::PageHeader, u"PH"_s, 400)
        .addLabel(u"LbPage"_s, u"Page %p of %P"_s, 500, 50, 3000, 300);
    Section& g = l.addGroupHeader(u"G"_s, 400, {u"g"_s});
    g.keepWithNext = true;
    g.addTextBox(u"txtG"_s, u"g"_s, 500, 50, 2000, 300);
    Section& d = l.addSection(SectionKind::Detail, u"Detail"_s, 400);
    d.addTextBox(u"txtNo"_s, u"a"_s, 500, 50, 350, 300);
    Control& text = d.addTextBox(u"txtText"_s, u"text"_s, 900, 50, 3000, 300);
    text.canGrow = true;
    d.addLine(u"LnRow"_s, 500, 380, 5000, 0);
    l.addGroupFooter(u"GF"_s, 400).addFunction(u"SumG"_s, u"a"_s, FunctionKind::Sum, 500, 50, 2000, 300);
    l.addSection(SectionKind::PageFooter, u"PF"_s, 400)
        .addFunction(u"SumPage"_s, u"a"_s, FunctionKind::Sum, 500, 50, 2000, 300);
    l.addSection(SectionKind::ReportFooter, u"RF"_s, 2000)
        .addLabel(u"LbSign"_s, u"Signature"_s, 500, 100, 4000, 300);
    l.onInitialize = [](Layout& x) {
        x.setFormatter(u"Detail"_s, u"txtNo"_s,
                       [n = 0](const QVariant&, const QString&) mutable { return QString::number(++n); });
    };
    return layout;
}

TEST(Composition, PageByPageLaysOutTheSamePagesAgain) {
    QVector<fx::db::Row> rows;
    for (int i = 0; i < 160; ++i) {
        // Now and then a row whose text runs over more than a page, with no row starting on that page.
        const QString words = QStringLiteral("word, ").repeated(i % 37 == 5 ? 900 : 1 + i % 4);
        rows << makeRow({u"g"_s, u"a"_s, u"text"_s}, {i / 9, i, words});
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
