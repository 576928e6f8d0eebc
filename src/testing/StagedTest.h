// The signs of a staged test, found as each test is stored: its photo used again, the smoke of another
// vehicle's test, values a real test cannot give, and one vehicle tested again and again. A flag is a reason
// for an inspector to look, not proof; finding them never stops a test being stored.
#pragma once

#include "platform/db/Database.h"
#include "store/FlagSettings.h"
#include "store/TestFlags.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace fx {

struct TrialValues;

// The free-acceleration meter's effective optical path length: N = 100·(1 − e^(−K·L)).
inline constexpr double kOpticalLengthM = 0.43;

struct FlagInput {
    QString serialNo;
    QString vehicleNo;
    QDateTime startedAt; // ENTER started the test; invalid: not known (no duration flag)
    QDateTime judgedAt;  // the meter's verdict was stored
    const TrialValues& trials;
    QString photoPath;                     // the number-plate JPEG; missing: no photo flag
    std::optional<quint64> photoHash = {}; // the photo's hash when already known (the JPEG is then not read)
};

// The flags of values alone: opacity against K, speeds, oil temperature, ENTER to judgement.
QVector<flags::Flag> valueFlags(const TrialValues& tv, const FlagSettings& s, const QDateTime& startedAt,
                                const QDateTime& judgedAt);

// Every flag of the test against the tests stored before it (read through `main`), with its row's look-up
// keys. A check that fails is left out and logged; the others still count. Throws db::DbError only when
// nothing at all could be read.
flags::FlagRecord computeFlags(db::Connection& main, const FlagSettings& s, const FlagInput& in);

// The storing step's hook, inside its transaction and after the test was sealed: computes the flags and
// writes their sealed row under a savepoint. Never throws and never fails the test: an error is logged and
// the savepoint rolled back (the test is stored without its flag row, which --verify then names).
void recordTestFlags(db::Connection& main, const QString& sealKey, const FlagSettings& s,
                     const FlagInput& in) noexcept;

} // namespace fx
