/*
 * Copies a station's databases and settings into a folder on another drive, and lists, prunes,
 * checks and restores such copies. The caller repeats step(), which runs one phase at a time: open
 * the sources, copy the databases piece by piece, copy the settings and wrap the keys, hash, write
 * the manifest, rename. Until that rename the work lies in a hidden partial folder, which a
 * failure or stop() removes. The phases fill one manifest as they go, and CheckBackup later holds
 * the files against it. RestoreBackup starts with that check and builds the station in a staging
 * folder beside its destination.
 */
#include "store/StationBackup.h"

#include "platform/files/OwnerOnly.h"
#include "platform/files/Sha256.h"
#include "platform/files/Sync.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <future>
#include <vector>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#endif

namespace fx {

namespace {

// One hashStep reads at most this much, 4,194,304 bytes, so that a large file does not hold the
// caller for long.
constexpr qint64 kHashChunk = 4 << 20;
// copyStep does not sleep: it returns this as the delay before the next call. The 30 s below (1500
// x 20 ms) therefore count on a caller that waits as told.
constexpr int kBusyWaitMs = 20;
constexpr int kMaxBusySteps = 1500; // 30 s of a database held by a writer
// Caps the doubling in copyStep: 65,536 pages of 4096 bytes make a piece of 256 MiB, which still
// fits the int that readRaw gets as its length.
constexpr int kMaxPagesPerStep = 1 << 16;
const QString kIni = QStringLiteral("fumetrix.ini");
constexpr int kPageBytes = 4096;
// The settings that never go into a backup in the clear: the database key, the seal key, and the
// passphrase that wraps them.
const char* const kKeyNames[] = {"database/password", "seal/key"};
// Kept apart from kKeyNames because wrapKeys does not store it and unwrapKeys demands every name
// of that list.
const char* const kPassphraseName = "backup/passphrase";

// Counts 1,048,576 bytes to the MB and shows one decimal: 1,572,864 bytes give "1.5 MB".
QString mb(qint64 bytes) {
    return QString::number(double(bytes) / (1 << 20), 'f', 1) + QStringLiteral(" MB");
}

// A centre code as it can stand in a folder name on any file system.
QString folderSafe(const QString& text) {
    // A whole run of other characters, dots and slashes included, becomes one underscore: " AB
    // 12/3 " gives "AB_12_3". Blank text stays empty, which centreName takes as the sign to try
    // its next source.
    QString s = text.trimmed();
    s.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    return s.left(40);
}

// Serves for paths relative to the backup as well as for full ones; the "/" is part of the
// manifest's path format, which CheckBackup compares as text.
QString rel(const QString& dir, const char* name) {
    return dir + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

// ---- BackupManifest

QByteArray BackupManifest::toJson() const {
    QJsonArray list;
    for (const File& f : files)
        list.append(QJsonObject{{QStringLiteral("path"), f.path},
                                {QStringLiteral("size"), f.size},
                                {QStringLiteral("sha256"), QString::fromLatin1(f.sha256)}});
    // A change to these names or to the format number must be matched in fromJson, which refuses
    // formats other than 1 and 2.
    const QJsonObject o{
        {QStringLiteral("format"), 2},
        {QStringLiteral("centre"), centre},
        {QStringLiteral("station"), stationName},
        {QStringLiteral("taken"), taken.toString(Qt::ISODate)},
        {QStringLiteral("files"), list},
        {QStringLiteral("tests"), tests},
        {QStringLiteral("archived_tests"), archivedTests},
        {QStringLiteral("newest_serial"), newestSerial},
        {QStringLiteral("seal_head"),
         QJsonObject{{QStringLiteral("seq"), sealHeadSeq}, {QStringLiteral("link"), sealHeadLink}}},
        {QStringLiteral("keys"), keys},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool BackupManifest::fromJson(const QByteArray& json, BackupManifest& out, QString& error) {
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    // Text that does not parse gives a null document and ends here too, as does valid JSON whose
    // top level is an array.
    if (!doc.isObject()) {
        error = QStringLiteral("the manifest is not readable (%1)").arg(pe.errorString());
        return false;
    }
    const QJsonObject o = doc.object();
    // A missing or non-numeric format reads as 0 and is refused below.
    const int format = o.value(QStringLiteral("format")).toInt();
    if (format != 1 && format != 2) {
        error = QStringLiteral("the manifest is of an unknown format");
        return false;
    }
    // Cleared only once the format is known. A later refusal leaves it partly filled, so a caller
    // may use it only after true.
    out = BackupManifest();
    out.centre = o.value(QStringLiteral("centre")).toString();
    out.stationName = o.value(QStringLiteral("station")).toString();
    out.taken = QDateTime::fromString(o.value(QStringLiteral("taken")).toString(), Qt::ISODate);
    out.tests = o.value(QStringLiteral("tests")).toInteger();
    out.archivedTests = o.value(QStringLiteral("archived_tests")).toInteger();
    out.newestSerial = o.value(QStringLiteral("newest_serial")).toString();
    const QJsonObject head = o.value(QStringLiteral("seal_head")).toObject();
    // -1 stands for no seal head, the same value readSummary sets when the database has none.
    out.sealHeadSeq = head.value(QStringLiteral("seq")).toInteger(-1);
    out.sealHeadLink = head.value(QStringLiteral("link")).toString();
    // Format 1 has its keys in the copied settings file; "settings" tells RestoreBackup to leave
    // that file's keys as they are.
    out.keys = format == 1 ? QStringLiteral("settings") : o.value(QStringLiteral("keys")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("files")).toArray()) {
        const QJsonObject f = v.toObject();
        // A missing size becomes -1 and is refused below, as is a sum that is not 64 characters
        // long, the hex form of the 32 bytes of a SHA-256.
        File file{f.value(QStringLiteral("path")).toString(), f.value(QStringLiteral("size")).toInteger(-1),
                  f.value(QStringLiteral("sha256")).toString().toLatin1()};
        // Only the station's own files, never a path that climbs out of the folder.
        if (file.path.isEmpty() || file.path.contains(QLatin1String("..")) ||
            QDir::isAbsolutePath(file.path) || file.size < 0 || file.sha256.size() != 64) {
            error = QStringLiteral("the manifest lists a file it cannot name: %1").arg(file.path);
            return false;
        }
        out.files << file;
    }
    return true;
}

// ---- StationBackup

struct StationBackup::HashState {
    // The open file and its running sum live on between calls of hashStep; they exist only while a
    // file is partly read.
    QFile file;
    files::Sha256 hash;
};

namespace {

// Starts putting a piece just written on the disk while the copy goes on, so the flush at the end of the
// file has little left to wait for (the plain copy's floor waits for all of it at once).
void startWriteBack(QFile& out, qint64 offset, qint64 n) {
#if defined(Q_OS_LINUX)
    // The kernel can only start writing what it has been given, so Qt's own buffer goes out first.
    // A failure here is passed over: this is a head start, and endSource and writeManifest flush
    // again and check.
    if (!out.flush()) return;
    ::sync_file_range(out.handle(), offset, n, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(out);
    Q_UNUSED(offset);
    Q_UNUSED(n);
#endif
}

} // namespace

// The state of one database's copy across the calls of copyStep, for as many passes as it takes.
// One helper thread at most works on it, and that thread touches only hash and hashed.
struct StationBackup::Copy {
    QFile out;
    qint64 size = 0;    // of the source, as this pass began
    qint64 offset = 0;  // next byte of this pass
    qint64 version = 0; // the source's data version this pass reads
    bool again = false; // a pass after one a commit cut short: only the pieces that differ are written
    // The sum of the pieces read, taken on a thread of its own while the next piece is read and written.
    files::Sha256 hash;
    // Valid while a piece has been handed over and not yet waited for.
    std::future<void> hashing;
    QByteArray piece, hashed, old;
    void waitHash() {
        // get() also rethrows what the thread threw, and leaves the future invalid, so a second
        // wait returns at once.
        if (hashing.valid()) hashing.get();
    }
    void hashPiece() {
        // The thread may still be reading hashed, so it must end before the swap. Waiting here
        // also keeps the pieces entering the sum in file order.
        waitHash();
        // Hands the piece over without copying it. From here on the bytes just read are in hashed,
        // and piece is free for the next read.
        std::swap(piece, hashed);
        hashing = std::async(std::launch::async, [this] { hash.addData(hashed); });
    }
    // The buffers are destroyed before the future is, so the thread has to be finished before any
    // member goes.
    ~Copy() { waitHash(); }
};

// Touches nothing on the disk; that begins with the first step(). The target is made absolute
// here, so a later change of the working directory does not move it.
StationBackup::StationBackup(const StationFolder& station, const StationSettings& settings,
                             const QString& target, const QDateTime& now)
    : m_station(station), m_settings(settings), m_target(QDir::cleanPath(QDir(target).absolutePath())),
      m_now(now) {}

// Dropping the object in the middle of a backup counts as stopping it, so no partial folder stays
// behind.
StationBackup::~StationBackup() {
    if (m_state == State::Running) stop();
}

// prepare, finish and ListBackups all build on this, so a change hides existing backups from
// listing and pruning. The centre is expected in the form centreName gives.
QString StationBackup::folderPrefix(const QString& centre) {
    return QStringLiteral("fumetrix-backup-%1-").arg(centre);
}

// Outside Done this is the text that fail() or stop() left.
QString StationBackup::outcome() const {
    if (m_state != State::Done) return m_error;
    const QString done = QStringLiteral("Backup complete: %1.").arg(QFileInfo(m_final).fileName());
    if (keysWrapped())
        return done + QStringLiteral(" The station's keys are in it under the backup passphrase.");
    return done + QStringLiteral(
                      " It holds no keys (no backup passphrase is set): restoring it needs the database key "
                      "and the seal key from elsewhere.");
}

// Falls from the code to the station's name and then to a fixed word, so the folder name never has
// an empty centre: a blank code with the name "North Road" gives "North_Road".
QString StationBackup::centreName(const QString& centreCode, const QString& stationName) {
    QString centre = folderSafe(centreCode);
    if (centre.isEmpty()) centre = folderSafe(stationName);
    if (centre.isEmpty()) centre = QStringLiteral("station");
    return centre;
}

// Finished bytes plus the place in the current file: 300 done and 250 into the copy, of 1000, give
// 55. The value drops when a pass starts over, and the settings count twice, once copied and once
// hashed, so it is held at 99 until Done.
int StationBackup::percent() const {
    if (m_state == State::Done) return 100;
    qint64 done = m_doneBytes;
    if (m_copy) done += m_copy->offset;
    if (m_hash) done += m_hashPos;
    return int(std::clamp<qint64>(done * 100 / m_totalBytes, 0, 99));
}

// Runs one phase, or one piece of it, and returns the milliseconds to wait before the next call;
// only the copy asks for a wait. The phases advance m_phase themselves, and after fail() the state
// makes further calls return at once.
int StationBackup::step() {
    if (m_state != State::Running) return 0;
    try {
        switch (m_phase) {
        case 0:
            prepare();
            break;
        case 1:
            return copyStep();
        case 2:
            copySettings();
            break;
        case 3:
            hashStep();
            break;
        case 4:
            writeManifest();
            break;
        case 5:
            finish();
            break;
        }
    } catch (const db::DbError& e) {
        // An empty text makes explain() report a full folder, which is what the Full kind means
        // here.
        fail(explain(e.kind() == db::ErrorKind::Full ? QString() : e.message()));
    }
    return 0;
}

// Acts only while running, so a finished backup is left alone.
void StationBackup::stop() {
    if (m_state != State::Running) return;
    removePartial();
    m_state = State::Stopped;
    m_error = QStringLiteral("The backup was stopped: no backup was made.");
}

// Destroys m_copy, m_hash and the source connections, so a caller must return at once and not
// touch references into them. The message is built before the call, so explain() still sees the
// disk with the partial files on it.
void StationBackup::fail(const QString& why) {
    removePartial();
    m_state = State::Failed;
    m_error = why;
}

void StationBackup::removePartial() {
    // The open files are closed, and the hashing thread is waited for, before the folder is
    // deleted; some systems refuse to delete an open file.
    m_hash.reset();
    m_copy.reset();
    m_sourceDbs.clear();
    // The test matters: QDir takes an empty path as the current directory and would clear that
    // instead.
    if (!m_partial.isEmpty()) QDir(m_partial).removeRecursively();
}

// What a failure on the target means for the operator: the stick is gone, full, or something else.
QString StationBackup::explain(const QString& what) const {
    // Asked first, because the free space of a folder that is gone tells nothing. After that, less
    // than 1 MiB free is reported as full whatever the error text says.
    if (!QFileInfo(m_target).isDir())
        return QStringLiteral("The backup folder %1 is gone (was the stick removed?): no backup was made.")
            .arg(m_target);
    const QStorageInfo disk(m_target);
    if (what.isEmpty() || (disk.isValid() && disk.bytesAvailable() < (1 << 20)))
        return QStringLiteral("The backup folder %1 is full: no backup was made.").arg(m_target);
    return QStringLiteral(
               "Writing the backup to %1 failed (%2): the stick may be full or failing; no backup was "
               "made.")
        .arg(m_target, what);
}

// The partial folder is made only after the checks of target, station and free space, so a refusal
// by one of these leaves the target untouched. The phase moves on only at the very end.
void StationBackup::prepare() {
    const QFileInfo target(m_target);
    if (!target.exists()) {
        fail(QStringLiteral(
                 "The backup folder %1 is not there (is the stick plugged in?): no backup was made.")
                 .arg(m_target));
        return;
    }
    if (!target.isDir()) {
        fail(QStringLiteral("%1 is not a folder: no backup was made.").arg(m_target));
        return;
    }
    if (!QFileInfo::exists(m_station.mainDb()) || !QFileInfo::exists(m_station.imageDb()) ||
        !QFileInfo::exists(m_station.iniPath())) {
        fail(QStringLiteral("There is no station in %1: no backup was made.").arg(m_station.root()));
        return;
    }
    // The main database must stay first: the profile query below and copyStep's summary go by its
    // index.
    m_sources = {{m_station.mainDb(), rel(QStringLiteral("data"), StationFolder::kMainDbName)},
                 {m_station.imageDb(), rel(QStringLiteral("data"), StationFolder::kImageDbName)}};
    // The archive pair goes after the working pair: a test moved to the archive meanwhile is then in both
    // copies, never in neither.
    if (QFileInfo::exists(m_station.trashMainDb()))
        m_sources.push_back(
            {m_station.trashMainDb(), rel(QStringLiteral("trash"), StationFolder::kMainDbName)});
    if (QFileInfo::exists(m_station.trashImageDb()))
        m_sources.push_back(
            {m_station.trashImageDb(), rel(QStringLiteral("trash"), StationFolder::kImageDbName)});

    // A connection for each database, opened side by side: each derives its key, which takes the most of
    // the time a small database's copy takes.
    std::vector<std::future<std::unique_ptr<db::Connection>>> opening;
    for (const Source& s : m_sources)
        opening.push_back(std::async(std::launch::async, [from = s.from, key = m_settings.databasePassword] {
            return db::Connection::open(from, key);
        }));
    m_sourceDbs.clear();
    // Collected in the order they were started, not the order they finish, so m_sourceDbs[i]
    // belongs to m_sources[i].
    for (auto& o : opening)
        m_sourceDbs.push_back(o.get()); // a failure to open throws on, once every other is done
    const db::Row profile =
        m_sourceDbs[0]->first(QStringLiteral("SELECT CentreCode, StationName FROM customer LIMIT 1"));
    m_manifest.stationName = profile.isEmpty() ? QString() : profile.text(1);
    // Settled before the partial folder is made, since its name contains the centre. Without a
    // customer row it becomes "station".
    m_manifest.centre = centreName(profile.isEmpty() ? QString() : profile.text(0), m_manifest.stationName);
    m_manifest.taken = m_now;

    qint64 bytes = QFileInfo(m_station.iniPath()).size();
    for (const Source& s : m_sources)
        bytes += QFileInfo(s.from).size();
    // percent() divides by this, so it must not be zero.
    m_totalBytes = qMax<qint64>(1, bytes);
    const QStorageInfo disk(m_target);
    // The extra 1 MiB leaves room for what the sum leaves out, such as the manifest and the
    // wrapped keys: 50 MB of sources need 51.0 MB. When the free space is unknown the check is
    // skipped, and a full disk shows up at the write.
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < bytes + (1 << 20)) {
        fail(QStringLiteral("The backup folder %1 has %2 free, the backup needs %3: no backup was made.")
                 .arg(m_target, mb(disk.bytesAvailable()), mb(bytes + (1 << 20))));
        return;
    }

    // Hidden and unfinished until the rename: a backup program or a person sees no backup there.
    QTemporaryDir partial(m_target + QStringLiteral("/.") + folderPrefix(m_manifest.centre) +
                          QStringLiteral("partial-XXXXXX"));
    if (!partial.isValid()) {
        if (!target.isWritable())
            fail(QStringLiteral("The backup folder %1 is read-only: no backup was made.").arg(m_target));
        else
            fail(QStringLiteral("Cannot write in the backup folder %1 (%2): no backup was made.")
                     .arg(m_target, partial.errorString()));
        return;
    }
    // The QTemporaryDir object ends with this method but the folder must outlive it. From here on
    // removePartial deletes it, by way of m_partial.
    partial.setAutoRemove(false);
    m_partial = partial.path();
    // Both are made even when the station has no archive, because writeManifest syncs both.
    for (const char* sub : {"data", "trash"}) {
        if (!files::MakeOwnerOnlyPath(rel(m_partial, sub))) {
            fail(
                target.isWritable()
                    ? explain(QStringLiteral("cannot make a folder"))
                    : QStringLiteral("The backup folder %1 is read-only: no backup was made.").arg(m_target));
            return;
        }
    }
    m_phase = 1;
}

// Each call copies one piece of the current source. A pass counts only if the data version stays
// the same from its first piece to its last; otherwise the source is read again from the start.
int StationBackup::copyStep() {
    if (m_source >= m_sources.size()) {
        m_phase = 2;
        return 0;
    }
    if (!m_copy) startSource();
    // startSource may have failed, and then m_copy no longer exists.
    if (m_state != State::Running) return 0;
    Copy& c = *m_copy;
    db::Connection& src = *m_sourceDbs[m_source];
    // One piece under a read transaction: writers wait for this step only, and the file holds one
    // committed state while it is read.
    try {
        // A deferred transaction: it takes the read lock with its first statement, no writer's lock.
        src.exec(QStringLiteral("BEGIN"));
        src.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const db::DbError& e) {
        // BEGIN may have succeeded before the SELECT failed; the next try needs to begin afresh.
        src.rollback();
        // Other errors go up to step(), which turns them into the failed state.
        if (e.kind() != db::ErrorKind::Busy) throw;
        if (++m_busy > kMaxBusySteps) {
            fail(QStringLiteral("The station's database %1 stayed locked: no backup was made.")
                     .arg(m_sources[m_source].from));
            return 0;
        }
        return kBusyWaitMs;
    }
    // The limit is for one unbroken stretch of waiting; a single successful read starts the count
    // anew.
    m_busy = 0;
    try {
        // Read inside the transaction, so it describes the very state the bytes below come from.
        const qint64 version = src.dataVersion();
        if (c.offset == 0) {
            c.version = version;
            // Taken again for each pass, as the commit that cut the last one short may have
            // changed the file's length.
            c.size = src.rawSize();
            // The last piece of an abandoned pass may still be going into the sum; resetting under
            // it would spoil the new one.
            c.waitHash();
            c.hash.reset();
            // What the copy holds, read at the state it is copied at.
            if (m_source == 0 || m_source == 2) readSummary(src, m_source == 2);
        } else if (version != c.version) {
            // A commit came between two pieces: the pieces read before it may be older than the rest.
            // Another pass; larger pieces make a station that stores often still let one pass through.
            src.rollback();
            c.offset = 0;
            c.again = true;
            // The larger size stays in force for the sources that follow.
            m_pagesPerStep = qMin(kMaxPagesPerStep, m_pagesPerStep * 2);
            return 0;
        }
        // With 1024 pages a step, a 10 MiB file goes in pieces of 4, 4 and 2 MiB. An empty file
        // gives 0 and is finished in this same call.
        const qint64 n = qMin<qint64>(c.size - c.offset, qint64(m_pagesPerStep) * kPageBytes);
        c.piece.resize(n);
        if (n > 0) src.readRaw(c.offset, c.piece.data(), int(n));
        // Ends the read transaction before anything is written, so a slow stick does not hold up
        // the station's writers.
        src.rollback();
        bool write = true;
        if (c.again) {
            // Pieces the last pass wrote are written again only where they differ.
            c.old.resize(n);
            // A failed seek or a short read, as past the end of a shorter earlier pass, counts as
            // different. The comparison has to come before hashPiece, which swaps piece away.
            write = !c.out.seek(c.offset) || c.out.read(c.old.data(), n) != n || c.old != c.piece;
        }
        c.hashPiece();
        // The seek is needed each time: reading the old piece moves the position, and so may
        // skipping a write. The bytes come from hashed, which the thread meanwhile only reads.
        if (write && (!c.out.seek(c.offset) || c.out.write(c.hashed) != n)) {
            fail(explain(c.out.errorString()));
            return 0;
        }
        if (write) startWriteBack(c.out, c.offset, n);
        c.offset += n;
        // endSource destroys the object c refers to, so nothing may use c after this.
        if (c.offset >= c.size) endSource();
    } catch (...) {
        src.rollback();
        throw;
    }
    return 0;
}

void StationBackup::startSource() {
    const Source& s = m_sources[m_source];
    m_copy = std::make_unique<Copy>();
    m_copy->out.setFileName(m_partial + QLatin1Char('/') + s.rel);
    // Opened for reading as well, since a repeated pass compares with what is already there. The
    // rights are narrowed before any data goes in.
    if (!m_copy->out.open(QIODevice::ReadWrite | QIODevice::Truncate) ||
        !files::MakeOwnerOnly(m_copy->out.fileName())) {
        fail(explain(m_copy->out.errorString()));
        return;
    }
    m_busy = 0;
}

// Closes the copy, records it in the manifest and moves to the next source; with m_copy empty, the
// next copyStep starts that one.
void StationBackup::endSource() {
    Copy& c = *m_copy;
    // The sum is complete only once the last piece's thread has ended.
    c.waitHash();
    // Cuts off what a longer earlier pass left: if 12 MiB were written and the database then
    // shrank to 10, the last 2 MiB go.
    if (!c.out.resize(c.size) || !c.out.flush()) {
        fail(explain(c.out.errorString()));
        return;
    }
    c.out.close();
    // The sum is filled in here, which is how hashStep knows to pass this file over.
    m_manifest.files.push_back({m_sources[m_source].rel, c.size, c.hash.result().toHex()});
    m_doneBytes += c.size;
    m_copy.reset();
    m_sourceDbs[m_source].reset();
    ++m_source;
}

void StationBackup::copySettings() {
    // Every setting but the keys (and the passphrase that wraps them): whoever finds the stick reads no key
    // there. Owner-only all the same, as the station's file is.
    const QString to = m_partial + QLatin1Char('/') + kIni;
    QFile in(m_station.iniPath());
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("Cannot read the station's settings %1: no backup was made.").arg(in.fileName()));
        return;
    }
    const QByteArray text = in.readAll();
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.flush()) {
        fail(explain(out.errorString()));
        return;
    }
    out.close();
    files::MakeOwnerOnly(to);
    {
        // sync() forces the write, so that status() can tell whether it succeeded. The block ends
        // the object before the file is used again.
        QSettings ini(to, QSettings::IniFormat);
        for (const char* key : kKeyNames)
            ini.remove(QLatin1String(key));
        ini.remove(QLatin1String(kPassphraseName));
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            fail(explain(QStringLiteral("cannot write %1").arg(to)));
            return;
        }
    }
    // QSettings may replace the file when it writes, so the rights are set once more.
    files::MakeOwnerOnly(to);
    m_doneBytes += text.size();
    // Size 0 and an empty sum leave the entry to hashStep: removing the keys has changed the file
    // since text was read.
    m_manifest.files.push_back({kIni, 0, {}});
    wrapKeys();
    if (m_state == State::Running) m_phase = 3;
}

// The keys in a small database of their own, keyed with the backup passphrase (SQLCipher's key derivation
// and encryption, as the station's databases have).
void StationBackup::wrapKeys() {
    // "none" in the manifest makes RestoreBackup mark the restored settings as lacking their keys.
    if (m_settings.backupPassphrase.isEmpty()) {
        m_manifest.keys = QStringLiteral("none");
        return;
    }
    const QString path = m_partial + QLatin1Char('/') + QLatin1String(BackupManifest::kKeysName);
    {
        // The block closes the database before hashStep reads its file.
        auto keys = db::Connection::create(path, m_settings.backupPassphrase);
        keys->exec(QStringLiteral("CREATE TABLE keys (Name TEXT PRIMARY KEY, Value TEXT NOT NULL)"));
        // Names and values are paired by position, so the order of kKeyNames must stay database
        // password first, seal key second.
        keys->exec(QStringLiteral("INSERT INTO keys (Name, Value) VALUES (?, ?), (?, ?)"),
                   {QLatin1String(kKeyNames[0]), m_settings.databasePassword, QLatin1String(kKeyNames[1]),
                    m_settings.sealKey});
    }
    m_manifest.files.push_back({QLatin1String(BackupManifest::kKeysName), 0, {}});
    m_manifest.keys = QStringLiteral("wrapped");
}

// What the copy holds, read in the read transaction its pass copies.
void StationBackup::readSummary(db::Connection& copy, bool archive) {
    // Runs again at the start of each pass, so a repeated pass overwrites the figures of the one
    // it replaces.
    const qint64 tests = copy.first(QStringLiteral("SELECT count(*) FROM reading")).value(0).toLongLong();
    if (archive) {
        m_manifest.archivedTests = tests;
        return;
    }
    m_manifest.tests = tests;
    // The newest is the row with the highest rowid, not the highest serial number as text.
    const db::Row newest =
        copy.first(QStringLiteral("SELECT Serialno FROM reading ORDER BY rowid DESC LIMIT 1"));
    m_manifest.newestSerial = newest.isEmpty() ? QString() : newest.text(0);
    // Reset first, so that a database without a seal head does not keep the values of an earlier
    // pass.
    m_manifest.sealHeadSeq = -1;
    m_manifest.sealHeadLink.clear();
    if (copy.hasTable(QStringLiteral("sealhead"))) {
        const db::Row head = copy.first(QStringLiteral("SELECT Seq, Link FROM sealhead LIMIT 1"));
        if (!head.isEmpty()) {
            m_manifest.sealHeadSeq = head.value(0).toLongLong();
            m_manifest.sealHeadLink = head.text(1);
        }
    }
}

void StationBackup::hashStep() {
    // The databases' sums were taken as they were copied.
    while (m_hashFile < m_manifest.files.size() && !m_manifest.files[m_hashFile].sha256.isEmpty())
        ++m_hashFile;
    if (m_hashFile >= m_manifest.files.size()) {
        m_phase = 4;
        return;
    }
    // A reference into the manifest: the size and sum found below are written straight into the
    // entry.
    BackupManifest::File& f = m_manifest.files[m_hashFile];
    if (!m_hash) {
        m_hash = std::make_unique<HashState>();
        m_hash->file.setFileName(m_partial + QLatin1Char('/') + f.path);
        if (!m_hash->file.open(QIODevice::ReadOnly)) {
            fail(explain(m_hash->file.errorString()));
            return;
        }
        m_hashPos = 0;
    }
    const QByteArray chunk = m_hash->file.read(kHashChunk);
    // An empty chunk can mean the end or a read error, so the error is asked for before the chunk
    // counts.
    if (m_hash->file.error() != QFileDevice::NoError) {
        fail(explain(m_hash->file.errorString()));
        return;
    }
    m_hash->hash.addData(chunk);
    m_hashPos += chunk.size();
    // The size recorded is the number of bytes actually hashed. A 9 MiB file takes three calls, of
    // 4, 4 and 1 MiB; an empty one ends in its first call.
    if (m_hash->file.atEnd()) {
        f.size = m_hashPos;
        f.sha256 = m_hash->hash.result().toHex();
        m_hash.reset();
        m_doneBytes += m_hashPos;
        m_hashPos = 0;
        ++m_hashFile;
    }
}

// Comes after all hashing, because the manifest must hold the final sizes and sums. ListBackups
// and CheckBackup take a folder without it as no complete backup.
void StationBackup::writeManifest() {
    const QString path = m_partial + QLatin1Char('/') + QLatin1String(BackupManifest::kFileName);
    QFile out(path);
    const QByteArray json = m_manifest.toJson();
    if (!out.open(QIODevice::WriteOnly) || out.write(json) != json.size() || !out.flush()) {
        fail(explain(out.errorString()));
        return;
    }
    out.close();
    // Everything on the disk before the rename makes it a backup.
    QStringList sync;
    for (const BackupManifest::File& f : m_manifest.files)
        sync << m_partial + QLatin1Char('/') + f.path;
    // The files come before the folders that name them, with the partial folder itself last.
    sync << path << rel(m_partial, "data") << rel(m_partial, "trash") << m_partial;
    for (const QString& p : sync)
        if (!files::SyncToDisk(p)) {
            fail(explain(QStringLiteral("cannot write %1 to the disk").arg(p)));
            return;
        }
    m_phase = 5;
}

void StationBackup::finish() {
    const QString base = m_target + QLatin1Char('/') + folderPrefix(m_manifest.centre) +
                         m_now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    // A second backup in the same second gets "-2" after its name, the next one "-3".
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    // Both names lie in the same target folder, so this is a plain rename and no data is copied.
    if (!QDir().rename(m_partial, name)) {
        fail(explain(QStringLiteral("cannot rename %1").arg(m_partial)));
        return;
    }
    // The folder is a backup now; with the path forgotten, removePartial can no longer delete it.
    m_partial.clear();
    files::SyncToDisk(m_target);
    m_final = name;
    m_state = State::Done;
}

// ---- Listing, pruning, checking, restoring

QStringList ListBackups(const QString& target, const QString& centre) {
    // The names carry year first and seconds last, so sorting by name puts the oldest first, which
    // PruneBackups relies on. Partial and half-deleted folders begin with a dot and do not match
    // the prefix.
    QStringList out;
    const QDir dir(target);
    const QString prefix = StationBackup::folderPrefix(centre);
    for (const QString& name :
         dir.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (QFileInfo::exists(dir.filePath(name) + QLatin1Char('/') +
                              QLatin1String(BackupManifest::kFileName)))
            out << dir.filePath(name);
    }
    return out;
}

int PruneBackups(const QString& target, const QString& centre, int keep) {
    const QStringList all = ListBackups(target, centre);
    int deleted = 0;
    // Deletes from the oldest end: with 5 backups and keep 3, indexes 0 and 1 go. A keep of 0 or
    // less counts as 1, so the newest stays.
    for (int i = 0; i + qMax(keep, 1) < all.size(); ++i) {
        // Hidden first, so that a deletion cut short leaves nothing that looks like a backup.
        const QFileInfo fi(all[i]);
        const QString hidden = fi.absolutePath() + QStringLiteral("/.deleting-") + fi.fileName();
        // A folder that cannot be renamed is left whole and not counted.
        if (!QDir().rename(all[i], hidden)) continue;
        QDir(hidden).removeRecursively();
        ++deleted;
    }
    return deleted;
}

// Returns an empty text when all is well, otherwise the first problem found. The manifest is
// handed back for the caller to use.
QString CheckBackup(const QString& backupDir, BackupManifest& manifest) {
    QFile mf(backupDir + QLatin1Char('/') + QLatin1String(BackupManifest::kFileName));
    if (!mf.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 has no manifest: it is not a complete backup").arg(backupDir);
    QString error;
    if (!BackupManifest::fromJson(mf.readAll(), manifest, error)) return error;
    bool hasMain = false;
    for (const BackupManifest::File& f : manifest.files) {
        hasMain = hasMain || f.path == rel(QStringLiteral("data"), StationFolder::kMainDbName);
        QFile file(backupDir + QLatin1Char('/') + f.path);
        if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("%1 is missing").arg(f.path);
        // Compared before the sum, as it settles a cut-off copy without reading the file.
        if (file.size() != f.size)
            return QStringLiteral("%1 has %2 bytes, the manifest says %3")
                .arg(f.path)
                .arg(file.size())
                .arg(f.size);
        files::Sha256 h;
        if (!h.addData(&file)) return QStringLiteral("%1 cannot be read").arg(f.path);
        // The comparison is of text, and toHex() gives lower-case digits, as the backup wrote
        // them.
        if (h.result().toHex() != f.sha256)
            return QStringLiteral("%1 is not as it was written (its SHA-256 differs)").arg(f.path);
    }
    if (!hasMain) return QStringLiteral("the manifest lists no main database");
    return {};
}

namespace {

// The keys a backup wrapped, opened with its passphrase; empty and `error` set when they cannot be.
QHash<QString, QString> unwrapKeys(const QString& backupDir, const QString& passphrase, QString& error) {
    QHash<QString, QString> keys;
    try {
        auto db = db::Connection::open(
            backupDir + QLatin1Char('/') + QLatin1String(BackupManifest::kKeysName), passphrase);
        for (const db::Row& r : db->query(QStringLiteral("SELECT Name, Value FROM keys")))
            keys.insert(r.text(0), r.text(1));
    } catch (const db::DbError& e) {
        // SQLCipher cannot tell a wrong key from a file that is no database, so this kind is
        // reported as a wrong passphrase.
        error = e.kind() == db::ErrorKind::NotADatabase
                    ? QStringLiteral("the passphrase does not open the backup's keys")
                    : QStringLiteral("the backup's keys cannot be read (%1)").arg(e.message());
        return {};
    }
    // A set with a key missing is refused as a whole; the empty result is what the caller tests
    // for.
    for (const char* name : kKeyNames)
        if (!keys.contains(QLatin1String(name))) {
            error = QStringLiteral("the backup's keys lack %1").arg(QLatin1String(name));
            return {};
        }
    return keys;
}

} // namespace

QString RestoreBackup(const QString& backupDir, const QString& dir, const QString& passphrase,
                      bool* keysBack) {
    if (keysBack) *keysBack = false;
    BackupManifest manifest;
    if (const QString e = CheckBackup(backupDir, manifest); !e.isEmpty()) return e;
    const QFileInfo to(QDir::cleanPath(QDir(dir).absolutePath()));
    // The final rename needs the name to be free, and an existing station is not written over.
    if (to.exists())
        return QStringLiteral("%1 exists already: a backup is restored into a new folder only")
            .arg(to.filePath());
    // The keys first: a wrong passphrase makes nothing.
    QHash<QString, QString> keys;
    // A passphrase given for a backup without wrapped keys is ignored. One left out for a backup
    // with them still restores, with the keys marked as missing.
    if (!passphrase.isEmpty() && manifest.keys == QLatin1String("wrapped")) {
        QString error;
        keys = unwrapKeys(backupDir, passphrase, error);
        if (keys.isEmpty()) return error;
    }
    if (!QDir().mkpath(to.absolutePath()))
        return QStringLiteral("cannot make the folder %1").arg(to.absolutePath());
    // Made beside the destination so that the last rename stays within one folder. It deletes
    // itself on each early return below.
    QTemporaryDir staging(to.absolutePath() + QStringLiteral("/.") + to.fileName() +
                          QStringLiteral("-restoring-XXXXXX"));
    if (!staging.isValid())
        return QStringLiteral("cannot write in %1 (%2)").arg(to.absolutePath(), staging.errorString());
    const StationFolder station(staging.path());
    for (const QString& d : {station.dataDir(), station.trashDir(), station.photoDir()})
        if (!files::MakeOwnerOnlyPath(d)) return QStringLiteral("cannot make the folder %1").arg(d);
    for (const BackupManifest::File& f : manifest.files) {
        if (f.path == QLatin1String(BackupManifest::kKeysName))
            continue; // the station keeps them in its settings
        const QString from = backupDir + QLatin1Char('/') + f.path;
        const QString copy = staging.path() + QLatin1Char('/') + f.path;
        // The manifest may name a folder other than the three made above.
        if (!QFileInfo(copy).absoluteDir().exists() &&
            !files::MakeOwnerOnlyPath(QFileInfo(copy).absolutePath()))
            return QStringLiteral("cannot make the folder for %1").arg(f.path);
        // The size is compared again because the copy is a second write, after CheckBackup read
        // the source.
        if (!QFile::copy(from, copy) || QFileInfo(copy).size() != f.size || !files::MakeOwnerOnly(copy))
            return QStringLiteral("cannot copy %1 into %2").arg(f.path, staging.path());
        files::SyncToDisk(copy);
    }
    const bool keysInSettings = manifest.keys == QLatin1String("settings");
    if (!keysInSettings) {
        QSettings ini(station.iniPath(), QSettings::IniFormat);
        // Reached with no keys when the backup has none or no passphrase was given; the mark is
        // stored in the restored settings.
        if (keys.isEmpty()) {
            ini.setValue(QStringLiteral("backup/keys_missing"), true);
        } else {
            for (auto it = keys.cbegin(); it != keys.cend(); ++it)
                ini.setValue(it.key(), it.value());
            // copySettings took this out of the file and the wrapped set does not hold it, so it
            // is put back from the argument.
            ini.setValue(QLatin1String(kPassphraseName), passphrase);
        }
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return QStringLiteral("cannot write the settings into %1").arg(staging.path());
    }
    files::MakeOwnerOnly(station.iniPath());
    files::SyncToDisk(station.iniPath());
    files::MakeOwnerOnly(staging.path());
    if (!QDir().rename(staging.path(), to.filePath()))
        return QStringLiteral("cannot rename %1 to %2").arg(staging.path(), to.filePath());
    // Only now: until the rename succeeds, a failure must still clear the staging folder away.
    staging.setAutoRemove(false);
    files::SyncToDisk(to.absolutePath());
    // True for keys that came with the settings file as well as for unwrapped ones.
    if (keysBack) *keysBack = keysInSettings || !keys.isEmpty();
    return {};
}

} // namespace fx
