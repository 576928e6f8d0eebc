// Small pieces the summary layouts share: binding a command, fonts, the station lines, C-locale date texts
// and amounts.
#pragma once

#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportLayout.h"
#include "reports/DataEnvironment.h"
#include "store/StationProfile.h"

#include <QDate>
#include <QLocale>

#include <memory>

namespace fx::reports::parts {

// The layout bound to the named command, its recordset closed so that it is read afresh with the parameters
// the caller sets next.
inline Command& boundTo(report::Layout& l, DataEnvironment& env, const char* name) {
    Command& cmd = env.command(QLatin1String(name));
    cmd.close();
    l.bind(cmd);
    return cmd;
}

// A new statement layout bound (by name) to `command`: on A4, the paper every statement was made for,
// whatever the printer's default; the report font at `pt`; `margin` twips above and below the body.
inline std::unique_ptr<report::Layout> statementLayout(const char* name, const char* command, int pt,
                                                       int margin) {
    auto l = std::make_unique<report::Layout>(QLatin1String(name));
    l->paper = QPageSize(QPageSize::A4);
    l->dataMember = QLatin1String(command);
    l->defaultFont = QFont(QString::fromLatin1(report::kReportFontFamily), pt);
    l->topMargin = margin;
    l->bottomMargin = margin;
    return l;
}

inline QFont sized(QFont f, int pt, bool bold = false) {
    f.setPointSize(pt);
    f.setBold(bold);
    return f;
}

inline QString dateText(const QDate& d, const char* pattern) {
    return QLocale::c().toString(d, QLatin1String(pattern));
}

// Money prints in rupees with two decimals on every statement, bound fields and sums alike ("1500.00",
// "299.70"): a sum of fees in floating point would otherwise print as "299.70000000000005" or "1e+05".
inline constexpr const char* kMoneyFormat = "0.00";
inline QString amount(double v) {
    return report::formatValue(v, QLatin1String(kMoneyFormat));
}

// Labels of `names` one under the other, centred across `width` from `left`; the first larger and bold.
inline void centredLines(report::Section& s, std::initializer_list<const char*> names, int left, int top,
                         int width, const QFont& base) {
    int i = 0;
    for (const char* n : names) {
        // 320 twips apart: lines in Indian scripts reach higher and lower than Latin ones.
        report::Control& c = s.addLabel(QLatin1String(n), QString(), left, top + i * 320, width, 280);
        c.alignment = Qt::AlignHCenter;
        c.font = sized(base, i == 0 ? 12 : 10, i == 0);
        ++i;
    }
}

// LbCname, LbAddress1, LbAddress2, LbState from the station.
inline void setStation(report::Layout& l, const StationProfile& s) {
    l.setCaption(QStringLiteral("LbCname"), s.StationName);
    l.setCaption(QStringLiteral("LbAddress1"), s.AddressLine1);
    l.setCaption(QStringLiteral("LbAddress2"), s.AddressLine2);
    l.setCaption(QStringLiteral("LbState"), s.StateName);
}

inline report::Control& bold(report::Control& c) {
    c.font.setBold(true);
    return c;
}

} // namespace fx::reports::parts
