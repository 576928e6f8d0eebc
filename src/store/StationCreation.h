// Making a new, empty station folder: both encrypted databases (and their archive copies), photo folder,
// settings.
#pragma once

#include "platform/db/Database.h"
#include "store/StationFolder.h"

namespace fx {

// Creates DIR with data/, trash/, photo/ and fumetrix.ini; refuses (std::runtime_error) when DIR already
// holds a station. Settings are written as given (defaults unless the caller changed them).
void createStation(const QString& dir, const StationSettings& settings = {});

// Every table of the main database, with the single rows the program expects, and no tests.
void createEmptyMainDatabase(db::Connection& main);
void createEmptyImageDatabase(db::Connection& image);

} // namespace fx
