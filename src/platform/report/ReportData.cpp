/*
 * Counts the detail rows of report data, where a childless parent adds none, and builds rows from
 * names and values.
 */
#include "platform/report/ReportData.h"

namespace fx::report {

int ReportData::recordCount() const {
    if (!shaped) return int(rows.size());
    int n = 0;
    for (const auto& g : groups)
        n += int(g.children.size());
    return n;
}

db::Row makeRow(const QStringList& names, const QVector<QVariant>& values) {
    return db::Row(std::make_shared<const QStringList>(names), values);
}

} // namespace fx::report
