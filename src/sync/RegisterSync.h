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

// Creates the register's tables when they are not there yet; two stations doing it at once wait for each
// other. Throws pg::PgError.
void EnsureServerSchema(pg::Connection& server);

// The station's record of what the register confirmed (a station made before it gets it here).
void EnsureStationTable(db::Connection& main);

// Tests stored (or changed by the program) that the register has not confirmed yet.
int PendingTests(db::Connection& main);

struct SyncOptions {
    QString imageSchema; // the image database attached to `main`; empty: no photos are sent
    int batch = 200;     // tests in one server transaction
    // Called after each batch the station recorded as confirmed (tests sent so far).
    std::function<void(int)> afterBatch;
};

// Sends every pending test, batch by batch: the server commits a batch, then the station records it.
// Returns how many tests went. Throws pg::PgError (the server went away: what it committed is kept) and
// db::DbError.
int SyncPending(db::Connection& main, pg::Connection& server, const SyncOptions& options = {});

// Serial numbers of the tests whose seal on the station is not the one the register holds for them: a test
// rewritten (and signed again) after it reached the register, until the program sends it as a new version.
// Throws pg::PgError and db::DbError.
QStringList DiffersFromRegister(db::Connection& main, pg::Connection& server);

} // namespace fx::sync
