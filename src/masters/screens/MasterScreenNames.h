// Names under which the masters and settings screens are registered with the main frame, and the names of
// the screens they open.
#pragma once

namespace fx::masters::screens {

inline constexpr auto kMasterMenu = "FrmMasterOption";
inline constexpr auto kMaster = "FrmMaster";     // in the mode set in the context
inline constexpr auto kService1 = "FrmService1"; // make/model chooser of the service console
inline constexpr auto kVehicleList = "FrmVehicleList";
inline constexpr auto kVehicleListReport = "RptMaster"; // the make/model list in the report window
inline constexpr auto kVehicleType = "FrmVehicleType";
inline constexpr auto kNewState = "FrmNewState";
inline constexpr auto kClient = "Client";
inline constexpr auto kTesterName = "Frmtestername";
inline constexpr auto kPasswordSetting = "FrmPasssetting";
inline constexpr auto kSettingMenu = "FrmSetting";
inline constexpr auto kCameraChoice = "FrmSelectCam";
inline constexpr auto kSerialNo = "FrmSerialNo";
inline constexpr auto kLastSerialNo = "FrmLastSno";
inline constexpr auto kPrintFormat = "PrintFormat";             // certificate format choice
inline constexpr auto kPrinterSetting = "Printersetting";       // pass certificate positions
inline constexpr auto kRejPrinterSetting = "RejPrintersetting"; // rejection certificate positions

} // namespace fx::masters::screens
