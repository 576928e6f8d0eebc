// Names of the period screens the report menus open (registered with the main frame).
#pragma once

namespace fx::reports::screens {

inline constexpr auto kDaily = "FrmDaily";           // date-wise and monthly summaries
inline constexpr auto kDailyRep = "Frmdailyrep";     // state statements for one day or month
inline constexpr auto kYearly = "FrmYearly";         // yearly and financial-year summaries
inline constexpr auto kFeeReport = "FrmFeeReport";   // fee summary
inline constexpr auto kResultwise = "FrmResultwise"; // summary by result

} // namespace fx::reports::screens
