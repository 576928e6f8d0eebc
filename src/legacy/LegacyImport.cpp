#include "legacy/LegacyImport.h"

#include "legacy/LegacyValues.h"
#include "platform/db/Database.h"
#include "platform/ui/Prompter.h"
#include "store/LegacyFiles.h"
#include "store/RecordSeal.h"
#include "store/Schema.h"
#include "store/StationCreation.h"
#include "store/StationFolder.h"
#include "store/StationProfile.h"
#include "store/Upgrade.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace fx::legacy {

namespace {

constexpr qint64 kProgressEvery = 500;

// The upgrade's only message (a failed table creation) goes into the summary, not onto a screen.
class NotePrompter final : public Prompter {
public:
    explicit NotePrompter(QStringList& notes) : m_notes(notes) {}
    void message(const QString& text, PromptIcon) override { m_notes << text; }
    bool ask(const QString&, PromptIcon) override { return false; }
    std::optional<QString> input(const QString&, const QString&) override { return std::nullopt; }

private:
    QStringList& m_notes;
};

struct Pair {
    QString name;    // as the summary names it
    QString oldPath; // empty: not in the old folder
    QString newPath;
    bool image = false;
};

QString keyOf(const jet::Column& c, const jet::Cell& cell) {
    QString v = cell.value.typeId() == QMetaType::QByteArray ? QString() : cell.value.toString();
    if (v.size() > 40) v = v.left(40) + QStringLiteral("...");
    return c.name + QLatin1Char(' ') + v;
}

// The columns the start-up upgrade would add to an old `reading`, with where each row's value comes from:
// the copy writes them at once, so the upgrade has no pass over the history left to make.
struct Appended {
    QString name, type;
    QVariant value; // when valid
    int from = -1;  // else the old column it copies, when there is one
};

QVector<Appended> appendedColumns(const QString& table, const QVector<jet::Column>& cols) {
    QVector<Appended> out;
    if (table.compare(QLatin1String("reading"), Qt::CaseInsensitive) != 0) return out;
    const auto indexOf = [&cols](const QString& name) {
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    const schema::Table& reading = schema::table(QStringLiteral("reading"));
    for (const AddedColumn& a : ReadingColumnsAdded()) {
        if (indexOf(a.name) >= 0) continue;
        out.push_back({a.name, reading.column(a.name).type, a.value,
                       a.value.isValid() || a.fromColumn.isEmpty() ? -1 : indexOf(a.fromColumn)});
    }
    return out;
}

} // namespace

void CopyTable(jet::Table& src, db::Connection& dst, const Progress& base, DatabaseSummary& sum,
               QVector<RowProblem>& problems, const ProgressFn& progress) {
    const QVector<jet::Column>& cols = src.columns();
    const QVector<Appended> appended = appendedColumns(src.name(), cols);
    const QString table = db::quoteIdent(src.name());
    QStringList defs;
    for (const jet::Column& c : cols) {
        const QString type = sqlTypeOf(c.type);
        defs << (type.isEmpty() ? db::quoteIdent(c.name) : db::quoteIdent(c.name) + QLatin1Char(' ') + type);
    }
    for (const Appended& a : appended)
        defs << db::quoteIdent(a.name) + QLatin1Char(' ') + a.type;
    dst.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    dst.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(QStringLiteral(", "))));

    // The values of a row stay here until it is inserted: the insert borrows them rather than copy them.
    QVector<jet::Cell> row;
    QVector<QVariant> values(cols.size());
    const int n = int(cols.size());
    db::BulkInsert insert(dst, src.name(), n + int(appended.size()));
    for (int i = 0; i < appended.size(); ++i)
        if (appended[i].from < 0) insert.set(n + i, appended[i].value);

    Progress p = base;
    p.rowCount = src.rowCount();
    if (progress) progress(p);
    while (src.next(row)) {
        ++p.rows;
        for (int i = 0; i < n; ++i) {
            // The first cell names the row in a problem, so it is left in place.
            Converted v = i == 0 ? convert(cols[i], row[i]) : convert(cols[i], std::move(row[i]));
            if (!v.problem.isEmpty())
                problems.push_back(
                    {sum.name, src.name(), p.rows, keyOf(cols[0], row[0]), cols[i].name, v.problem});
            if (cols[i].type == jet::Type::OleObject && !v.value.isNull()) ++sum.photos;
            values[i] = std::move(v.value);
            insert.set(i, values[i]);
        }
        for (int i = 0; i < appended.size(); ++i)
            if (appended[i].from >= 0) insert.set(n + i, values[appended[i].from]);
        insert.insert();
        if (progress && p.rows % kProgressEvery == 0) progress(p);
    }
    // A damaged page ends the table early: the rows it held are named, not lost without a word.
    if (p.rows != p.rowCount)
        problems.push_back({sum.name, src.name(), p.rows + 1, QString(), QString(),
                            QStringLiteral("the file counts %1 rows in the table, %2 could be read")
                                .arg(p.rowCount)
                                .arg(p.rows)});
    sum.rows += p.rows;
    ++sum.tables;
    p.tableDone = true;
    if (progress) progress(p);
}

namespace {

// The pages a staged database keeps in memory, in KB. A database that fits is copied, indexed and upgraded
// without reading a page back from the file (and decrypting it again), once for each index it gets.
constexpr int kCacheKb = 256 << 10;
constexpr int kDefaultCacheKb = 2000; // SQLite's own

// The station is built in a folder of its own that becomes the station only when it is complete, so its
// files need no rollback journal on disk or a sync after each step: a stopped import is thrown away whole.
std::unique_ptr<db::Connection> openStaged(const QString& path, const QString& key) {
    auto c = db::Connection::open(path, key);
    c->exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
    c->exec(QStringLiteral("PRAGMA synchronous=OFF"));
    c->exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kCacheKb));
    return c;
}

// The staged files are written without syncing: one small transaction of a normal connection puts the
// whole file on disk before it is moved into the station folder.
void finish(const QString& path, const QString& key) {
    auto c = db::Connection::open(path, key);
    db::Transaction t(*c);
    c->exec(QStringLiteral("PRAGMA user_version = 1"));
    c->exec(QStringLiteral("PRAGMA user_version = 0"));
    t.commit();
}

void copyDatabase(jet::Database& src, db::Connection& dst, const Pair& pair, DatabaseSummary& sum,
                  QVector<RowProblem>& problems, const ProgressFn& progress) {
    const QStringList tables = src.tableNames();
    db::Transaction t(dst);
    for (int i = 0; i < tables.size(); ++i) {
        std::unique_ptr<jet::Table> table;
        try {
            table = src.table(tables[i]);
        } catch (const jet::Error& e) {
            throw jet::Error(
                QStringLiteral("table %1: %2").arg(tables[i], QString::fromUtf8(e.what())).toStdString());
        }
        Progress base;
        base.database = pair.name;
        base.table = tables[i];
        base.tableIndex = i + 1;
        base.tableCount = tables.size();
        CopyTable(*table, dst, base, sum, problems, progress);
    }
    t.commit();
    sum.warnings = src.warnings();
}

// A database that will not fit in the cache with its indexes (about half as large again) is indexed with
// SQLite's own small cache: each index reads the whole table again, and a cache that holds only part of it
// keeps the pages a table scan has just left behind, so that every page is read and decrypted anyway.
void fitCache(db::Connection& c) {
    const qint64 kb = c.first(QStringLiteral("PRAGMA page_count")).value(0).toLongLong() *
                      c.first(QStringLiteral("PRAGMA page_size")).value(0).toLongLong() / 1024;
    if (kb * 3 / 2 > kCacheKb) c.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kDefaultCacheKb));
}

// What a start of the program does to an old layout, done once here so the new station is current.
void upgradeMain(db::Connection& c, QStringList& notes) {
    NotePrompter prompter(notes);
    StationProfile profile;
    RunStartupUpgrade(c, prompter, profile);
    // The old program's tests were never signed: they stay unsigned, never "put in outside the program".
    seal::MarkStoredBeforeSigning(c);
    LoadStationProfile(c, profile);
    if (c.probe(QStringLiteral("customer"), QStringLiteral("DteFormat")) == db::ErrorKind::NoSuchColumn)
        AddColumnUpgrade(c, QStringLiteral("DteFormat"));
    if (c.probe(QStringLiteral("customer"), QStringLiteral("serialno")) != db::ErrorKind::None)
        AddColumnUpgrade(c, QStringLiteral("SERIALNO"));
    EnsurePositionColumns(c);
    RunWelcomeUpgrade(c);
}

void upgradeImage(db::Connection& c) {
    EnsureLookupIndexes(c, true);
}

QString summaryPath(const StationFolder& f) {
    return f.root() + QStringLiteral("/legacy-import.txt");
}

// The files that make the station, the settings last: a folder without them is no station.
QStringList stationFiles(const StationFolder& f) {
    return {f.mainDb(), f.imageDb(), f.trashMainDb(), f.trashImageDb(), summaryPath(f), f.iniPath()};
}

// Moves the finished station into its folder; on a failure the files already moved go again.
void moveInto(const StationFolder& staged, const StationFolder& target) {
    for (const QString& d : {target.dataDir(), target.trashDir(), target.photoDir()})
        if (!QDir().mkpath(d))
            throw std::runtime_error((QStringLiteral("cannot create folder ") + d).toStdString());
    const QStringList from = stationFiles(staged), to = stationFiles(target);
    for (qsizetype i = 0; i < from.size(); ++i) {
        if (QFile::rename(from[i], to[i])) continue;
        for (qsizetype j = 0; j < i; ++j)
            QFile::remove(to[j]);
        throw std::runtime_error(
            (QStringLiteral("cannot move the new station into ") + target.root()).toStdString());
    }
}

QString relative(const QString& root, const QString& path) {
    return QDir::fromNativeSeparators(QDir(root).relativeFilePath(path));
}

QString damaged(const QString& file, const QString& why) {
    return QStringLiteral("%1 is damaged and cannot be read: %2; nothing was imported").arg(file, why);
}

constexpr char kWorkPrefix[] = ".fumetrix-import-";
constexpr char kWorkLock[] = "import.lock";
// A working folder without its lock file is an import's that died before taking it, once it is this old.
constexpr qint64 kUnlockedStaleSecs = 60;

} // namespace

QString ImportSummary::text(int maxProblems) const {
    QStringList out;
    out << QStringLiteral("Imported the old station in %1 into %2").arg(oldFolder, station);
    for (const DatabaseSummary& d : databases) {
        if (d.oldPath.isEmpty()) {
            out << QStringLiteral("  %1: not in the old folder; the new one is empty").arg(d.name);
            continue;
        }
        out << QStringLiteral("  %1: tables %2, rows %3, photos %4")
                       .arg(d.name)
                       .arg(d.tables)
                       .arg(d.rows)
                       .arg(d.photos) +
                   (d.warnings > 0 ? QStringLiteral(" (%1 warnings of the reading library)").arg(d.warnings)
                                   : QString());
    }
    if (problems.isEmpty()) {
        out << QStringLiteral("Every value was converted.");
    } else {
        out << QStringLiteral("%1 values could not be converted as they were; their rows are kept:")
                   .arg(problems.size());
        for (qsizetype i = 0; i < problems.size(); ++i) {
            if (maxProblems >= 0 && i >= maxProblems) {
                out << QStringLiteral("  and %1 more (all of them in legacy-import.txt)")
                           .arg(problems.size() - i);
                break;
            }
            const RowProblem& p = problems[i];
            if (p.column.isEmpty())
                out << QStringLiteral("  %1 %2 from row %3: %4")
                           .arg(p.database, p.table)
                           .arg(p.row)
                           .arg(p.problem);
            else
                out << QStringLiteral("  %1 %2 row %3 (%4): %5 %6")
                           .arg(p.database, p.table)
                           .arg(p.row)
                           .arg(p.key, p.column, p.problem);
        }
    }
    for (const QString& n : notes)
        out << QStringLiteral("Upgrade: ") + n;
    out << QStringLiteral("The layout is up to date; the old files were only read.");
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void RemoveStaleImportFolders(const QString& parent) {
    const QFileInfoList dirs =
        QDir(parent).entryInfoList({QLatin1String(kWorkPrefix) + QLatin1Char('*')},
                                   QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& d : dirs) {
        const QString lockPath = QDir(d.absoluteFilePath()).filePath(QLatin1String(kWorkLock));
        if (QFileInfo::exists(lockPath)) {
            QLockFile lock(lockPath);
            lock.setStaleLockTime(0);       // only an owner that is gone makes it stale, however long it runs
            if (!lock.tryLock(0)) continue; // an import running now
            lock.unlock();
        } else if (d.lastModified().secsTo(QDateTime::currentDateTime()) < kUnlockedStaleSecs) {
            continue;
        }
        QDir(d.absoluteFilePath()).removeRecursively();
    }
}

std::unique_ptr<jet::Database> OpenInReader(const QString& path) {
    return jet::openMdbInReader(path);
}

ImportSummary ImportLegacyStation(const QString& oldFolder, const QString& stationDir,
                                  const ProgressFn& progress, const Opener& open) {
    const LegacyFiles old = FindLegacyFiles(oldFolder);
    const StationFolder target(stationDir);
    if (old.main.isEmpty())
        throw std::runtime_error(
            QStringLiteral("no old main database (data/Fumetrix.mdb) in %1").arg(oldFolder).toStdString());
    for (const QString& p : stationFiles(target))
        if (QFileInfo::exists(p))
            throw std::runtime_error(
                (QStringLiteral("a station already exists in ") + target.root()).toStdString());

    const QString parent = QFileInfo(target.root()).absolutePath();
    if (!QDir().mkpath(parent))
        throw std::runtime_error((QStringLiteral("cannot create folder ") + parent).toStdString());
    RemoveStaleImportFolders(parent);

    // Every old file must open before anything is made.
    const QString oldPaths[] = {old.main, old.image, old.trashMain, old.trashImage};
    std::vector<std::unique_ptr<jet::Database>> sources;
    for (const QString& path : oldPaths) {
        try {
            sources.push_back(path.isEmpty() ? nullptr : open(path));
        } catch (const jet::Error& e) {
            throw std::runtime_error(
                damaged(relative(oldFolder, path), QString::fromUtf8(e.what())).toStdString());
        }
    }

    // The station is made in a hidden folder beside its own and moved in when it is complete: an import
    // that stops half-way (a fault, Ctrl+C, a power cut) never leaves a folder that looks like a station.
    // The folder of an import that died is cleared by the next one (above).
    QTemporaryDir work(parent + QStringLiteral("/") + QLatin1String(kWorkPrefix) + QStringLiteral("XXXXXX"));
    if (!work.isValid())
        throw std::runtime_error(
            (QStringLiteral("cannot create a working folder in ") + parent).toStdString());
    QLockFile inUse(work.filePath(QLatin1String(kWorkLock)));
    if (!inUse.tryLock(0))
        throw std::runtime_error(
            (QStringLiteral("cannot create a working folder in ") + parent).toStdString());
    const StationFolder staged(work.filePath(QStringLiteral("station")));
    const StationSettings settings;
    createStation(staged.root(), settings);

    const Pair pairs[] = {
        {QStringLiteral("data/Fumetrix.mdb"), old.main, staged.mainDb(), false},
        {QStringLiteral("data/imagestore.MDB"), old.image, staged.imageDb(), true},
        {QStringLiteral("trash/Fumetrix.mdb"), old.trashMain, staged.trashMainDb(), false},
        {QStringLiteral("trash/imagestore.MDB"), old.trashImage, staged.trashImageDb(), true},
    };
    ImportSummary sum;
    sum.oldFolder = QDir(oldFolder).absolutePath();
    sum.station = target.root();
    QString reading; // the old file being read, for a message
    try {
        for (size_t i = 0; i < std::size(pairs); ++i) {
            const Pair& p = pairs[i];
            DatabaseSummary d;
            d.name = p.oldPath.isEmpty() ? p.name : relative(oldFolder, p.oldPath);
            d.oldPath = p.oldPath;
            reading = d.name;
            // One connection copies and upgrades, so the pages it wrote are still in its cache.
            auto c = openStaged(p.newPath, settings.databasePassword);
            if (sources[i]) copyDatabase(*sources[i], *c, p, d, sum.problems, progress);
            sources[i].reset();
            fitCache(*c);
            if (p.image)
                upgradeImage(*c);
            else
                upgradeMain(*c, sum.notes);
            c.reset();
            finish(p.newPath, settings.databasePassword);
            sum.databases.push_back(d);
        }
        // The archive's tests get their unsigned seals in the working database now, as the first start
        // would give them: the new station verifies before it is started.
        auto c = db::Connection::open(staged.mainDb(), settings.databasePassword);
        c->attach(staged.trashMainDb(), QStringLiteral("arc"), settings.databasePassword);
        db::Transaction t(*c);
        seal::MarkArchivedBeforeSigning(*c, QStringLiteral("arc"));
        t.commit();
    } catch (const db::DbError& e) {
        throw std::runtime_error(
            (QStringLiteral("the new station could not be written: ") + e.message()).toStdString());
    } catch (const jet::Error& e) {
        throw std::runtime_error(damaged(reading, QString::fromUtf8(e.what())).toStdString());
    }
    QSaveFile report(summaryPath(staged));
    if (!report.open(QIODevice::WriteOnly) || report.write(sum.text().toUtf8()) < 0 || !report.commit())
        throw std::runtime_error(
            (QStringLiteral("cannot write the import summary into ") + staged.root()).toStdString());
    moveInto(staged, target);
    return sum;
}

} // namespace fx::legacy
