// The period of a summary and the record lists' check queries.
#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QString>

namespace fx::reports {

// The picker formats the report menus hand to the period screens: days or whole months.
inline constexpr const char* kDayFormat = "dd/MM/yyyy";
inline constexpr const char* kMonthFormat = "MMM/yyyy";

struct ReportPeriod {
    QDate from, to; // both days inclusive
    bool monthMode = false;
};

// Day mode: the two days as picked. Month mode: the first day of From's month to the last day of To's.
ReportPeriod periodOf(const QDate& from, const QDate& to, bool monthMode);

// The record lists a menu opens the certificate viewer on.
enum class RecordList {
    DateRange,      // every test of the period
    Rejected,       // FAIL or ABORTED (the general menu)
    DelhiRejected,  // FAIL only (the Delhi and Karnataka menus)
    DelhiCancelled, // cancelled certificates
};

// Whether the list has a test in the period (the menus' check before opening the viewer).
bool listHasRows(db::Connection& main, RecordList list, const QDate& from, const QDate& to);

} // namespace fx::reports
