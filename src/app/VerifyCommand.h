// fumetrix --verify: checks the seal of every test of a station and the chain that links them, and says
// what it found.
#pragma once

#include <QString>

#include <cstdio>

namespace fx {

// Prints a summary to `out` (tests, unsigned, archived, and every altered, missing or slipped-in test and
// break of the chain by serial number; with a register set, every test whose seal differs from the one the
// register received). 0 when everything verifies, 1 when anything does not, 2 when the
// station cannot be read.
int RunVerify(const QString& stationDir, std::FILE* out, std::FILE* err);

} // namespace fx
