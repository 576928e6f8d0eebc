// The certificate serial number: prefix and digit count from the stored format, and the number of a test.
#pragma once

#include "platform/db/Database.h"

#include <QString>

#include <optional>

namespace fx {

class Clock;
struct StationProfile;

// Flag values of the serialno row on stations that set the prefix by flags.
struct SerialFlags {
    bool stateCode = false;
    bool centreCode = false;
    bool year = false;
};

// Stations whose prefix is a free pre-text (customer.serialno) instead of flags.
bool UsesSerialPreText(const QString& stateCode);

// Builds SerialPrefix and SerialDigits from the serialno row and the customer row; run right after
// LoadStationProfile. Adds the customer.serialno column when an old database lacks it.
void LoadSerialFormat(db::Connection& main, StationProfile& profile, const Clock& clock);

// n with at least `digits` digits (zero-padded; longer numbers in full); nullopt for digits outside 1..6.
std::optional<QString> PaddedSerial(qint64 n, int digits);
// SerialPrefix followed by PaddedSerial(n); nullopt when the digit count is outside 1..6.
std::optional<QString> SerialNumberFor(const StationProfile& profile, qint64 n);

// The prefix of a flag station in printing order: state code, centre code, current year. Without the
// state-code flag it starts from the stored pre-text (customer.serialno) instead, as every start-up does, so
// the station keeps one series across restarts.
QString PrefixFromFlags(const SerialFlags& flags, const QString& storedPreText, const StationProfile& profile,
                        int year);
// customer.serialno as the profile load reads it: "-" when there is no customer row. Throws db::DbError.
QString StoredPreText(db::Connection& main);

// The stored format row (flags as text: "1", "0" or "-"); empty strings when the table has no row.
struct SerialFormatRow {
    QString scodeFlag, ccodeFlag, yearFlag, digits;
    bool exists = false;
};
SerialFormatRow ReadSerialFormatRow(db::Connection& main);

// The numbering is frozen once a test exists: testcount above 0, or any stored test row
// (a Delhi station counts only its passes in testcount).
bool NumberingFrozen(db::Connection& main);

// Writes the flag format (flag stations); adds the row when the table is empty.
void SaveSerialFlags(db::Connection& main, const SerialFlags& flags, int digits);
// Writes the pre-text into customer.serialno and the digit count into the serialno row ("-" flags when new).
void SaveSerialPreText(db::Connection& main, const QString& preText, int digits);

} // namespace fx
