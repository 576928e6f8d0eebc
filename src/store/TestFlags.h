// The signs of a staged test kept with each stored test (table testflags): what the checks found, the keys
// the later look-ups search by, and a seal under the station's key that binds them to the test's own link in
// the chain of seals, so a flag cannot be dropped, changed or moved to another test without the key.
#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace fx::flags {

// The kinds of flag, as stored.
inline constexpr auto kPhoto = "photo";        // the number-plate photo of another vehicle's test again
inline constexpr auto kSmoke = "smoke";        // the trials of another vehicle's test the same day
inline constexpr auto kOpacityK = "opacity-k"; // opacity and K that do not go together
inline constexpr auto kSpeed = "speed";        // a trial's maximum speed under its idle speed
inline constexpr auto kOilTemp = "oil";        // an oil temperature too low for a warm engine
inline constexpr auto kDuration = "duration";  // ENTER to judgement quicker than the meter can be
inline constexpr auto kRetest = "retest";      // the vehicle tested too often in a day

// The heading of a kind ("Photo used again"); the code itself for one this version does not know.
QString kindTitle(const QString& kind);

struct Flag {
    QString kind;
    QString reason; // one line: what was found, with the values and the other test
    bool operator==(const Flag&) const = default;
};

// One stored test's row.
struct FlagRecord {
    QString serialNo;
    QDate testDate;
    QString vehicleKey;               // vehicleKey of its vehicle number
    std::optional<quint64> photoHash; // none: no photo, or it did not decode
    std::optional<double> smoke;      // mean opacity of its trials; none: no trials
    QVector<Flag> flags;
};

// A vehicle number as the station compares them: without letter case and without spaces.
QString vehicleKey(const QString& vehicleNo);
// The photo look-up cuts a hash into seven bands, six of 9 bits and the top one of 10, each indexed with the
// day. Two hashes at most d bits apart differ in at most d / 7 bits (rounded down) in one band at least, so
// seeking each band at the values within that many bits of its own finds every such hash: up to 6 bits
// apart one band is equal, and each band is one seek.
inline constexpr int kPhotoBands = 7;
inline constexpr int photoBandBits(int i) {
    return i == kPhotoBands - 1 ? 10 : 9;
}
inline int photoBand(quint64 hash, int i) {
    return int((hash >> (9 * i)) & ((quint64(1) << photoBandBits(i)) - 1));
}
// The i-th band as SQL of the stored hash, spelt as its index is (the look-up must spell it the same way).
QString photoBandSql(int i);

// The table and its look-up indexes where missing (a new station's schema has the table; an older station
// gets both at start-up). Errors are left to the caller (start-up ignores them: the next start tries again).
void ensureFlagTable(db::Connection& main);

// The flag rows of the recent days (table flagsrecent: the look-ups' columns of each row, under the rowid of
// its testflags row, with the same indexes), so that the look-ups of a test, which only look back a bounded
// window of days, seek indexes of about a month of tests at any size of the history. A derived copy, not
// evidence: triggers on testflags copy each row written, changed or removed, and the table records the first
// day it holds (flagswindow; none: every day). Neither is sealed.
inline constexpr auto kRecentTable = "flagsrecent";
// The table, its triggers and its window where missing, filled once with the history's last 30 days of rows
// (ensureFlagTable calls it). Throws db::DbError, leaving none of it.
void ensureRecentTable(db::Connection& main);
// Moves the table's window to begin on `from`: the rows older are removed, and the days from `from` that it
// does not hold are copied from testflags (a larger window than before, or an earlier day), so that it then
// holds every flag row of `from` and after. Once a day it writes; otherwise it reads one row. Throws
// db::DbError, leaving the table as it was.
void coverRecent(db::Connection& main, const QDate& from);

// Writes the test's row, in place of any earlier row of its serial number (a number given again after the
// history was reset), and seals it under `key` (empty: unsigned). Inside the caller's transaction, after the
// test itself was sealed. Throws db::DbError.
void writeFlags(db::Connection& main, const QString& key, const FlagRecord& record);

// The flags of one test; none when it has none or was stored before flags were kept.
QVector<Flag> flagsOf(db::Connection& main, const QString& serialNo);

struct FlaggedTest {
    QString serialNo;
    QDate testDate;
    QString vehicleNo; // as stored with the test
    QVector<Flag> flags;
};
// Every flagged test of a date range (both days included), by date and serial number.
QVector<FlaggedTest> flaggedTests(db::Connection& main, const QDate& from, const QDate& to);

struct FlagCheck {
    int rows = 0;        // flag rows checked
    QStringList altered; // serial numbers whose flags no longer match their seal
    QStringList removed; // tests signed since flags were kept whose flag row is gone
    bool clean() const { return altered.isEmpty() && removed.isEmpty(); }
};
// Every flag row against its seal and its test's link, in short read transactions (storing goes on).
FlagCheck verifyFlags(db::Connection& main, const QString& key, int chunk = 1000);

} // namespace fx::flags
