// Turning the old database's stored values into this program's: column types, Jet dates as ISO text,
// photos without their OLE wrapper.
#pragma once

#include "platform/jet/JetReader.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace fx::legacy {

// The SQL type a copied column is created with (empty: no type, values kept as they come).
QString sqlTypeOf(jet::Type t);

// A Jet date/time (days since 30 December 1899, the fraction the time of day) as the new schema stores it:
// "YYYY-MM-DD" for a whole day, "HH:MM:SS" for a time alone (day 0), "YYYY-MM-DD HH:MM:SS" for both.
// nullopt for a number that is no date (not finite, or outside the years 100 to 9999).
std::optional<QString> jetDateText(double days);

// The JPEG bytes of a stored photo: as stored when they are a JPEG, else the picture inside an OLE
// object's wrapper. `isJpeg` false: no JPEG was found and the bytes are returned as stored.
QByteArray photoBytes(const QByteArray& stored, bool* isJpeg);

// One value converted for its new column. `problem` says what could not be converted and what was kept.
struct Converted {
    QVariant value;
    QString problem;
};
Converted convert(const jet::Column& column, const jet::Cell& cell);
// The same, taking the value out of `cell` where it needs no conversion.
Converted convert(const jet::Column& column, jet::Cell&& cell);

} // namespace fx::legacy
