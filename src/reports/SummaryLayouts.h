// The summaries of the period screen: the date-wise summary, the West Bengal daily register and the
// Gujarat summary, each a layout and the code that binds and fills it.
#pragma once

#include "platform/report/ReportLayout.h"
#include "reports/ReportPeriod.h"

#include <QDateTime>

#include <memory>

namespace fx {
struct StationProfile;
}

namespace fx::data {
class Command;
class DataEnvironment;
} // namespace fx::data

namespace fx::reports {

std::unique_ptr<report::Layout> RptDailySummary();
std::unique_ptr<report::Layout> RptWBDailySummary();
std::unique_ptr<report::Layout> RptGJ_Sum();

// Binds the layout to its command with the period set (the recordset reopens with these values) and sets
// the captions the filling code owns. `now` is the report's date and time.
void FillDailySummary(report::Layout& l, data::DataEnvironment& env, const ReportPeriod& p,
                      const StationProfile& s, const QDateTime& now);
void FillWBDailySummary(report::Layout& l, data::DataEnvironment& env, const ReportPeriod& p,
                        const StationProfile& s, const QDateTime& now);
// The same in two halves, so that a screen can read the register between them a slice at a time: the
// binding (the command, closed, with the period set), then the captions with the register's row count.
data::Command& BindWBDailySummary(report::Layout& l, data::DataEnvironment& env, const ReportPeriod& p);
void CaptionWBDailySummary(report::Layout& l, const ReportPeriod& p, const StationProfile& s,
                           const QDateTime& now, int total);
// After GJ_SUMMARY wrote GJ_SUM: `cancelled` is the number of cancelled tests it counted.
void FillGJSum(report::Layout& l, data::DataEnvironment& env, const ReportPeriod& p, const StationProfile& s,
               int cancelled);

} // namespace fx::reports
