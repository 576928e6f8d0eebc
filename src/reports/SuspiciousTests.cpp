/*
 * Lays out and fills a landscape list of flagged tests. RptSuspicious builds the page and
 * fillSuspicious then sets the captions and hands over the rows, which come from the caller and
 * not from a data command. Both take their columns from suspiciousColumns, so headings, cells and
 * row fields stay in step.
 */
#include "reports/SuspiciousTests.h"

#include "platform/report/LayoutBuilder.h"
#include "store/StationProfile.h"

namespace fx::reports {

namespace {

using report::Section;
using report::SectionKind;

// One format for the period line and for the dates in the rows.
const QString kFlagDay = QStringLiteral("dd/MM/yyyy");

constexpr int kFlagLeft = 500;

// The lefts are given as 0 because placeSideBySide works them out from the widths, starting at
// kFlagLeft. The order matters: fillSuspicious lists its values in the same order as these fields.
std::vector<report::Column> suspiciousColumns() {
    std::vector<report::Column> c = {
        {"Test date", "TxtTestdate", "Testdate", 0, 1300, "", Qt::AlignHCenter},
        {"Serial No.", "TxtSerialno", "Serialno", 0, 2000},
        {"Vehicle No.", "TxtVehicleNo", "VehicleNo", 0, 2200},
        {"Reasons to look", "TxtReasons", "Reasons", 0, 10500},
    };
    report::placeSideBySide(c, kFlagLeft);
    return c;
}

} // namespace

QString suspiciousNote() {
    return QStringLiteral(
        "A flag is a reason to look at a test, not proof that it was staged: each one needs "
        "the photo, the vehicle and the people behind the test to be looked at.");
}

std::unique_ptr<report::Layout> RptSuspicious() {
    // The command name is empty, since setData supplies the rows later.
    auto l = report::newLayout(QStringLiteral("RptSuspicious"), QString(), 9);
    l->orientation = report::Orientation::Landscape;
    l->topMargin = 400;
    l->bottomMargin = 400;
    const int width = report::columnsWidth(suspiciousColumns());

    Section& h = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 2300);
    // The height follows the type size, 30 for each point: a 12 point line is 360 high, so the one
    // at 0 ends before the next at 420.
    const auto line = [&](const char* name, int top, int pt, bool bold) {
        h.addLabel(QLatin1String(name), QString(), kFlagLeft, top, width, pt * 30).sized(pt, bold).centred();
    };
    line("LbCname", 0, 12, true);
    line("LbTitle", 420, 12, true);
    line("LbPeriod", 820, 10, false);
    line("LbNote", 1180, 10, true);
    report::ColumnStyle table;
    table.headTop = 1700;
    table.headHeight = 300;
    table.headInset = table.cellInset = 40;
    table.headTrim = table.cellTrim = 80;
    table.headPoints = 9;
    table.headByField = true;
    table.headAlign = Qt::AlignVCenter;
    table.cellTop = 30;
    table.cellHeight = 240;
    // A test with several reasons has one line for each, which a cell of fixed height would cut
    // off.
    table.cellsGrow = true;
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Detail"), 300);
    report::addColumns(&h, d, suspiciousColumns(), table);
    h.addLine(QStringLiteral("LineHead"), kFlagLeft, 2050, width, 0);

    report::addPageFooter(*l, QStringLiteral("Page %p of %P"), kFlagLeft, 60, width, 270);
    return l;
}

// With no tests the layout still gets an empty set of rows, and the period line says that nothing
// was flagged. With three it ends in ": 3 flagged test(s)".
void fillSuspicious(report::Layout& layout, const QVector<flags::FlaggedTest>& tests,
                    const StationProfile& profile, const QDate& from, const QDate& to) {
    layout.setCaption(QStringLiteral("LbCname"), profile.StationName);
    layout.setCaption(QStringLiteral("LbTitle"), QStringLiteral("SUSPICIOUS TESTS"));
    QString period = QStringLiteral("From %1 to %2").arg(from.toString(kFlagDay), to.toString(kFlagDay));
    period += tests.isEmpty() ? QStringLiteral(": no test was flagged")
                              : QStringLiteral(": %1 flagged test(s)").arg(tests.size());
    layout.setCaption(QStringLiteral("LbPeriod"), period);
    layout.setCaption(QStringLiteral("LbNote"), suspiciousNote());
    QStringList names;
    for (const report::Column& c : suspiciousColumns())
        names << QLatin1String(c.field);
    QVector<db::Row> out;
    for (const flags::FlaggedTest& t : tests) {
        QStringList reasons;
        for (const flags::Flag& f : t.flags)
            reasons << flags::kindTitle(f.kind) + QStringLiteral(": ") + f.reason;
        // The values must stand in the order of suspiciousColumns. The date goes in as finished
        // text, so the column needs no format.
        out.push_back(report::makeRow(names, {t.testDate.toString(kFlagDay), t.serialNo, t.vehicleNo,
                                              reasons.join(QLatin1Char('\n'))}));
    }
    layout.setData(report::ReportData::flat(out));
}

} // namespace fx::reports
