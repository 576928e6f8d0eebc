/*
 * Lays out the calibration history as a landscape table and turns calibration records into its
 * rows. columns() is the common source: RptCalibHistory() takes headings, widths and cell names
 * from it, and FillCalibHistory() takes the field names under which the row values are stored. The
 * headings in the page header are empty labels until FillCalibHistory() sets them.
 */
#include "service/RptCalibHistory.h"

#include "platform/report/LayoutBuilder.h"
#include "store/StationProfile.h"

namespace fx::service {

namespace {

using report::Section;
using report::SectionKind;

const QString kDay = QStringLiteral("dd/MM/yyyy");

constexpr int kLeft = 500;
constexpr int kRowHeight = 300;

// The table's columns side by side from the left margin. Widths in twips; the page's printable width is a
// little over 16 000.
std::vector<report::Column> columns() {
    // The widths add up to 15800, which from the left margin of 500 ends at 16300; a wider column
    // has to take its space from another. The order here is also the order of the values in
    // FillCalibHistory().
    std::vector<report::Column> c = {
        {"Date", "TxtCalibdate", "Calibdate", 0, 1300, "", Qt::AlignHCenter},
        {"Set opacity (%)", "TxtSetOpacity", "SetOpacity", 0, 1500, "", Qt::AlignHCenter},
        {"Set K (1/m)", "TxtSetK", "SetK", 0, 1300, "", Qt::AlignHCenter},
        {"Measured opacity (%)", "TxtMeasuredOpacity", "MeasuredOpacity", 0, 1500, "", Qt::AlignHCenter},
        {"Measured K (1/m)", "TxtMeasuredK", "MeasuredK", 0, 1300, "", Qt::AlignHCenter},
        {"Meter model", "TxtMeterModel", "MeterModel", 0, 2100},
        {"Meter serial No.", "TxtMeterSerial", "MeterSerial", 0, 2600},
        {"Service engineer", "TxtEngineer", "Engineer", 0, 2900},
        {"Next due", "TxtDuedate", "Duedate", 0, 1300, "", Qt::AlignHCenter},
    };
    report::placeSideBySide(c, kLeft);
    return c;
}

} // namespace

std::unique_ptr<report::Layout> RptCalibHistory() {
    auto l = report::newLayout(QStringLiteral("RptCalibHistory"), QString(), 9);
    l->orientation = report::Orientation::Landscape;
    l->topMargin = 400;
    l->bottomMargin = 400;
    const int width = report::columnsWidth(columns());

    Section& h = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 1900);
    // Adds an empty centred heading over the full table width, to be captioned later by its name.
    const auto line = [&](const char* name, int top, int pt, bool bold) {
        h.addLabel(QLatin1String(name), QString(), kLeft, top, width, pt * 30).sized(pt, bold).centred();
    };
    line("LbCname", 0, 12, true);
    line("LbTitle", 420, 12, true);
    line("LbPeriod", 820, 10, false);
    // Headings over two lines where they are long: the box is two lines high.
    report::ColumnStyle table(1250, 520);
    table.headInset = table.cellInset = 40;
    table.headTrim = table.cellTrim = 80;
    table.headPoints = 9;
    table.headByField = true;
    table.headAlign = Qt::AlignVCenter;
    // 30 + 240 = 270 keeps a cell inside the row height of 300.
    table.cellTop = 30;
    table.cellHeight = 240;
    table.oneLine = true;
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Detail"), kRowHeight);
    report::addColumns(&h, d, columns(), table);
    h.addLine(QStringLiteral("LineHead"), kLeft, 1820, width, 0);

    report::addPageFooter(*l, QStringLiteral("Page %p of %P"), kLeft, 60, width, 270);
    return l;
}

// Sets the three headings and hands the layout its rows. With no records the table stays empty and
// the period line carries the note, so the sheet can't be taken for a failed print.
void FillCalibHistory(report::Layout& layout, const QVector<CalibrationRecord>& rows,
                      const StationProfile& profile, const QDate& from, const QDate& to) {
    layout.setCaption(QStringLiteral("LbCname"), profile.StationName);
    layout.setCaption(QStringLiteral("LbTitle"), QStringLiteral("CALIBRATION HISTORY OF THE SMOKE METER"));
    QString period = QStringLiteral("From %1 to %2").arg(from.toString(kDay), to.toString(kDay));
    if (rows.isEmpty()) period += QStringLiteral(": no calibration recorded");
    layout.setCaption(QStringLiteral("LbPeriod"), period);
    QStringList names;
    // Field names come from the column table, so cells and data can't differ in spelling.
    for (const report::Column& c : columns())
        names << QLatin1String(c.field);
    QVector<db::Row> out;
    // makeRow() gets the values in the order of the names; a column added, dropped or moved in
    // columns() needs the same change here.
    for (const CalibrationRecord& r : rows)
        out.push_back(report::makeRow(names, {r.date.toString(kDay), r.setOpacity, r.setK, r.measuredOpacity,
                                              r.measuredK, r.meterModel, r.meterSerial, r.engineer,
                                              r.due.toString(kDay)}));
    layout.setData(report::ReportData::flat(out));
}

} // namespace fx::service
