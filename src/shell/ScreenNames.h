// Names under which other parts of the program register the screens the shell opens
// (MDIForm1::registerScreen).
#pragma once

namespace fx::screens {

// ENTER on the main screen after the trial values were cleared: the test run takes over from here.
inline constexpr auto kStartTest = "StartTest";
inline constexpr auto kViewer = "FrmReportshow"; // certificate viewer (mode and inputs in AppContext)
inline constexpr auto kServiceConsole = "FrmService";
inline constexpr auto kMasterMenu = "FrmMasterOption";
inline constexpr auto kReportMenu = "FrmReport";
inline constexpr auto kDelhiReportMenu = "FrmDelhiReport"; // DL and KA stations
inline constexpr auto kSettingMenu = "FrmSetting";
inline constexpr auto kPasswordSetting = "FrmPasssetting";
inline constexpr auto kPassPrintSetting = "Printersetting";   // pass certificate positions
inline constexpr auto kRejPrintSetting = "RejPrintersetting"; // rejection certificate positions
inline constexpr auto kPrintFormat = "PrintFormat";           // certificate format choice
inline constexpr auto kFitness = "FrmFitness";                // Bihar's fitness checklist after a test

} // namespace fx::screens
