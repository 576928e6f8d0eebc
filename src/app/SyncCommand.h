// fumetrix --sync: sends a station's pending tests to the chain's register once, from a terminal.
#pragma once

#include <QString>

#include <cstdio>

namespace fx {

// 0 when nothing is pending afterwards, 1 when tests are still to send (the register away), 2 when the
// station cannot be read or has no register set, 3 when the register refuses the station (no tables, a
// version it does not know, a role that is not this centre's): only its administrator can change that.
int RunSync(const QString& stationDir, std::FILE* out, std::FILE* err);

} // namespace fx
