// Loading the two certificate position rows into memory, with the columns older stations lack added first.
#pragma once

#include "platform/db/Database.h"
#include "station/PositionRow.h"

namespace fx {
struct AppContext;
}

namespace fx::cert {

// The pass row (printersetting). Adds the address, state and oil-temperature triples and the four colour
// columns where the table lacks them (they read 0). A missing table or row gives a row that is not stored.
PositionRow CertificatePositions(db::Connection& main);
// The rejection row (rejprintersetting), adding its address, state and oil-temperature triples.
PositionRow RejCertificatePositions(db::Connection& main);

// Loads both rows into the context (pass first); the main screen's load step runs this through
// AppContext::loadPositionRows, and the position editors after each save.
void LoadPositionRows(AppContext& ctx);
// Sets AppContext::loadPositionRows to LoadPositionRows.
void InstallPositionLoaders(AppContext& ctx);

} // namespace fx::cert
