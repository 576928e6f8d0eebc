// The Gujarat period summary: tests by vehicle class with the lists of certificate numbers, kept in the
// one row of GJ_SUM that the layout RptGJ_Sum prints.
#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace fx::reports {

// The classes by the first character of the vehicle type: "2", "3", "4", "6", "1" (10-wheeler), other.
inline constexpr int kGujaratClasses = 6;
inline constexpr std::array<const char*, kGujaratClasses> kGujaratClassSuffix = {"2W", "3W",  "4W",
                                                                                 "6W", "10W", "trailor"};
int gujaratClassOf(const QString& vehicleType);

struct GujaratSummary {
    std::array<int, kGujaratClasses> total{}, rejected{}, passed{}, cancelled{};
    int totalChecked = 0, totalRejected = 0, totalPassed = 0, totalCancelled = 0;
    // Serial numbers joined by ","; the issued range "first   TO   last"; an empty one is a single space.
    QString issuedList, passList, rejList, canList;
};

// Counts the tests of the period (both days inclusive); nullopt-like: `found` false when there is none.
GujaratSummary countGujarat(db::Connection& main, const QDate& from, const QDate& to, bool* found);

// The same count a slice of tests at a time, for a screen that shows its progress and can stop between
// two slices (the statement stays open in between).
class GujaratCount {
public:
    GujaratCount(db::Connection& main, const QDate& from, const QDate& to);
    // Counts up to `tests` more; true when the period is counted.
    bool step(int tests);
    bool found() const { return m_any; }
    GujaratSummary summary() const; // once counted

private:
    db::Statement m_st;
    bool m_done = false, m_any = false;
    GujaratSummary m_s;
    QStringList m_passed, m_rejected, m_cancelled;
};

// Writes the summary into GJ_SUM (its first row, or a new one) in one transaction.
void writeGujaratSum(db::Connection& main, const GujaratSummary& s);

// GJ_SUMMARY: counts the period and writes GJ_SUM (its first row, or a new one) in one transaction.
// False, and nothing written, when the period holds no test ("No data found").
bool GJ_SUMMARY(db::Connection& main, const QDate& from, const QDate& to, GujaratSummary* out = nullptr);

} // namespace fx::reports
