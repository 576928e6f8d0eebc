#include "app/BackupCommand.h"

#include "app/VerifyCommand.h"
#include "store/StationBackup.h"
#include "store/StationFolder.h"

#include <QDateTime>
#include <QThread>

namespace fx {

namespace {

void summary(std::FILE* out, const BackupManifest& m) {
    std::fprintf(out, "%-28s %s\n", "centre", qPrintable(m.centre));
    std::fprintf(out, "%-28s %s\n", "taken", qPrintable(m.taken.toString(Qt::ISODate)));
    std::fprintf(out, "%-28s %lld\n", "tests", static_cast<long long>(m.tests));
    std::fprintf(out, "%-28s %lld\n", "archived tests", static_cast<long long>(m.archivedTests));
    std::fprintf(out, "%-28s %s\n", "newest serial number", qPrintable(m.newestSerial));
    std::fprintf(out, "%-28s %lld\n", "seal head", static_cast<long long>(m.sealHeadSeq));
}

} // namespace

int RunBackup(const QString& stationDir, const QString& target, std::FILE* out, std::FILE* err) {
    const StationFolder folder(stationDir);
    StationBackup backup(folder, StationSettings::load(folder.iniPath()), target,
                         QDateTime::currentDateTime());
    try {
        while (!backup.finished())
            if (const int wait = backup.step(); wait > 0) QThread::msleep(static_cast<unsigned long>(wait));
    } catch (const std::exception& e) {
        backup.stop();
        std::fprintf(err, "fumetrix: %s\n", e.what());
        return 1;
    }
    if (backup.state() != StationBackup::State::Done) {
        std::fprintf(err, "fumetrix: %s\n", qPrintable(backup.error()));
        return 1;
    }
    std::fprintf(out, "backup written to %s\n", qPrintable(backup.folder()));
    summary(out, backup.manifest());
    return 0;
}

int RunRestore(const QString& backupDir, const QString& stationDir, std::FILE* out, std::FILE* err) {
    BackupManifest manifest;
    if (const QString e = CheckBackup(backupDir, manifest); !e.isEmpty()) {
        std::fprintf(err, "fumetrix: the backup does not check out: %s\n", qPrintable(e));
        return 2;
    }
    std::fprintf(out, "backup checked: %lld files as the manifest lists them\n",
                 static_cast<long long>(manifest.files.size()));
    summary(out, manifest);
    if (const QString e = RestoreBackup(backupDir, stationDir); !e.isEmpty()) {
        std::fprintf(err, "fumetrix: %s\n", qPrintable(e));
        return 2;
    }
    std::fprintf(out, "station restored in %s\n", qPrintable(StationFolder(stationDir).root()));
    return RunVerify(stationDir, out, err);
}

} // namespace fx
