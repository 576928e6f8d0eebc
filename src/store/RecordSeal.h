// Test records that show tampering: every stored test is signed with an HMAC-SHA256 over its columns as
// stored and its place in the chain of tests, under a key of the installation. An edit made outside the
// program (the database key is on the PC) no longer verifies; a test deleted, inserted or moved breaks the
// chain.
#pragma once

#include "platform/db/Database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace fx::seal {

// The version of the seals made now. Every version's columns begin with all of the version before: a
// seal keeps the version it was made under and verifies under it (version 1: the test's own columns;
// version 2 adds the meter, the calibration in force and the test's start).
inline constexpr int kSealVersion = 2;
// The columns a seal of `version` covers, in order (empty for a version this program does not know). A
// column an old station lacks reads as NULL.
const QStringList& SealedColumns(int version = kSealVersion);

// A fresh installation key: 32 random bytes as hex.
QString NewSealKey();

// Creates the seal tables on a station that has none yet. Tests stored before are marked as stored before
// signing existed: they show as unsigned, never as altered.
void EnsureSealTables(db::Connection& main);

// The first start that signs a station's chain (inside its own transaction): a station without a signed
// head gets the chain's signed beginning, the archive's tests from before signing are marked as such, the
// tests an earlier version deleted from the archive get their signed deletion record, and the archive gets
// its serial-number index. From then on the installation settings say that signing began, so a head that
// goes missing is reported. `archiveSchema` (may be empty) is the archive's test database attached to
// `main`. False when the station has no seal tables or no key. Throws db::DbError.
bool BeginSigning(db::Connection& main, const QString& key, const QString& archiveSchema);

// Signs the test just stored (inside the caller's transaction): the next link of the chain and the tag of
// its columns. An empty key signs nothing. Throws db::DbError.
void SealTest(db::Connection& main, const QString& key, const QString& serialNo);
// The same for tests stored one after another, in that order (a history put together in one go).
void SealTests(db::Connection& main, const QString& key, const QStringList& serials);
// Signs a test again after the program itself changed it (cancel, remarks, the pre-printed number): its
// place in the chain stays, its tag follows the new values; a test stored before signing existed stays
// unsigned and goes to the chain's register again. Throws db::DbError.
void ResealTest(db::Connection& main, const QString& key, const QString& serialNo);
// Where a sealed test is: the program moved it to the archive (or back). Its seal stays in the chain (the
// link of the next test depends on it), marked where the test now is. `schema` is the attached name of the
// working database in `c`. Throws db::DbError.
enum class SealPlace { Working = 0, Archive = 1, Purged = 2 };
void SetSealPlace(db::Connection& c, const QString& schema, const QString& serialNo, SealPlace place);
// The program deleted an archived test (RecordArchivePurge: every archived test): its seal becomes a deletion
// record signed under `key`, which an edit made with the database key alone cannot forge. `schema` as above;
// inside the caller's transaction. Throws db::DbError.
void RecordPurge(db::Connection& c, const QString& schema, const QString& key, const QString& serialNo);
void RecordArchivePurge(db::Connection& c, const QString& schema, const QString& key);
// The job-number reset: the history is gone and a new chain begins, signed from its start; a station that
// sends its tests to the chain's register begins a new run there (registerrun), so the serial numbers given
// again do not meet the earlier tests of theirs. `schema` as above; inside the caller's transaction. Throws
// db::DbError.
void StartNewChain(db::Connection& c, const QString& schema, const QString& key);

// Tests that came into the table from elsewhere by the program's own hand (an import of an old station's
// records) are marked as stored before signing existed. Throws db::DbError.
void MarkStoredBeforeSigning(db::Connection& main);
// The same for the archive's tests (the archive attached as `archiveSchema`): each one without a seal gets
// an unsigned one in the working database's table, as a start of the program gives them. Throws db::DbError.
void MarkArchivedBeforeSigning(db::Connection& main, const QString& archiveSchema);

// Signs calibration row `id` as it stands (inside the caller's transaction): an HMAC of its values and its
// id, so that a due date moved or a calibration put in by hand (to get past the lockout) is found. An empty
// key signs nothing. Throws db::DbError.
void SealCalibration(db::Connection& main, const QString& key, qint64 id);

// The calibration rows that do not verify: a signed row changed, an unsigned one written after signing
// began (a row from before keeps no seal and is counted), and, with `namedByTests`, a calibration the
// working tests name that is gone. Each is described by its id and due date. Throws db::DbError.
struct CalibrationReport {
    int unsignedRows = 0;
    QStringList altered; // "calibration 4 (due 2025-01-31)"
    QStringList missing; // ids the tests name
};
CalibrationReport CheckCalibrations(db::Connection& main, const QString& key, bool namedByTests = true);

enum class SealState { Unsigned, Valid, Altered };
// One test as the viewer shows it. A test without a seal that was stored after signing began was put
// into the table outside the program: altered; so is a test whose serial number is in the table twice.
SealState CheckTest(db::Connection& main, const QString& key, const QString& serialNo);

// How `--verify` goes through a station.
struct ChainCheck {
    QString archiveSchema; // the archive's test database attached to the working one; empty: none
    // The installation settings say that this station's signing began (its first start by this version): the
    // signed head must be there and every deletion from the archive must carry its signed record.
    bool signingBegan = false;
    int chunk = 1000; // seals (and serial numbers) read in one short read transaction
    // Called between two read transactions (none is open then): the station stores tests meanwhile.
    std::function<void()> betweenChunks;
};

// What stands for a test without a serial number in the lists of a report.
QString NoSerialNumber();

struct ChainReport {
    int tests = 0;         // tests in the working database
    int unsignedTests = 0; // stored before signing existed
    int archived = 0;      // signed tests the program moved to the archive
    int purged = 0;        // signed tests the program deleted from the archive
    QStringList altered;   // serial numbers whose columns no longer match their seal
    QStringList inserted;  // rows no seal accounts for (a second row of a serial number too), put in outside
    QStringList missing;   // sealed tests that are gone (deleted outside the program)
    QStringList breaks;    // serial numbers at which the chain does not continue
    bool endCut = false;   // the newest signed tests are gone with their seals (the chain ends too early)
    bool headGone = false; // the signed head was removed from a station that signs its tests
    CalibrationReport calibrations;
    bool clean() const {
        return altered.isEmpty() && inserted.isEmpty() && missing.isEmpty() && breaks.isEmpty() && !endCut &&
               !headGone && calibrations.altered.isEmpty() && calibrations.missing.isEmpty();
    }
};
// The whole chain and every test of the working database and (when attached) the archive, in short read
// transactions so that storing goes on meanwhile. Throws db::DbError.
ChainReport VerifyChain(db::Connection& main, const QString& key, const ChainCheck& check = {});

// The start-up's check: the seals added since the last check, continuing the chain from where that check
// ended, and their tests; tests without a serial number; the signed head; the calibrations (there are
// few). Remembers how far it got.
// Returns how many of them do not verify.
int VerifyNewSeals(db::Connection& main, const QString& key, bool signingBegan = false);

} // namespace fx::seal
