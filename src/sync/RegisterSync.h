// The chain's register: every stored test of a station, with its seal, sent to the chain's PostgreSQL
// server as one row per (centre code, serial number). What the server confirmed is kept on the station, and
// the server's write changes nothing when a row comes again, so a sync cut off at any moment goes on where
// the server's last commit left it, and nothing is lost or doubled.
#pragma once

#include "platform/db/Database.h"
#include "platform/pg/Pg.h"
#include "store/StationFolder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace fx::sync {

// Empty when the password file may be used; else why not (missing, or readable by others than its owner).
QString CheckPassfile(const QString& path);

// Connects to the station's register: refuses a connection string that holds a password and a password file
// that others can read (PgError without a server code). The password stays between the file and libpq.
std::unique_ptr<pg::Connection> OpenRegister(const StationSettings& settings);

// The station's record of what the register confirmed (a station made before it gets it here), and its
// marks of the tests changed since (registerdirty, kept by triggers), which a sync step reads in place of
// every stored test. A station without marks gets them here, each test still to send marked once (the
// archive's tests by their rows when `archiveSchema` names it attached to `main`, else by their seals).
void EnsureStationTable(db::Connection& main, const QString& archiveSchema = {});

// Tests stored (or changed or moved by the program) that the register has not confirmed yet, looked for
// among the marked ones only; the archive's tests count when `archiveSchema` names it attached to `main`.
int PendingTests(db::Connection& main, const QString& archiveSchema = {});

struct SyncOptions {
    QString imageSchema;        // the image database attached to `main`; empty: no photos are sent
    QString archiveSchema;      // the archive's test database attached to `main`; empty: its tests wait
    QString archiveImageSchema; // the archive's image database; empty: archived tests go without photos
    int batch = 1000;           // tests in one server transaction
    // Called after each batch the station recorded as confirmed (tests sent so far).
    std::function<void(int)> afterBatch;
    // Asked before every test sent: true ends the sync at once (what the register did not commit is
    // rolled back there and goes with the next sync).
    std::function<bool()> stop;
    // Called inside each of the sync's transactions on the station (its reads and its record of what the
    // register confirmed), which a store beside it must outlast.
    std::function<void()> inStationTransaction;
};

struct SyncOutcome {
    int sent = 0; // tests the register confirmed (a row it held unchanged counts too)
    // Tests the register kept its own copy of: their values other than those the program itself changes
    // (cancel, remarks, the pre-printed number) differ from the copy it received. They stay to send.
    QStringList refused;
    bool stopped = false; // options.stop ended it
};

// Attaches to the station's test database `main` what a sync reads beside it: the archive's test database
// when there is one, and with sync/photos the image databases; sets the options' schema names. Throws
// db::DbError.
void AttachForSync(db::Connection& main, const StationFolder& folder, const StationSettings& settings,
                   SyncOptions& options);

// Sends every pending test, batch by batch: the server commits a batch, then the station records it. A
// test moved to the archive goes as a new version whose place is "archive", a test the program deleted from
// the archive as "deleted" (the register keeps its last values). Throws pg::PgError (the server went away:
// what it committed is kept) and db::DbError.
SyncOutcome SyncPending(db::Connection& main, pg::Connection& server, const SyncOptions& options = {});

// Serial numbers of the tests (in the order of the chain) whose seal on the station is not the one the
// register holds for them (in the station's current run): a test rewritten (and signed again) after it
// reached the register, which the register refuses as a new version, and a change of the program's own until
// it is sent; and of the tests whose cancel, remarks or pre-printed number changed after they reached the
// register and whose other values on the station are not the register's (a rewrite signed again and sent
// with a changed remark by hand). The register's sums of each range of the chain are compared with the
// station's first; only the ranges that differ are read row by row, and the values only of the tests the
// register counts such changes of (`rowsRead`, when given: how many of the register's rows that read). A
// test in the archive is found there when `archiveSchema` names it attached to `main`. Throws pg::PgError
// (also for a register of an older version) and db::DbError.
QStringList DiffersFromRegister(db::Connection& main, pg::Connection& server, int* rowsRead = nullptr,
                                const QString& archiveSchema = {});

} // namespace fx::sync
