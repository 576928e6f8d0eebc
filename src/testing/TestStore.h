// The storing step of a test: fee totals, master, the reading row, photo and counters, all or nothing.
#pragma once

#include "platform/db/Database.h"
#include "station/Modes.h"
#include "store/FlagSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace fx {

class Clock;
struct FeeRow;
struct PendingTest;
struct StationProfile;
struct TrialValues;

// What the storing step needs besides the test itself.
struct StoreContext {
    db::Connection& main;
    QString imageDbPath; // attached to `main` (and left attached), so both databases commit together
    QString key;
    QString photoDir;
    const StationProfile& profile;
    const FeeRow& fees;
    const Clock& clock;
    QString sealKey = {};    // signs the stored test (empty: unsigned)
    FlagSettings flags = {}; // the thresholds of the signs of a staged test
};

struct StoreOutcome {
    bool ok = false;
    QString error;    // the database's error text when nothing was stored
    QString serialNo; // as stored: a Delhi rejection gets its own series
    QString result;   // the stored Result, remembered for the test-over screen
};

// Schema name of the image database while it is attached to the main connection.
inline constexpr const char* kImageSchema = "img";

// Delhi's count of earlier rejections, inside the storing transaction. The literal 'PASS' matches the partial
// index reading_rejected, so the count reads only the rejected rows (a bound value would not match it).
inline constexpr auto kRejectedCountSql = "SELECT count(*) FROM reading WHERE Result <> 'PASS'";

// Writes the whole test in one transaction over both databases. On success pending.serialNo holds the stored
// number; on failure nothing at all is written (no fee, no row, no photo, counters as they were), pending is
// unchanged and the photo files stay, so the operator can try again. A serial number that is already in
// reading is refused the same way (the counters are not what they should be).
StoreOutcome StoreTest(const StoreContext& ctx, PendingTest& pending, const TrialValues& tv, BsFlag bsFlag);

// Writes the number of the pre-printed form a stored test was printed on and signs the test again (the
// program's own change), in one transaction. Throws db::DbError; nothing is written then.
void recordPrePrintedNo(db::Connection& main, const QString& serial, const QString& number,
                        const QString& sealKey);

// Validity end of a pass: this year, this month + months, today's day - 1, with calendar overflow
// (day 0 is the last day of the month before; days and months beyond the end run on).
QDate ValidityDate(const QDate& today, int months);

// RPMLIMITS of the record: the meter's tolerance, or when it did not answer 500 for two- and
// three-wheelers (any letter case) and 300 for the rest.
int RpmLimitFor(int rpmTolerance, const QString& vehicleType);

// Numbers in the text columns as the old records hold them: 2.45, 65, 999 (no trailing zeros).
QString NumberText(double v);

} // namespace fx
