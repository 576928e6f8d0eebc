// fumetrix --backup [--station DIR] TARGET and fumetrix --restore BACKUP DIR [--passphrase-file FILE]: a
// copy of a running station onto a stick or another disk, and a new station made from such a copy.
#pragma once

#include "store/StationFolder.h"

#include <QString>

#include <cstdio>

namespace fx {

// 0 when the backup is complete (its folder is printed), 1 when none was made (the reason on `err`).
int RunBackup(const QString& stationDir, const QString& target, std::FILE* out, std::FILE* err);

// Checks the backup against its manifest, makes the new station DIR and verifies the seals of its tests:
// the exit code is that of --verify on the new station (0 all verify, 1 records altered), 2 when the backup
// does not check out, the passphrase does not open its keys, or the station cannot be made or read. The
// passphrase file (owner-only) puts the keys back; without it, or from a backup made without keys, the
// station is restored without them and cannot open or be verified until they are written in: exit 3.
int RunRestore(const QString& backupDir, const QString& stationDir, const QString& passphraseFile,
               std::FILE* out, std::FILE* err);

// What the operator is told of a station restored without its keys.
QString KeysMissingMessage(const StationFolder& station);

} // namespace fx
