/*
 * Turns two picked dates into an inclusive period and finds out whether a record list has at least
 * one test in it, without loading the list.
 */
#include "reports/ReportPeriod.h"

namespace fx::reports {

ReportPeriod periodOf(const QDate& from, const QDate& to, bool monthMode) {
    if (!monthMode) return {from, to, false};
    const QDate first(from.year(), from.month(), 1);
    // Picking 10 Jan and 5 Feb 2024 gives 1 Jan to 29 Feb, since daysInMonth knows leap years.
    const QDate last(to.year(), to.month(), to.daysInMonth());
    return {first, last, true};
}

bool listHasRows(db::Connection& main, RecordList list, const QDate& from, const QDate& to) {
    QString where;
    switch (list) {
    case RecordList::DateRange:
        break;
    case RecordList::Rejected:
        where = QStringLiteral(" AND Result%1 IN ('FAIL', 'ABORTED')").arg(db::kNoCase);
        break;
    case RecordList::DelhiRejected:
        where = QStringLiteral(" AND Result = 'FAIL'") + db::kNoCase;
        break;
    case RecordList::DelhiCancelled:
        where = QStringLiteral(" AND cancel = '1'");
        break;
    }
    // One match settles the answer, so LIMIT 1 ends the search there.
    const QString sql = QStringLiteral("SELECT 1 FROM reading WHERE Testdate BETWEEN ? AND ?") + where +
                        QStringLiteral(" LIMIT 1");
    return !main.query(sql, {from, to}).isEmpty();
}

} // namespace fx::reports
