#include "masters/MasterReports.h"

#include "data/DataEnvironment.h"
#include "masters/VehicleMaster.h"

namespace fx::masters {

namespace {

using report::SectionKind;

constexpr int kLeft = 1000;
constexpr int kColumnWidth = 3400;
constexpr int kRowHeight = 300;

// categoryField empty: make and model only.
std::unique_ptr<report::Layout> vehicleList(const QString& name, const QString& categoryField) {
    auto l = std::make_unique<report::Layout>(name);
    l->dataMember = QStringLiteral("MasterList");
    l->defaultFont = QFont(QString::fromLatin1(report::kReportFontFamily), 10);
    l->topMargin = l->bottomMargin = 720;

    report::Section& head = l->addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 900);
    QFont titleFont = l->defaultFont;
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    head.addLabel(QStringLiteral("LbTitle"), QStringLiteral("Vehicle List"), kLeft, 200, 3 * kColumnWidth,
                  450)
        .font = titleFont;

    const bool withCategory = !categoryField.isEmpty();
    const int columns = withCategory ? 3 : 2;
    report::Section& page = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 450);
    const char* heads[] = {"Vehicle Make", "Vehicle Model", "Category"};
    const char* headNames[] = {"LbMake", "LbModel", "LbCategory"};
    for (int c = 0; c < columns; ++c)
        page.addLabel(QLatin1String(headNames[c]), QLatin1String(heads[c]), kLeft + c * kColumnWidth, 60,
                      kColumnWidth, kRowHeight)
            .font.setBold(true);
    page.addLine(QStringLiteral("LineHead"), kLeft, 400, columns * kColumnWidth, 0);

    report::Section& detail = l->addSection(SectionKind::Detail, QStringLiteral("Detail"), kRowHeight);
    detail.addTextBox(QStringLiteral("Make"), QStringLiteral("Make"), kLeft, 0, kColumnWidth, kRowHeight)
        .wordWrap = false;
    detail
        .addTextBox(QStringLiteral("Model"), QStringLiteral("Model"), kLeft + kColumnWidth, 0, kColumnWidth,
                    kRowHeight)
        .wordWrap = false;
    if (withCategory)
        detail
            .addTextBox(QStringLiteral("Category"), categoryField, kLeft + 2 * kColumnWidth, 0, kColumnWidth,
                        kRowHeight)
            .wordWrap = false;

    report::Section& foot = l->addSection(SectionKind::PageFooter, QStringLiteral("PageFooter"), 400);
    foot.addLabel(QStringLiteral("LbPage"), QStringLiteral("Page %p of %P"), kLeft, 60, 3 * kColumnWidth,
                  kRowHeight)
        .alignment = Qt::AlignRight;
    return l;
}

} // namespace

std::unique_ptr<report::Layout> RptMaster() {
    return vehicleList(QStringLiteral("RptMaster"), {});
}

std::unique_ptr<report::Layout> RptMaster1() {
    return vehicleList(QStringLiteral("RptMaster1"), QStringLiteral("Category"));
}

std::unique_ptr<report::Layout> RptDelMaster1() {
    return vehicleList(QStringLiteral("RptDelMaster1"), QStringLiteral("DelCat"));
}

std::unique_ptr<report::Layout> CategoryListFor(const QString& stateCode) {
    return UsesDelCat(stateCode) ? RptDelMaster1() : RptMaster1();
}

void BindMasterList(report::Layout& layout, data::DataEnvironment& env) {
    data::Command& cmd = env.command(QStringLiteral("MasterList"));
    cmd.close();
    layout.bind(cmd);
}

} // namespace fx::masters
