// The meter's calibration record: the rows the service console writes, the due date of the newest and what
// the main screen says about it.
#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace fx {

struct CalibrationRecord {
    qint64 id = 0; // the row's id, given when it is written
    QDate date;
    QString setOpacity, setK, measuredOpacity, measuredK; // as the console shows them
    QString meterModel, meterSerial;
    QString engineer; // empty for the console's own check
    QDate due;
};

// Writes the row, signed under `sealKey` (empty: unsigned) in the same transaction, and returns its id.
// Throws db::DbError.
qint64 AddCalibration(db::Connection& main, const CalibrationRecord& r, const QString& sealKey = {});
// Names the engineer who made the calibration of row `id` and signs the row again. Throws db::DbError.
void SetCalibrationEngineer(db::Connection& main, qint64 id, const QString& engineer,
                            const QString& sealKey = {});
// The due date of the calibration written last; nothing when the station has none (or no table yet).
std::optional<QDate> LatestCalibrationDue(db::Connection& main);
// The id of the calibration written last (the one in force for a test stored now); nothing when the station
// has none (or no table yet).
std::optional<qint64> LatestCalibrationId(db::Connection& main);
// The row of `id`; nothing when there is no such row.
std::optional<CalibrationRecord> CalibrationById(db::Connection& main, qint64 id);
// Every row calibrated from `from` to `to` (both included), oldest first, in the order written within a day.
QVector<CalibrationRecord> CalibrationHistory(db::Connection& main, const QDate& from, const QDate& to);

// What the main screen says about the due date on `today`.
struct CalibrationStatus {
    enum Kind { Quiet, DueSoon, Overdue } kind = Quiet;
    QDate due;
    QString text() const; // "Calibration due on dd/MM/yyyy", "CALIBRATION OVERDUE" or empty
};
// Due soon from `warnDays` before the due date up to the due date itself; overdue from the day after.
CalibrationStatus CalibrationStatusOn(const std::optional<QDate>& due, const QDate& today, int warnDays);

} // namespace fx
