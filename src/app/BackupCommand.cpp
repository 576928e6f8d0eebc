/*
 * Carries out the backup and restore commands, with results printed to `out`, failures to `err`
 * and an exit code for the caller. A backup is driven step by step until it reports itself
 * finished, and its manifest is then printed. A restore reads the passphrase, checks the backup,
 * makes the station and verifies it, in that order, so an unusable passphrase file or a failed
 * check ends it before a station is made. Both commands describe the backup through the same
 * summary of its manifest.
 */
#include "app/BackupCommand.h"

#include "app/VerifyCommand.h"
#include "store/StationBackup.h"
#include "store/StationFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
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
    // Three cases: "wrapped" and "none" have their own wording, and whatever else the manifest
    // holds here is printed as keys kept in the settings.
    std::fprintf(out, "%-28s %s\n", "keys",
                 m.keys == QLatin1String("wrapped") ? "wrapped under the backup passphrase"
                 : m.keys == QLatin1String("none")  ? "not in the backup"
                                                    : "in the settings");
}

} // namespace

int RunBackup(const QString& stationDir, const QString& target, std::FILE* out, std::FILE* err) {
    const StationFolder folder(stationDir);
    StationBackup backup(folder, StationSettings::load(folder.iniPath()), target,
                         QDateTime::currentDateTime());
    try {
        // A positive result of step() is the number of milliseconds to sleep before the next step;
        // with zero or less the loop goes straight on. An exception from a step leaves the loop
        // for the handler, which stops the backup and ends with exit code 1.
        while (!backup.finished())
            if (const int wait = backup.step(); wait > 0) QThread::msleep(static_cast<unsigned long>(wait));
    } catch (const std::exception& e) {
        backup.stop();
        std::fprintf(err, "fumetrix: %s\n", e.what());
        return 1;
    }
    // Finished does not mean successful: the loop also ends in states other than Done, and the
    // reason is then in error().
    if (backup.state() != StationBackup::State::Done) {
        std::fprintf(err, "fumetrix: %s\n", qPrintable(backup.error()));
        return 1;
    }
    std::fprintf(out, "backup written to %s\n", qPrintable(backup.folder()));
    summary(out, backup.manifest());
    if (!backup.keysWrapped())
        std::fprintf(
            out, "%s\n",
            "the backup holds no keys (no backup/passphrase is set): restoring it needs the database "
            "key and the seal key from elsewhere");
    return 0;
}

QString KeysMissingMessage(const StationFolder& station) {
    // Both values go into one arg() call, which fills the places in a single pass, so a folder
    // whose own name contains %2 is printed as it stands.
    return QStringLiteral(
               "The station in %1 was restored from a backup without its keys: it does not open until "
               "they are put back. Restore the backup again with --passphrase-file (the backup passphrase), "
               "or write database/password and seal/key into %2 and delete its line "
               "backup/keys_missing.")
        .arg(station.root(), station.iniPath());
}

namespace {

// The backup passphrase from its file (the first line), which only its owner may read; empty and `error`
// set when it cannot be had.
QString readPassphrase(const QString& path, QString& error) {
    const QFileInfo fi(path);
    if (!fi.isFile()) {
        error = QStringLiteral("the passphrase file %1 is missing").arg(path);
        return {};
    }
    // A single one of these six bits is enough to refuse the file: mode 640 fails on the group's
    // read bit, while 600 and 400 pass.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (fi.permissions() & others) {
        error = QStringLiteral("the passphrase file %1 is readable by others than its owner: refused "
                               "(chmod 600 makes it owner-only)")
                    .arg(path);
        return {};
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("the passphrase file %1 cannot be read").arg(path);
        return {};
    }
    QByteArray line = f.readLine();
    // Line ends of either style are taken off, so "abc\r\n" gives "abc". Spaces are kept, as they
    // may belong to the passphrase.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    // Also reached when the file has text but its first line is blank. The caller tests `error`,
    // not the returned string.
    if (line.isEmpty()) error = QStringLiteral("the passphrase file %1 is empty").arg(path);
    return QString::fromUtf8(line);
}

} // namespace

int RunRestore(const QString& backupDir, const QString& stationDir, const QString& passphraseFile,
               std::FILE* out, std::FILE* err) {
    QString passphrase;
    if (!passphraseFile.isEmpty()) {
        QString error;
        passphrase = readPassphrase(passphraseFile, error);
        if (!error.isEmpty()) {
            std::fprintf(err, "fumetrix: %s\n", qPrintable(error));
            return 2;
        }
    }
    // Filled by the check and used afterwards for the summary and for the wording when the keys
    // are not back.
    BackupManifest manifest;
    if (const QString e = CheckBackup(backupDir, manifest); !e.isEmpty()) {
        std::fprintf(err, "fumetrix: the backup does not check out: %s\n", qPrintable(e));
        return 2;
    }
    std::fprintf(out, "backup checked: %lld files as the manifest lists them\n",
                 static_cast<long long>(manifest.files.size()));
    summary(out, manifest);
    bool keysBack = false;
    if (const QString e = RestoreBackup(backupDir, stationDir, passphrase, &keysBack); !e.isEmpty()) {
        std::fprintf(err, "fumetrix: %s\n", qPrintable(e));
        return 2;
    }
    const StationFolder station(stationDir);
    std::fprintf(out, "station restored in %s\n", qPrintable(station.root()));
    if (!keysBack) {
        // The first sentence is added just for a backup made without keys. One with wrapped keys
        // restored without a passphrase gets the general message alone. Verification is skipped in
        // both cases, since the station does not open yet.
        std::fprintf(err, "fumetrix: %s%s\n",
                     manifest.keys == QLatin1String("none")
                         ? "the backup was made without the keys (no backup passphrase was set). "
                         : "",
                     qPrintable(KeysMissingMessage(station)));
        return 3;
    }
    return RunVerify(stationDir, out, err);
}

} // namespace fx
