// The yearly statement with its chart, the fee summaries and the result-wise summary: layouts and the
// code that fills them.
#pragma once

#include "platform/report/ReportLayout.h"
#include "reports/YearlySummaries.h"

#include <memory>

namespace fx {
struct StationProfile;
}

namespace fx::data {
class DataEnvironment;
}

namespace fx::reports {

std::unique_ptr<report::Layout> RptYear();
std::unique_ptr<report::Layout> RptFeeSummary();
std::unique_ptr<report::Layout> RptFeeYrSummary();
std::unique_ptr<report::Layout> RptResultdteSummary();

// The passed, failed and aborted tests per month, stacked: the yearly statement's chart.
report::BarChart monthChart(const YearCounts& counts, bool financial);

void FillYear(report::Layout& l, data::DataEnvironment& env, const ReportYear& y, const YearCounts& counts,
              const StationProfile& s, const QDate& today);
// After FEE_REPORT: the type as chosen ("ALL" keeps the heading).
void FillFeeSummary(report::Layout& l, data::DataEnvironment& env, const QDate& from, const QDate& to,
                    const QString& type, const StationProfile& s, const QDate& today);
void FillFeeYrSummary(report::Layout& l, data::DataEnvironment& env, const ReportYear& y,
                      const YearFees& fees, const StationProfile& s, const QDate& today);
// `result`: "PASS", "FAIL" or "ABORTED".
void FillResultSummary(report::Layout& l, data::DataEnvironment& env, const QDate& from, const QDate& to,
                       const QString& result, const StationProfile& s, const QDate& today);

// Proper case: the first letter of each word capital, the rest small ("DELIVARY VAN" → "Delivary Van").
QString properCase(const QString& text);

} // namespace fx::reports
