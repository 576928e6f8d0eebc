// Opening the station's two databases at start-up, with the repair of a damaged file.
#pragma once

#include "platform/db/Database.h"
#include "store/StationFolder.h"

#include <memory>

namespace fx {

struct StationDatabases {
    std::unique_ptr<db::Connection> main;
    std::unique_ptr<db::Connection> image;
    bool failed = false; // DbOpenFailed: the program must not go on writing
    QString error;       // the engine's text of the failure
};

// Opens main then image database with the key; a file that fails its key check as damaged is repaired
// (RepairDatabase) and the open still counts as failed. A main database without its customer row (or without
// the table) counts as failed too.
StationDatabases OpenDatabases(const StationFolder& folder, const QString& key);

// Rebuilds a damaged database into a temporary file next to it and replaces it only when that succeeded.
bool RepairDatabase(const QString& path, const QString& key);

} // namespace fx
