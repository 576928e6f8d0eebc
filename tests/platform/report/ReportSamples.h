// Sample layouts the report tests share.
#pragma once

#include "platform/report/ReportLayout.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace fx::report::samples {

// Builds a small sales report for tests: eight fixed rows grouped by region and then city, and a
// layout whose bands print them with sums at each level. The layout takes the rows as its own
// data, so a caller can compose it at once or pass other data to compose. Tests check exact
// positions and totals, so a changed height, offset or amount moves their expected values.
inline ReportData salesRows() {
    const QStringList names{u"region"_s, u"city"_s, u"name"_s, u"amount"_s};
    QVector<fx::db::Row> rows;
    // Rows of one region and city stand together; the amounts sum to 30, 5, 24 and 3 by city, 35
    // and 27 by region, 62 in all.
    const QList<QVector<QVariant>> values = {
        {u"North"_s, u"Agra"_s, u"A1"_s, 10.0},   {u"North"_s, u"Agra"_s, u"A2"_s, 20.0},
        {u"North"_s, u"Delhi"_s, u"D1"_s, 5.0},   {u"South"_s, u"Chennai"_s, u"C1"_s, 7.0},
        {u"South"_s, u"Chennai"_s, u"C2"_s, 8.0}, {u"South"_s, u"Chennai"_s, u"C3"_s, 9.0},
        {u"South"_s, u"Madurai"_s, u"M1"_s, 1.0}, {u"South"_s, u"Madurai"_s, u"M2"_s, 2.0},
    };
    for (const auto& v : values)
        rows.append(makeRow(names, v));
    return ReportData::flat(rows);
}

// Two grouping levels over the rows above; bands tall enough that they fill three A4 pages.
inline std::unique_ptr<Layout> salesLayout() {
    auto l = std::make_unique<Layout>(u"RptSales"_s);
    l->addSection(SectionKind::ReportHeader, u"Header"_s, 1000)
        .addLabel(u"LbTitle"_s, u"Sales list"_s, 567, 200, 5000, 400);
    Section& ph = l->addSection(SectionKind::PageHeader, u"PageHeader"_s, 600);
    ph.addLabel(u"LbName"_s, u"Name"_s, 1134, 100, 2000, 300);
    ph.addLabel(u"LbAmount"_s, u"Amount"_s, 5000, 100, 2000, 300);
    l->addGroupHeader(u"Region"_s, 800, {u"region"_s})
        .addTextBox(u"txtRegion"_s, u"region"_s, 567, 100, 3000, 300);
    l->addGroupHeader(u"City"_s, 700, {u"city"_s}).addTextBox(u"txtCity"_s, u"city"_s, 850, 100, 3000, 300);
    // On page 2 the M1 row ends at 15500 twips; another 3000 would pass the body's end at 16338,
    // so M2 opens page 3.
    Section& d = l->addSection(SectionKind::Detail, u"Detail"_s, 3000);
    d.addTextBox(u"txtName"_s, u"name"_s, 1134, 100, 2000, 300);
    d.addTextBox(u"txtAmount"_s, u"amount"_s, 5000, 100, 1500, 300, u"#0.00"_s);
    // Footers are added inner level first, the reverse of the headers, as a city's total prints
    // before its region's.
    Section& cf = l->addGroupFooter(u"CityFooter"_s, 700);
    cf.addLabel(u"LbCityTotal"_s, u"City total"_s, 850, 100, 2000, 300);
    cf.addFunction(u"SumCity"_s, u"amount"_s, FunctionKind::Sum, 5000, 100, 1500, 300, u"#0.00"_s);
    Section& rf = l->addGroupFooter(u"RegionFooter"_s, 800);
    rf.addLabel(u"LbRegionTotal"_s, u"Region total"_s, 567, 100, 2000, 300);
    rf.addFunction(u"SumRegion"_s, u"amount"_s, FunctionKind::Sum, 5000, 100, 1500, 300, u"#0.00"_s);
    // The placeholders stay in the composed item's text and are expanded per page.
    l->addSection(SectionKind::PageFooter, u"PageFooter"_s, 500)
        .addLabel(u"LbPage"_s, u"Page %p of %P"_s, 8000, 100, 3000, 300);
    Section& tf = l->addSection(SectionKind::ReportFooter, u"Footer"_s, 800);
    tf.addLabel(u"LbGrand"_s, u"Grand total"_s, 567, 100, 2000, 300);
    tf.addFunction(u"SumAll"_s, u"amount"_s, FunctionKind::Sum, 5000, 100, 1500, 300, u"#0.00"_s);
    l->setData(salesRows());
    return l;
}

} // namespace fx::report::samples
