// The names under which the screens are registered with the main frame (MDIForm1::registerScreen) and
// opened by other screens: the only place a screen's name is spelled.
#pragma once

#include <array>

namespace fx::screens {

// ENTER on the main screen after the trial values were cleared: the test run takes over from here.
inline constexpr auto kStartTest = "StartTest";
inline constexpr auto kViewer = "FrmReportshow"; // certificate viewer, told its list by a ViewerRequest
inline constexpr auto kFitness = "FrmFitness";   // Bihar's fitness checklist after a test

// The service console and what it opens.
inline constexpr auto kServiceConsole = "FrmService";
inline constexpr auto kSerialCheck = "FrmSerialCheck"; // the meter's communication check
inline constexpr auto kCleanup = "FrmCleanup";         // moving old tests to the archive
inline constexpr auto kViewArchive = "FrmViewD";       // the archive's tests

// Masters and settings.
inline constexpr auto kMasterMenu = "FrmMasterOption";
inline constexpr auto kMaster = "FrmMaster";     // in the mode set in the context
inline constexpr auto kService1 = "FrmService1"; // make/model chooser of the service console
inline constexpr auto kVehicleList = "FrmVehicleList";
inline constexpr auto kVehicleListReport = "RptMaster"; // the make/model list in the report window
inline constexpr auto kVehicleType = "FrmVehicleType";
inline constexpr auto kNewState = "FrmNewState";
inline constexpr auto kClient = "Client";
inline constexpr auto kTesterName = "Frmtestername";
inline constexpr auto kSettingMenu = "FrmSetting";
inline constexpr auto kPasswordSetting = "FrmPasssetting";
inline constexpr auto kCameraChoice = "FrmSelectCam";
inline constexpr auto kSerialNo = "FrmSerialNo";
inline constexpr auto kLastSerialNo = "FrmLastSno";
inline constexpr auto kPassPrintSetting = "Printersetting";   // pass certificate positions
inline constexpr auto kRejPrintSetting = "RejPrintersetting"; // rejection certificate positions
inline constexpr auto kPrintFormat = "PrintFormat";           // certificate format choice

// Reports.
inline constexpr auto kReportMenu = "FrmReport";
inline constexpr auto kDelhiReportMenu = "FrmDelhiReport"; // DL and KA stations
inline constexpr auto kDaily = "FrmDaily";       // date-wise and monthly summaries (a StatementRequest)
inline constexpr auto kDailyRep = "Frmdailyrep"; // state statements for one day or month (a StatementRequest)
inline constexpr auto kYearly = "FrmYearly";     // yearly and financial-year summaries
inline constexpr auto kFeeReport = "FrmFeeReport";   // fee summary
inline constexpr auto kResultwise = "FrmResultwise"; // summary by result

// Every name above: the program registers each of them at start-up.
inline constexpr std::array kAll = {
    kStartTest,    kViewer,          kFitness,      kServiceConsole,   kSerialCheck,     kCleanup,
    kViewArchive,  kMasterMenu,      kMaster,       kService1,         kVehicleList,     kVehicleListReport,
    kVehicleType,  kNewState,        kClient,       kTesterName,       kSettingMenu,     kPasswordSetting,
    kCameraChoice, kSerialNo,        kLastSerialNo, kPassPrintSetting, kRejPrintSetting, kPrintFormat,
    kReportMenu,   kDelhiReportMenu, kDaily,        kDailyRep,         kYearly,          kFeeReport,
    kResultwise,
};

} // namespace fx::screens
