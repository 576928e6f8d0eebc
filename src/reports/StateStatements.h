// The state statements of one day or month: the Delhi-format summary (delhisummary), the Kerala list
// (tempreading) and the Madurai statement (repmad), each work table filled in one transaction.
#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QString>

#include <array>

namespace fx::reports {

// The five vehicle types the Delhi summary counts by name; every other type is "Others".
inline constexpr int kDelhiTypes = 5;
inline constexpr std::array<const char*, kDelhiTypes> kDelhiTypeNames = {"BUS", "TRUCK", "TEMPO", "CAR",
                                                                         "DELIVARYVAN"};

struct DelhiCounts {
    // By type, then Others at index 5: tests; passed and not cancelled; failed or aborted (monthly) or
    // any result but "PASS" for Others on a daily summary.
    std::array<int, kDelhiTypes + 1> total{}, passed{}, failed{};
    int tot = 0, totrej = 0, totpass = 0;
    int cancelled = 0;  // C: tests with cancel "1"
    QString passList;   // "first  to  last" of the passed, not cancelled tests; "-" when none
    QString cancelList; // the cancelled serial numbers joined by ","; "-" when none
};

// Counts the period (both days inclusive) and rewrites delhisummary with its one row, in one transaction.
// `monthly` decides what Others' failed column counts. A database error leaves the table as it was.
DelhiCounts writeDelhiSummary(db::Connection& main, const QDate& from, const QDate& to, bool monthly);
DelhiCounts countDelhi(db::Connection& main, const QDate& from, const QDate& to, bool monthly);

// The Kerala list: tempreading emptied and filled with the period's tests ordered by serial number (the
// first 43 columns of reading as they are, Sno 1, 2, 3, ...) in one transaction. Returns the rows.
int fillTempreading(db::Connection& main, const QDate& from, const QDate& to);

struct MaduraiTotals {
    int passed = 0, rejected = 0;
    QString passFirst, passLast, rejFirst, rejLast; // "----" when none
};

// The Madurai statement of month `month` of `year`: repmad rewritten with its 31 day rows in one
// transaction (days past the month's end stay zero).
MaduraiTotals fillRepmad(db::Connection& main, int year, int month);
// The class columns of a vehicle type by its first character: 0 "2", 1 "3", 2 "4", 3 "B" (bus), 4 other.
int maduraiClassOf(const QString& vehicleType);

} // namespace fx::reports
