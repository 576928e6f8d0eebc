// The engine end to end: layouts written as PDF and read back as a reader sees them.
#include "PdfText.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fx::report;
using fx::test::PdfText;
using fx::test::twipsToPoints;

namespace {

const QDateTime kAt(QDate(2024, 3, 5), QTime(14, 5, 9));

ReportData salesRows() {
    const QStringList names{"region", "city", "name", "amount"};
    QVector<fx::db::Row> rows;
    const QList<QVector<QVariant>> values = {
        {"North", "Agra", "A1", 10.0},  {"North", "Agra", "A2", 20.0},  {"North", "Delhi", "D1", 5.0},
        {"South", "Chennai", "C1", 7.0}, {"South", "Chennai", "C2", 8.0}, {"South", "Chennai", "C3", 9.0},
        {"South", "Madurai", "M1", 1.0}, {"South", "Madurai", "M2", 2.0},
    };
    for (const auto& v : values) rows.append(makeRow(names, v));
    return ReportData::flat(rows);
}

// Two grouping levels over the rows above; bands tall enough that they fill three A4 pages.
std::unique_ptr<Layout> salesLayout() {
    auto l = std::make_unique<Layout>("RptSales");
    l->addSection(SectionKind::ReportHeader, "Header", 1000).addLabel("LbTitle", "Sales list", 567, 200, 5000, 400);
    Section& ph = l->addSection(SectionKind::PageHeader, "PageHeader", 600);
    ph.addLabel("LbName", "Name", 1134, 100, 2000, 300);
    ph.addLabel("LbAmount", "Amount", 5000, 100, 2000, 300);
    l->addGroupHeader("Region", 800, {"region"}).addTextBox("txtRegion", "region", 567, 100, 3000, 300);
    l->addGroupHeader("City", 700, {"city"}).addTextBox("txtCity", "city", 850, 100, 3000, 300);
    Section& d = l->addSection(SectionKind::Detail, "Detail", 3000);
    d.addTextBox("txtName", "name", 1134, 100, 2000, 300);
    d.addTextBox("txtAmount", "amount", 5000, 100, 1500, 300, "#0.00");
    Section& cf = l->addGroupFooter("CityFooter", 700);
    cf.addLabel("LbCityTotal", "City total", 850, 100, 2000, 300);
    cf.addFunction("SumCity", "amount", FunctionKind::Sum, 5000, 100, 1500, 300, "#0.00");
    Section& rf = l->addGroupFooter("RegionFooter", 800);
    rf.addLabel("LbRegionTotal", "Region total", 567, 100, 2000, 300);
    rf.addFunction("SumRegion", "amount", FunctionKind::Sum, 5000, 100, 1500, 300, "#0.00");
    l->addSection(SectionKind::PageFooter, "PageFooter", 500).addLabel("LbPage", "Page %p of %P", 8000, 100, 3000, 300);
    Section& tf = l->addSection(SectionKind::ReportFooter, "Footer", 800);
    tf.addLabel("LbGrand", "Grand total", 567, 100, 2000, 300);
    tf.addFunction("SumAll", "amount", FunctionKind::Sum, 5000, 100, 1500, 300, "#0.00");
    l->setData(salesRows());
    return l;
}

class LayoutPdf : public ::testing::Test {
protected:
    PdfText print(Layout& l) {
        const QString path = m_dir.filePath(l.name() + ".pdf");
        m_path = path;
        QString error;
        EXPECT_TRUE(writePdf(compose(l, kAt), path, &error)) << error.toStdString();
        PdfText t = PdfText::read(path);
        EXPECT_TRUE(t.ok()) << t.error().toStdString();
        return t;
    }
    QTemporaryDir m_dir;
    QString m_path;
};

struct Placed {
    const char* text;
    int page, left, top;  // twips from the page corner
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
        {"Sales list", 1, 567, 200},     {"Name", 1, 1134, 1100},      {"North", 1, 567, 1700},
        {"Agra", 1, 850, 2500},          {"A1", 1, 1134, 3200},        {"10.00", 1, 5000, 3200},
        {"A2", 1, 1134, 6200},           {"City total", 1, 850, 9200}, {"30.00", 1, 5000, 9200},
        {"Delhi", 1, 850, 9900},         {"5.00", 1, 5000, 10600},     {"35.00", 1, 5000, 14300},
        {"South", 1, 567, 15100},        {"Page 1 of 3", 1, 8000, 16438},
        // The city header no longer fits above the footer: page 2 starts with the page header.
        {"Name", 2, 1134, 100},          {"Chennai", 2, 850, 700},     {"C1", 2, 1134, 1400},
        {"24.00", 2, 5000, 10400},       {"Madurai", 2, 850, 11100},   {"M1", 2, 1134, 11800},
        {"Page 2 of 3", 2, 8000, 16438}, {"M2", 3, 1134, 700},         {"3.00", 3, 5000, 3700},
        {"27.00", 3, 5000, 4400},        {"Grand total", 3, 567, 5200}, {"62.00", 3, 5000, 5200},
        {"Page 3 of 3", 3, 8000, 16438},
    };
    for (const auto& p : expected) expectAt(pdf, p);
    // The report header prints once, group headers only where their group starts.
    EXPECT_EQ(pdf.findAll("Sales list").size(), 1);
    EXPECT_EQ(pdf.findAll("Agra").size(), 1);
    EXPECT_EQ(pdf.findAll("City total").size(), 4);
    // Delhi's one row and its city total.
    const auto fives = pdf.findAll("5.00", 1);
    ASSERT_EQ(fives.size(), 2);
    EXPECT_NEAR(fives[1].box.top(), twipsToPoints(13600), 0.5);
}

}  // namespace
