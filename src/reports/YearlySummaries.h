// The yearly statement, the fee summaries and their months: counts and sums straight from the tests, and
// the date-wise fee summary's work table.
#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QString>

#include <array>

namespace fx::reports {

// A calendar year runs January to December; a financial year Y April of Y to March of Y+1.
struct ReportYear {
    int year = 0;
    bool financial = false;
    QDate first() const;
    QDate last() const;
};

// 1..12: the month number, or in a financial year April 1 ... March 12.
int monthIndex(const QDate& d, bool financial);

struct YearCounts {
    std::array<int, 12> tested{}, passed{}, failed{}, aborted{}; // by month index - 1
    int totalTested = 0, totalPassed = 0, totalFailed = 0, totalAborted = 0;
};

// Per month the tests, passed ("PASS"), failed ("FAIL") and aborted (any other result).
YearCounts yearlyCounts(db::Connection& main, const ReportYear& y);

struct YearFees {
    std::array<double, 12> month{}; // by month index - 1
    double total = 0;
};
YearFees yearlyFees(db::Connection& main, const ReportYear& y);

// "ALL" lists every vehicle type in the date-wise fee summary.
inline constexpr const char* kAllTypes = "ALL";

// FEE_REPORT: rebuilds feesummary with one row per test date of the range (both days inclusive), for one
// vehicle type unless `type` is "ALL": `dte` the date, `type` the number of tests (as text), `Fee` their
// sum. One transaction: the number of rows written; 0 (the table as it was) when the range has no test;
// a database error rolls back, leaves the table as it was and is thrown.
int FEE_REPORT(db::Connection& main, const QDate& from, const QDate& to, const QString& type);

} // namespace fx::reports
