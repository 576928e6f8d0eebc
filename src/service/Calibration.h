// The calibration check's reply from the meter ("#CR" with the set and measured values) and the meter's
// identification reply.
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

// The meter's model from its identification reply ("#MN" + name + terminator) within `text`; empty when
// there is none.
QString MeterModelIn(const QByteArray& text);

} // namespace fx::service
