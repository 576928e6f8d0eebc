/*
 * Builds one vehicle list layout in three variants through a single helper and connects the result
 * to the MasterList command. The variants differ in layout name and in the field behind the third
 * column, so a change to the geometry in vehicleList reaches all of them. Building and binding are
 * separate steps: a caller takes a layout, by name or through CategoryListFor, and then hands it
 * to BindMasterList.
 */
#include "masters/MasterReports.h"

#include "data/DataEnvironment.h"
#include "masters/VehicleMaster.h"
#include "platform/report/LayoutBuilder.h"

namespace fx::masters {

namespace {

using report::SectionKind;

constexpr int kLeft = 1000;
constexpr int kColumnWidth = 3400;
constexpr int kRowHeight = 300;

// categoryField null: make and model only.
std::unique_ptr<report::Layout> vehicleList(const QString& name, const char* categoryField) {
    auto l = report::newLayout(name, QStringLiteral("MasterList"), 10);
    l->topMargin = l->bottomMargin = 720;

    report::Section& head = l->addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 900);
    head.addLabel(QStringLiteral("LbTitle"), QStringLiteral("Vehicle List"), kLeft, 200, 3 * kColumnWidth,
                  450)
        .sized(16, true);

    // The third entry is filled in even when categoryField is null; the span passed to addColumns
    // then ends before it, so the null field name is not used.
    const report::Column all[] = {
        {"Vehicle Make", "Make", "Make", kLeft, kColumnWidth, "", Qt::AlignLeft, "LbMake"},
        {"Vehicle Model", "Model", "Model", kLeft + kColumnWidth, kColumnWidth, "", Qt::AlignLeft, "LbModel"},
        {"Category", "Category", categoryField, kLeft + 2 * kColumnWidth, kColumnWidth, "", Qt::AlignLeft,
         "LbCategory"},
    };
    // The count also sets the width of the header line: 2 * 3400 = 6800 without the category,
    // 10200 with it. Title and footer keep the three-column width in both cases.
    const int columns = categoryField ? 3 : 2;
    report::Section& page = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 450);
    report::Section& detail = l->addSection(SectionKind::Detail, QStringLiteral("Detail"), kRowHeight);
    report::ColumnStyle table(60, kRowHeight);
    table.cellTop = 0;
    table.cellHeight = kRowHeight;
    table.cellTrim = 0;
    table.oneLine = true;
    report::addColumns(&page, detail, std::span(all, columns), table);
    page.addLine(QStringLiteral("LineHead"), kLeft, 400, columns * kColumnWidth, 0);

    report::addPageFooter(*l, QStringLiteral("Page %p of %P"), kLeft, 60, 3 * kColumnWidth, kRowHeight);
    return l;
}

} // namespace

std::unique_ptr<report::Layout> RptMaster() {
    return vehicleList(QStringLiteral("RptMaster"), nullptr);
}

std::unique_ptr<report::Layout> RptMaster1() {
    return vehicleList(QStringLiteral("RptMaster1"), "Category");
}

std::unique_ptr<report::Layout> RptDelMaster1() {
    return vehicleList(QStringLiteral("RptDelMaster1"), "DelCat");
}

std::unique_ptr<report::Layout> CategoryListFor(const QString& stateCode) {
    return UsesDelCat(stateCode) ? RptDelMaster1() : RptMaster1();
}

void BindMasterList(report::Layout& layout, data::DataEnvironment& env) {
    data::Command& cmd = env.command(QStringLiteral("MasterList"));
    // Must come before bind: a recordset left open from an earlier list would otherwise supply its
    // old rows.
    cmd.close();
    layout.bind(cmd);
}

} // namespace fx::masters
