// The calibration certificate: the meter's set and measured values, its serial number, the centre's
// registration and the next due date, printed once from the one-row station table.
#pragma once

#include "platform/report/ReportLayout.h"
#include "service/Calibration.h"

#include <QDate>

#include <memory>

namespace fx {
struct StationProfile;
}

namespace fx::service {

std::unique_ptr<report::Layout> RptCalib();

// Fills the values the layout prints: the four values as the console shows them, the meter's serial
// number, the centre code, the due date stored with the calibration and today's date.
void FillCalib(report::Layout& layout, const CalibrationValues& values, const StationProfile& profile,
               const QDate& today, const QDate& due);

} // namespace fx::service
