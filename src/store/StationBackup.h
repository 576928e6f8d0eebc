// Backup of a station while it runs, and a new station made from a backup: both databases and the archive
// pair copied as they lie on the disk (still encrypted, storing goes on), the settings without the keys, the
// keys wrapped under the backup passphrase, and a manifest; a backup is written into a hidden folder and
// renamed only when it is complete.
#pragma once

#include "platform/db/Database.h"
#include "store/StationFolder.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

namespace fx {

// What a backup holds: manifest.json in its folder.
struct BackupManifest {
    struct File {
        QString path; // relative to the backup folder ("data/Fumetrix.db")
        qint64 size = 0;
        QByteArray sha256; // hex
    };
    QString centre;      // the centre code (or the station's name) the folder is named by
    QString stationName; // as the station profile has it
    QDateTime taken;     // local time the backup began
    QVector<File> files;
    qint64 tests = 0;         // tests in the working database of the copy
    qint64 archivedTests = 0; // tests in the archive of the copy
    QString newestSerial;     // the serial number of the newest test stored in the copy
    qint64 sealHeadSeq = -1;  // the signed head of the chain in the copy (-1: none)
    QString sealHeadLink;
    // Where the database key and the seal key are: "wrapped" in keys.db under the backup passphrase, "none"
    // (the backup was made without a passphrase), "settings" (in fumetrix.ini: backups of the first format).
    QString keys;

    static constexpr const char* kFileName = "manifest.json";
    static constexpr const char* kKeysName = "keys.db";
    QByteArray toJson() const;
    // False (and why in `error`) when the text is not a manifest.
    static bool fromJson(const QByteArray& json, BackupManifest& out, QString& error);
};

// A backup in small steps, so that a screen can drive it from its own continuation and the station stores
// tests in between. Nothing is touched until the first step; a backup that is stopped, fails or is
// destroyed before it is done removes its hidden folder and leaves nothing that looks complete.
class StationBackup {
public:
    StationBackup(const StationFolder& station, const StationSettings& settings, const QString& target,
                  const QDateTime& now);
    ~StationBackup();
    StationBackup(const StationBackup&) = delete;
    StationBackup& operator=(const StationBackup&) = delete;

    enum class State { Running, Done, Failed, Stopped };
    // Does the next piece of work. While still Running, returns the milliseconds to wait before the next
    // step (a writer holds a database just then); 0 otherwise.
    int step();
    void stop();
    State state() const { return m_state; }
    bool finished() const { return m_state != State::Running; }
    QString error() const { return m_error; }  // Failed: what happened, in the operator's words
    QString folder() const { return m_final; } // Done: the backup's folder
    const BackupManifest& manifest() const { return m_manifest; }
    int percent() const; // 0..100
    // Pages copied in one step: each step keeps the database from writers for this much only.
    void setPagesPerStep(int pages) { m_pagesPerStep = pages; }
    // Done: the keys went in wrapped under the passphrase (false: the backup holds no keys).
    bool keysWrapped() const { return m_manifest.keys == QLatin1String("wrapped"); }
    // Done: what the operator is told, with the folder's name and where the keys are.
    QString outcome() const;

    // "fumetrix-backup-<centre>-" for the folders of one station (the date and time follow).
    static QString folderPrefix(const QString& centre);
    // The centre as the backup folders name it: the centre code, else the station's name, as either can
    // stand in a folder name on any file system.
    static QString centreName(const QString& centreCode, const QString& stationName);

private:
    struct Source {
        QString from, rel;
    };
    void prepare();
    int copyStep();
    void startSource();
    void endSource();
    void readSummary(db::Connection& db, bool archive);
    void copySettings();
    void wrapKeys();
    void hashStep();
    void writeManifest();
    void finish();
    void fail(const QString& why);
    void removePartial();
    QString explain(const QString& what) const;

    StationFolder m_station;
    StationSettings m_settings;
    QString m_target;
    QDateTime m_now;
    State m_state = State::Running;
    int m_phase = 0;
    QString m_error, m_partial, m_final;
    QVector<Source> m_sources;
    int m_source = 0;
    // The file being copied: read through m_src inside a read transaction per step, a pass from its first
    // byte to its last at one data version; a commit in between starts another pass, which writes again only
    // the pieces that changed.
    std::vector<std::unique_ptr<db::Connection>> m_sourceDbs; // one for each of m_sources
    struct Copy;
    std::unique_ptr<Copy> m_copy;
    int m_pagesPerStep = 1024;
    int m_busy = 0;
    qint64 m_totalBytes = 1, m_doneBytes = 0;
    int m_hashFile = 0;
    qint64 m_hashPos = 0;
    struct HashState;
    std::unique_ptr<HashState> m_hash;
    BackupManifest m_manifest;
};

// The complete backups of one centre in `target` (hidden, unfinished folders are not among them), oldest
// first, as full paths.
QStringList ListBackups(const QString& target, const QString& centre);
// Deletes all but the newest `keep` complete backups of the centre; the number deleted.
int PruneBackups(const QString& target, const QString& centre, int keep);

// Checks a backup folder against its manifest: every file listed is there with its size and SHA-256.
// Empty when it holds, else what does not (the manifest read into `manifest` either way where it could be).
QString CheckBackup(const QString& backupDir, BackupManifest& manifest);

// Makes the new station folder `dir` from a backup that CheckBackup passed: `dir` must not exist; the
// station is put together in a hidden folder beside it and renamed when complete. Empty on success, else
// what went wrong (nothing is left at `dir` then). With the backup passphrase the keys go back into the
// station's settings (a wrong one restores nothing); without it, or from a backup made without keys, the
// station is restored with backup/keys_missing set and does not open until its keys are written in.
// `keysBack` says which it was.
QString RestoreBackup(const QString& backupDir, const QString& dir, const QString& passphrase = {},
                      bool* keysBack = nullptr);

} // namespace fx
