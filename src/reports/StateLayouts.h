// The state statements' layouts and the code that fills them: the Delhi daily report, the Delhi-format
// daily and monthly summaries, the Karnataka report, the Kerala list and the Madurai statement.
#pragma once

#include "platform/report/ReportLayout.h"
#include "reports/StateStatements.h"

#include <QDateTime>

#include <memory>

namespace fx {
struct StationProfile;
}

namespace fx::data {
class DataEnvironment;
}

namespace fx::reports {

std::unique_ptr<report::Layout> RptDelhi();
std::unique_ptr<report::Layout> RptKA_report();
std::unique_ptr<report::Layout> RptDelDailysum();
std::unique_ptr<report::Layout> RptDelmonthlysum();
std::unique_ptr<report::Layout> RptKerala();
std::unique_ptr<report::Layout> RptMadurai();

// The lists KA_Summary is set to: each a fixed statement over a period with bound dates.
enum class StateList {
    DelhiDay,         // one day by test time
    KarnatakaDay,     // one day in table order
    KarnatakaRejects, // one day, results other than "PASS"
    KarnatakaMonth,   // a month by serial number
};
// Sets KA_Summary's statement and period; true when it selects a test (else "No Data").
bool selectStateList(data::DataEnvironment& env, StateList list, const QDate& from, const QDate& to);

void FillDelhi(report::Layout& l, data::DataEnvironment& env, const QDate& day, const StationProfile& s,
               const QDate& today);
void FillKAReport(report::Layout& l, data::DataEnvironment& env, const QDate& picked, bool monthMode,
                  bool rejected, const StationProfile& s, const QDateTime& now);
// `cancelled`: C, the number of cancelled tests the summary counted.
void FillDelhiSummary(report::Layout& l, data::DataEnvironment& env, bool daily, const QDate& picked,
                      int cancelled, const StationProfile& s);
void FillKerala(report::Layout& l, data::DataEnvironment& env, const QDate& picked, const StationProfile& s);
void FillMadurai(report::Layout& l, data::DataEnvironment& env, const QDate& picked, const MaduraiTotals& t,
                 const StationProfile& s, const QDate& today);

} // namespace fx::reports
