// Small pieces the summary layouts share: binding a command, fonts, the station lines, C-locale date texts
// and amounts.
#pragma once

#include "platform/report/ReportLayout.h"
#include "reports/DataEnvironment.h"
#include "store/StationProfile.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace fx::reports::parts {

// The layout bound to the named command, its recordset closed so that it is read afresh with the parameters
// the caller sets next.
inline Command& boundTo(report::Layout& l, DataEnvironment& env, const char* name) {
    Command& cmd = env.command(QLatin1String(name));
    cmd.close();
    l.bind(cmd);
    return cmd;
}

inline QFont sized(QFont f, int pt, bool bold = false) {
    f.setPointSize(pt);
    f.setBold(bold);
    return f;
}

inline QString dateText(const QDate& d, const char* pattern) {
    return QLocale::c().toString(d, QLatin1String(pattern));
}

// An amount as the statements print it: whole rupees without decimals, otherwise two.
inline QString amount(double v) {
    return std::fabs(v - std::round(v)) < 1e-9 ? QString::number(qint64(std::round(v)))
                                               : QString::number(v, 'f', 2);
}

// Labels of `names` one under the other, centred across `width` from `left`; the first larger and bold.
inline void centredLines(report::Section& s, std::initializer_list<const char*> names, int left, int top,
                         int width, const QFont& base) {
    int i = 0;
    for (const char* n : names) {
        report::Control& c = s.addLabel(QLatin1String(n), QString(), left, top + i * 300, width, 280);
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
