// The calibration history: every calibration of the meter recorded in a date range, one row each.
#pragma once

#include "platform/report/ReportLayout.h"
#include "store/CalibrationLog.h"

#include <QDate>

#include <memory>

namespace fx {
struct StationProfile;
}

namespace fx::service {

// A4 landscape: the station, the period, then date, the four values, the meter, the engineer and the due
// date.
std::unique_ptr<report::Layout> RptCalibHistory();

// Gives the layout its rows and fills the station and the period; a period without calibrations says so.
void FillCalibHistory(report::Layout& layout, const QVector<CalibrationRecord>& rows,
                      const StationProfile& profile, const QDate& from, const QDate& to);

} // namespace fx::service
