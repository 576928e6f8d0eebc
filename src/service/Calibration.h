// The calibration check's reply from the meter ("#CR" with the set and measured values) and the due date of
// the next calibration.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace fx::service {

// The four values as the console shows them: tenths, in the format "00.0".
struct CalibrationValues {
    QString setOpacity, setK, measuredOpacity, measuredK;
};

// A reply that starts with "#CR": the first three characters and the last one are dropped, then four fields
// of three digits follow. Nothing when a field is missing or not a number (the screen keeps what it shows).
std::optional<CalibrationValues> ParseCalibrationReply(const QByteArray& text);

// Today plus four months, same day; a day the month does not have runs on into the next month (31 October
// gives 3 March of a non-leap year), as the printed certificates always did.
QDate NextCalibrationDue(const QDate& today);

} // namespace fx::service
