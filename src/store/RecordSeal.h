// Test records that show tampering: every stored test is signed with an HMAC-SHA256 over its columns as
// stored and its place in the chain of tests, under a key of the installation. An edit made outside the
// program (the database key is on the PC) no longer verifies; a test deleted, inserted or moved breaks the
// chain.
#pragma once

#include "platform/db/Database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fx::seal {

// The columns a seal covers, in order (version 1). A column an old station lacks reads as NULL.
const QStringList& SealedColumns();

// A fresh installation key: 32 random bytes as hex.
QString NewSealKey();

// Creates the seal tables on a station that has none yet. Tests stored before are marked as stored before
// signing existed: they show as unsigned, never as altered.
void EnsureSealTables(db::Connection& main);

// Signs the test just stored (inside the caller's transaction): the next link of the chain and the tag of
// its columns. An empty key signs nothing. Throws db::DbError.
void SealTest(db::Connection& main, const QString& key, const QString& serialNo);
// Signs a test again after the program itself changed it (cancel, remarks, the pre-printed number): its
// place in the chain stays, its tag follows the new values. Throws db::DbError.
void ResealTest(db::Connection& main, const QString& key, const QString& serialNo);
// Where a sealed test is: the program moved it to the archive (or back), or deleted it from the archive. Its
// seal stays in the chain (the link of the next test depends on it), marked where the test now is. `schema`
// is the attached name of the working database in `c`. Throws db::DbError.
enum class SealPlace { Working = 0, Archive = 1, Purged = 2 };
void SetSealPlace(db::Connection& c, const QString& schema, const QString& serialNo, SealPlace place);

// Tests that came into the table from elsewhere by the program's own hand (an import of an old station's
// records) are marked as stored before signing existed. Throws db::DbError.
void MarkStoredBeforeSigning(db::Connection& main);

enum class SealState { Unsigned, Valid, Altered };
// One test as the viewer shows it. A test without a seal that was stored after signing began was put
// into the table outside the program: altered.
SealState CheckTest(db::Connection& main, const QString& key, const QString& serialNo);

struct ChainReport {
    int tests = 0;         // tests in the working database
    int unsignedTests = 0; // stored before signing existed
    int archived = 0;      // signed tests the program moved to the archive
    int purged = 0;        // signed tests the program deleted from the archive
    QStringList altered;   // serial numbers whose columns no longer match their seal
    QStringList inserted;  // tests with no seal, put in outside the program
    QStringList missing;   // sealed tests that are gone (deleted outside the program)
    QStringList breaks;    // serial numbers at which the chain does not continue
    bool endCut = false;   // the newest signed tests are gone with their seals (the chain ends too early)
    bool clean() const {
        return altered.isEmpty() && inserted.isEmpty() && missing.isEmpty() && breaks.isEmpty() && !endCut;
    }
};
// The whole chain and every test. `archive` (may be null) is the archive's test database, where the
// archived tests are checked.
ChainReport VerifyChain(db::Connection& main, db::Connection* archive, const QString& key);

// The start-up's check: the seals added since the last check, continuing the chain from where that check
// ended, and their tests. Remembers how far it got. Returns how many of them do not verify.
int VerifyNewSeals(db::Connection& main, const QString& key);

} // namespace fx::seal
