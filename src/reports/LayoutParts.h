// Small pieces the summary layouts share: binding a command, the station lines, C-locale date texts and
// amounts.
#pragma once

#include "data/DataEnvironment.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/LayoutBuilder.h"
#include "platform/report/ReportLayout.h"
#include "store/StationProfile.h"

#include <QDate>
#include <QLocale>

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace fx::reports::parts {

// The layout bound to the named command, its recordset closed so that it is read afresh with the parameters
// the caller sets next.
inline data::Command& boundTo(report::Layout& l, data::DataEnvironment& env, const char* name) {
    data::Command& cmd = env.command(QLatin1String(name));
    cmd.close();
    l.bind(cmd);
    return cmd;
}

// Bound as boundTo, with the period's first and last day as the command's two parameters.
inline data::Command& boundToPeriod(report::Layout& l, data::DataEnvironment& env, const char* name,
                                    const QDate& from, const QDate& to) {
    data::Command& cmd = boundTo(l, env, name);
    cmd.setParameter(0, from);
    cmd.setParameter(1, to);
    return cmd;
}

// A new statement layout bound (by name) to `command`: on A4, the paper every statement was made for,
// whatever the printer's default; the report font at `pt`; `margin` twips above and below the body.
inline std::unique_ptr<report::Layout> statementLayout(const char* name, const char* command, int pt,
                                                       int margin) {
    auto l = report::newLayout(QLatin1String(name), QLatin1String(command), pt);
    l->paper = QPageSize(QPageSize::A4);
    l->topMargin = margin;
    l->bottomMargin = margin;
    return l;
}

// The portrait summaries' tables: bold headings as wide as their columns over cells a little narrower.
inline report::ColumnStyle portraitTable() {
    report::ColumnStyle st(560, 300);
    st.cellTrim = 50;
    return st;
}

// The columns of a daily register of diesel vehicles, numbered as the forms number them: 1 and 2 headed
// as the state's form heads them, 3 to 9 and the engine speeds of 10 alike on every form, and after them the
// state's own (the oil temperature, K, HSU, 11 result and 12 remarks).
inline std::vector<report::Column> registerColumns(const char* serialHead, const char* certificateHead,
                                                   std::initializer_list<report::Column> rest) {
    std::vector<report::Column> c = {
        {serialHead, "Txtsno", "Serialno", 500, 600},
        {certificateHead, "Serialno", "Serialno", 1100, 1700},
        {"3\nTime", "TestTime", "TestTime", 2800, 900},
        {"4\nRegistration No.", "VehicleNo", "VehicleNo", 3700, 1500},
        {"5\nMake", "make", "make", 5200, 1200},
        {"6\nModel", "model", "model", 6400, 1200},
        {"7\nCategory", "vehicletype", "vehicletype", 7600, 1100},
        {"8\nYear of Registration", "YrReg", "YrReg", 8700, 1200},
        {"9\nFuel", "LbFuel", "", 9900, 700},
        {"Min", "SpecIr", "SpecIr", 10600, 700},
        {"Max", "SpecMr", "SpecMr", 11300, 700},
    };
    c.insert(c.end(), rest);
    return c;
}

// The landscape lists' tables: headings at 7 points, bold; cells that grow with a long category, make or
// remark; "Diesel" in the fuel column, which has no field.
inline report::ColumnStyle listTable(int headTop, int headHeight) {
    report::ColumnStyle st(headTop, headHeight);
    st.headTrim = 40;
    st.headPoints = 7;
    st.cellsGrow = true;
    st.fixedText = QStringLiteral("Diesel");
    return st;
}

inline QString dateText(const QDate& d, const char* pattern) {
    return QLocale::c().toString(d, QLatin1String(pattern));
}

// LbDte, the report's date, and LbDte1, the period from and to, in the page header.
inline void setReportDates(report::Layout& l, const QDate& from, const QDate& to, const QDate& today) {
    l.setCaption(QStringLiteral("LbDte"), QStringLiteral("Report Date : ") + dateText(today, "dd/MM/yyyy"));
    l.setCaption(QStringLiteral("LbDte1"), QStringLiteral("From : ") + dateText(from, "dd/MM/yy") +
                                               QStringLiteral("      To : ") + dateText(to, "dd/MM/yy"));
}

// Money prints in rupees with two decimals on every statement, bound fields and sums alike ("1500.00",
// "299.70"): a sum of fees in floating point would otherwise print as "299.70000000000005" or "1e+05".
inline constexpr const char* kMoneyFormat = "0.00";
inline QString amount(double v) {
    return report::formatValue(v, QLatin1String(kMoneyFormat));
}

// The station lines made by stationLines: its name, two address lines and the state, in that order.
inline constexpr std::array<const char*, 4> kStationLines{"LbCname", "LbAddress1", "LbAddress2", "LbState"};

// The station's name, two address lines and state into the four labels `names`.
inline void setStation(report::Layout& l, const StationProfile& s,
                       const std::array<const char*, 4>& names = kStationLines) {
    const QString values[] = {s.StationName, s.AddressLine1, s.AddressLine2, s.StateName};
    for (int i = 0; i < 4; ++i)
        l.setCaption(QLatin1String(names[i]), values[i]);
}

// The four station lines, centred across `width` from `left`.
inline void stationLines(report::Section& h, int left, int top, int width,
                         const std::array<const char*, 4>& names = kStationLines) {
    report::addCentredLines(h, {names[0], names[1], names[2], names[3]}, left, top, width);
}

// A portrait summary's sections: the title (bold, centred) and the station lines in the report header; the
// report's date (LbDte), the period (LbDte1) and the ruled headings of `columns` in the page header; the
// columns' cells in the detail section `detail`.
struct PortraitSummary {
    report::Section& header;
    report::Section& pageHeader;
    report::Section& detail;
};
inline PortraitSummary portraitSummary(report::Layout& l, const char* titleName, const char* title,
                                       const char* detail, std::span<const report::Column> columns) {
    report::Section& h =
        l.addSection(report::SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 1900);
    report::addTitle(h, QLatin1String(titleName), QLatin1String(title), 600, 100, 10700, 380);
    stationLines(h, 600, 600, 10700);
    report::Section& ph = l.addSection(report::SectionKind::PageHeader, QStringLiteral("PageHeader"), 1000);
    ph.addLabel(QStringLiteral("LbDte"), QString(), 600, 60, 5000, 260);
    ph.addLabel(QStringLiteral("LbDte1"), QString(), 6000, 60, 5300, 260).aligned(Qt::AlignRight);
    ph.addLine(QStringLiteral("LineHeadTop"), 550, 450, 10800, 0);
    ph.addLine(QStringLiteral("LineHeadBottom"), 550, 950, 10800, 0);
    report::Section& d = l.addSection(report::SectionKind::Detail, QLatin1String(detail), 300);
    report::addColumns(&ph, d, columns, portraitTable());
    return {h, ph, d};
}

} // namespace fx::reports::parts
