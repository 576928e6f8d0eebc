// Sample layouts the report tests share.
#pragma once

#include "platform/report/ReportLayout.h"

#include <memory>

namespace fx::report::samples {

inline ReportData salesRows() {
    const QStringList names{"region", "city", "name", "amount"};
    QVector<fx::db::Row> rows;
    const QList<QVector<QVariant>> values = {
        {"North", "Agra", "A1", 10.0},   {"North", "Agra", "A2", 20.0},   {"North", "Delhi", "D1", 5.0},
        {"South", "Chennai", "C1", 7.0}, {"South", "Chennai", "C2", 8.0}, {"South", "Chennai", "C3", 9.0},
        {"South", "Madurai", "M1", 1.0}, {"South", "Madurai", "M2", 2.0},
    };
    for (const auto& v : values)
        rows.append(makeRow(names, v));
    return ReportData::flat(rows);
}

// Two grouping levels over the rows above; bands tall enough that they fill three A4 pages.
inline std::unique_ptr<Layout> salesLayout() {
    auto l = std::make_unique<Layout>("RptSales");
    l->addSection(SectionKind::ReportHeader, "Header", 1000)
        .addLabel("LbTitle", "Sales list", 567, 200, 5000, 400);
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
    l->addSection(SectionKind::PageFooter, "PageFooter", 500)
        .addLabel("LbPage", "Page %p of %P", 8000, 100, 3000, 300);
    Section& tf = l->addSection(SectionKind::ReportFooter, "Footer", 800);
    tf.addLabel("LbGrand", "Grand total", 567, 100, 2000, 300);
    tf.addFunction("SumAll", "amount", FunctionKind::Sum, 5000, 100, 1500, 300, "#0.00");
    l->setData(salesRows());
    return l;
}

} // namespace fx::report::samples
