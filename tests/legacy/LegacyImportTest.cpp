// Importing an old station: an old-layout station of ours goes through the import and then starts with every
// current column, its tests, photos and counters; the sample Jet file imports its rows; refusals and failures
// leave nothing behind; the old files are only read.
#include "legacy/LegacyImport.h"
#include "OldLayoutStation.h"
#include "ScriptedPrompter.h"
#include "TempStation.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/StationFolder.h"
#include "store/StationProfile.h"
#include "store/Upgrade.h"

#include "store/RecordSeal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

using namespace fx;

namespace {

QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under a folder with its bytes, to show that nothing there changed.
QMap<QString, QByteArray> snapshot(const QString& dir) {
    QMap<QString, QByteArray> out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out.insert(p, bytes(p));
    }
    return out;
}

QStringList sortedLower(QStringList l) {
    for (QString& s : l)
        s = s.toLower();
    l.sort();
    return l;
}

QStringList tableDump(db::Connection& c) {
    QStringList out;
    for (const db::Row& t : c.query(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"))) {
        out << t.text(0) + QLatin1Char(' ') + t.text(1);
        if (t.text(1).startsWith(QLatin1String("CREATE TABLE")))
            for (const db::Row& r :
                 c.query(QStringLiteral("SELECT * FROM %1").arg(db::quoteIdent(t.text(0))))) {
                QStringList cells;
                for (const QVariant& v : r.values())
                    cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                out << cells.join(QLatin1Char('|'));
            }
    }
    return out;
}

// An old file whose table ends before the row count its file keeps, as after a damaged page.
class EndsEarly final : public jet::Database {
    class Table final : public jet::Table {
    public:
        explicit Table(std::unique_ptr<jet::Table> inner) : m_inner(std::move(inner)) {}
        QString name() const override { return m_inner->name(); }
        const QVector<jet::Column>& columns() const override { return m_inner->columns(); }
        qint64 rowCount() const override { return m_inner->rowCount(); }
        bool next(QVector<jet::Cell>& row) override { return ++m_read <= 2 && m_inner->next(row); }

    private:
        std::unique_ptr<jet::Table> m_inner;
        int m_read = 0;
    };

public:
    explicit EndsEarly(std::unique_ptr<jet::Database> inner) : m_inner(std::move(inner)) {}
    QStringList tableNames() override { return m_inner->tableNames(); }
    std::unique_ptr<jet::Table> table(const QString& name) override {
        auto t = m_inner->table(name);
        if (name == QLatin1String("reading")) return std::make_unique<Table>(std::move(t));
        return t;
    }

private:
    std::unique_ptr<jet::Database> m_inner;
};

// An old file one of whose tables cannot be read.
class FailsAtTable final : public jet::Database {
public:
    FailsAtTable(std::unique_ptr<jet::Database> inner, QString table)
        : m_inner(std::move(inner)), m_table(table) {}
    QStringList tableNames() override { return m_inner->tableNames(); }
    std::unique_ptr<jet::Table> table(const QString& name) override {
        if (name == m_table) throw jet::Error("damaged page");
        return m_inner->table(name);
    }

private:
    std::unique_ptr<jet::Database> m_inner;
    QString m_table;
};

struct Import {
    QTemporaryDir dir;
    QString old = dir.filePath(QStringLiteral("old"));
    QString station = dir.filePath(QStringLiteral("station"));
    QVector<legacy::Progress> progress;
    legacy::ImportSummary run() {
        return legacy::ImportLegacyStation(
            old, station, [this](const legacy::Progress& p) { progress << p; }, test::openOldLayoutFile);
    }
};

} // namespace

TEST(LegacyImport, OldLayoutStationImportsAndStartsWithEverythingIntact) {
    Import im;
    test::makeOldLayoutStation(im.old);
    const auto oldBefore = snapshot(im.old);
    const legacy::ImportSummary sum = im.run();

    ASSERT_EQ(sum.databases.size(), 4);
    EXPECT_EQ(sum.databases[0].name, QStringLiteral("data/Fumetrix.mdb"));
    EXPECT_EQ(sum.databases[0].rows, 3 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1); // tests + the single-row tables
    EXPECT_EQ(sum.databases[1].rows, 2);
    EXPECT_EQ(sum.databases[1].photos, 2);
    EXPECT_EQ(sum.databases[2].rows, 1);
    EXPECT_EQ(sum.databases[3].photos, 1);
    EXPECT_TRUE(sum.problems.isEmpty());
    EXPECT_EQ(snapshot(im.old), oldBefore);
    // Each table reports its end with all its rows.
    const auto reading = std::find_if(im.progress.begin(), im.progress.end(), [](const legacy::Progress& p) {
        return p.tableDone && p.database == QLatin1String("data/Fumetrix.mdb") &&
               p.table == QLatin1String("reading");
    });
    ASSERT_NE(reading, im.progress.end());
    EXPECT_EQ(reading->rows, 3);
    EXPECT_EQ(reading->rowCount, 3);
    EXPECT_TRUE(QFile::exists(im.station + QStringLiteral("/legacy-import.txt")));

    // It starts as any station: both databases open with the installation key.
    const StationFolder folder(im.station);
    const StationSettings settings = StationSettings::load(folder.iniPath());
    StationDatabases dbs = OpenDatabases(folder, settings.databasePassword);
    ASSERT_FALSE(dbs.failed) << dbs.error.toStdString();
    db::Connection& main = *dbs.main;
    for (const schema::Table& t : schema::tables()) {
        if (t.db != schema::Db::Main) continue;
        EXPECT_EQ(sortedLower(main.columns(t.name)), sortedLower(t.columnNames())) << t.name.toStdString();
    }

    // The old column order stays: the columns it had come first, the added ones after them.
    const QStringList cols = main.columns(QStringLiteral("reading"));
    EXPECT_EQ(cols.indexOf(QStringLiteral("SpecMr")), 76);
    EXPECT_GT(cols.indexOf(QStringLiteral("Grade")), 76);

    const auto tests = main.query(QStringLiteral("SELECT * FROM reading ORDER BY rowid"));
    ASSERT_EQ(tests.size(), 3);
    EXPECT_EQ(tests[0].text(QStringLiteral("Testdate")), QStringLiteral("2024-01-31"));
    EXPECT_EQ(tests[2].text(QStringLiteral("Testdate")), QStringLiteral("2024-02-01"));
    EXPECT_EQ(tests[0].text(QStringLiteral("Testtime")), QStringLiteral("10:15:30"));
    EXPECT_EQ(tests[0].value(QStringLiteral("O1")), QVariant(35.2));
    EXPECT_EQ(tests[0].value(QStringLiteral("RecCount")), QVariant(qint64(7)));
    EXPECT_EQ(tests[1].text(QStringLiteral("OT10")), QStringLiteral("75")); // the upgrade's fill from SpecOT
    EXPECT_EQ(tests[1].text(QStringLiteral("cancel")), QStringLiteral("0"));
    EXPECT_EQ(main.first(QStringLiteral("SELECT dte FROM dailyfee")).text(0), QStringLiteral("2024-01-31"));
    // The old program never signed its tests: they are unsigned, not "put in outside the program".
    const seal::ChainReport seals = seal::VerifyChain(main, seal::NewSealKey());
    EXPECT_TRUE(seals.clean()) << seals.inserted.join(u' ').toStdString();
    EXPECT_EQ(seals.unsignedTests, 3);
    // With the archive, as --verify reads it before the first start: its test is unsigned as well.
    main.attach(folder.trashMainDb(), QStringLiteral("arc"), settings.databasePassword);
    seal::ChainCheck withArchive;
    withArchive.archiveSchema = QStringLiteral("arc");
    const seal::ChainReport all = seal::VerifyChain(main, seal::NewSealKey(), withArchive);
    EXPECT_TRUE(all.clean()) << all.inserted.join(u' ').toStdString();
    main.detach(QStringLiteral("arc"));

    StationProfile profile;
    LoadStationProfile(main, profile);
    EXPECT_EQ(profile.StationName, QStringLiteral("OLD STATION"));
    EXPECT_EQ(profile.CommPort, 2);
    EXPECT_EQ(NextTestCount(main), 42.0);
    EXPECT_EQ(NextJobNumber(main), 1); // the old layout had no job counter: it starts at 0

    const auto photos = dbs.image->query(QStringLiteral("SELECT Jobno, Photo FROM image1 ORDER BY rowid"));
    ASSERT_EQ(photos.size(), 2);
    EXPECT_EQ(photos[0].value(1).toByteArray(), test::oldPhoto(1)); // its OLE wrapper gone
    EXPECT_EQ(photos[1].value(1).toByteArray(), test::oldPhoto(2));
    EXPECT_EQ(photos[0].text(0), tests[0].text(QStringLiteral("Serialno")));

    auto trash = db::Connection::open(folder.trashMainDb(), settings.databasePassword);
    EXPECT_EQ(trash->first(QStringLiteral("SELECT Jobno, OT1 FROM reading")).text(0), QStringLiteral("4"));
    EXPECT_EQ(sortedLower(trash->columns(QStringLiteral("reading"))),
              sortedLower(schema::table(QStringLiteral("reading")).columnNames()));

    // A start after the import finds nothing left to upgrade.
    const QStringList before = tableDump(main);
    test::ScriptedPrompter prompter;
    StationProfile again;
    RunStartupUpgrade(main, prompter, again);
    EnsurePositionColumns(main);
    RunWelcomeUpgrade(main);
    EXPECT_EQ(tableDump(main), before);
}

TEST(LegacyImport, UnconvertibleValueKeepsItsRowAndIsNamed) {
    Import im;
    test::makeOldLayoutStation(im.old, {.tests = 3, .photos = 0, .testCount = 3, .trash = false});
    test::execOnOldFile(im.old + QStringLiteral("/data/Fumetrix.mdb"),
                        QStringLiteral("UPDATE reading SET Testdate = ? WHERE Jobno = '2'"), {1e300});
    const legacy::ImportSummary sum = im.run();
    ASSERT_EQ(sum.problems.size(), 1);
    const legacy::RowProblem& p = sum.problems[0];
    EXPECT_EQ(p.table, QStringLiteral("reading"));
    EXPECT_EQ(p.row, 2);
    EXPECT_EQ(p.key, QStringLiteral("Jobno 2"));
    EXPECT_EQ(p.column, QStringLiteral("Testdate"));
    EXPECT_TRUE(sum.text().contains(QStringLiteral("reading row 2 (Jobno 2): Testdate not a date")))
        << sum.text().toStdString();
    EXPECT_TRUE(bytes(im.station + QStringLiteral("/legacy-import.txt")).contains("reading row 2 (Jobno 2)"));
    EXPECT_EQ(sum.databases[2].oldPath, QString()); // no trash in the old folder
    EXPECT_TRUE(sum.text().contains(QStringLiteral("trash/Fumetrix.mdb: not in the old folder")));

    // Rows a table could not give are named too.
    Import early;
    test::makeOldLayoutStation(early.old, {.tests = 3, .photos = 0, .testCount = 3, .trash = false});
    const auto open = [](const QString& path) -> std::unique_ptr<jet::Database> {
        return std::make_unique<EndsEarly>(test::openOldLayoutFile(path));
    };
    const legacy::ImportSummary cut = legacy::ImportLegacyStation(early.old, early.station, {}, open);
    ASSERT_EQ(cut.problems.size(), 1);
    EXPECT_TRUE(cut.text().contains(QStringLiteral(
        "data/Fumetrix.mdb reading from row 3: the file counts 3 rows in the table, 2 could be read")))
        << cut.text().toStdString();

    auto main = db::Connection::open(StationFolder(im.station).mainDb(), StationSettings().databasePassword);
    const auto rows = main->query(QStringLiteral("SELECT Jobno, Testdate FROM reading ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].value(1), QVariant(1e300));
}

TEST(LegacyImport, RefusalsAndFailuresLeaveNoStationBehind) {
    Import im;
    test::makeOldLayoutStation(im.old);
    im.run();
    // A second import into the station it made is refused and changes nothing there.
    const auto made = snapshot(im.station);
    EXPECT_THROW(im.run(), std::runtime_error);
    EXPECT_EQ(snapshot(im.station), made);

    // An old folder without its main database.
    Import empty;
    QDir().mkpath(empty.old + QStringLiteral("/data"));
    EXPECT_THROW(empty.run(), std::runtime_error);
    EXPECT_FALSE(QFile::exists(StationFolder(empty.station).mainDb()));

    // An old file that does not open, and one whose table fails part-way: no station files remain.
    Import broken;
    test::makeOldLayoutStation(broken.old);
    const auto refuse = [](const QString&) -> std::unique_ptr<jet::Database> { throw jet::Error("damaged"); };
    EXPECT_THROW(legacy::ImportLegacyStation(broken.old, broken.station, {}, refuse), std::runtime_error);
    EXPECT_FALSE(QFile::exists(StationFolder(broken.station).mainDb()));
    const auto failLate = [](const QString& path) -> std::unique_ptr<jet::Database> {
        return std::make_unique<FailsAtTable>(test::openOldLayoutFile(path), QStringLiteral("reading"));
    };
    EXPECT_THROW(legacy::ImportLegacyStation(broken.old, broken.station, {}, failLate), std::runtime_error);
    EXPECT_FALSE(QFile::exists(broken.station)); // the half-made station went with its working folder
    EXPECT_EQ(QDir(broken.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("old")});
    // The folder takes a new import once the fault is gone.
    EXPECT_NO_THROW(legacy::ImportLegacyStation(broken.old, broken.station, {}, test::openOldLayoutFile));
}

TEST(LegacyImport, SampleJetFilesImportTheirRowsWithDatesAndNumbers) {
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("OLD"));
    const QString samples =
        qEnvironmentVariable("FX_SOURCE_DIR") + QStringLiteral("/tests/fixtures/legacy-mdb/");
    QDir().mkpath(old + QStringLiteral("/Data"));
    QDir().mkpath(old + QStringLiteral("/TRASH"));
    // A Windows folder keeps its own case: Data\FUMETRIX.MDB is the main database.
    ASSERT_TRUE(QFile::copy(samples + QStringLiteral("V2003_with-password.mdb"),
                            old + QStringLiteral("/Data/FUMETRIX.MDB")));
    ASSERT_TRUE(QFile::copy(samples + QStringLiteral("V2000_types.mdb"),
                            old + QStringLiteral("/TRASH/Fumetrix.mdb")));
    const auto before = snapshot(old);
    const QString station = dir.filePath(QStringLiteral("station"));
    const legacy::ImportSummary sum = legacy::ImportLegacyStation(old, station);
    EXPECT_EQ(sum.databases[0].name, QStringLiteral("Data/FUMETRIX.MDB"));
    EXPECT_EQ(sum.databases[0].tables, 1);
    EXPECT_EQ(sum.databases[0].rows, 3);
    EXPECT_EQ(sum.databases[2].tables, 4);
    EXPECT_TRUE(sum.problems.isEmpty());
    EXPECT_EQ(snapshot(old), before);

    const StationFolder f(station);
    const QString key = StationSettings().databasePassword;
    auto main = db::Connection::open(f.mainDb(), key);
    const auto rows = main->query(QStringLiteral("SELECT * FROM Table1 ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].value(0), QVariant(qint64(3)));
    EXPECT_EQ(rows[2].text(1), QStringLiteral("Three"));

    auto trash = db::Connection::open(f.trashMainDb(), key);
    const auto typed = trash->query(QStringLiteral("SELECT * FROM Table1 ORDER BY rowid"));
    ASSERT_EQ(typed.size(), 2);
    const QVector<QVariant> want{QStringLiteral("abcdefg"),
                                 QStringLiteral("hijklmnop"),
                                 qint64(2),
                                 qint64(222),
                                 qint64(333333333),
                                 444.555,
                                 QStringLiteral("1974-09-21"),
                                 3.5,
                                 qint64(1)};
    EXPECT_EQ(typed[0].values(), want);
    EXPECT_EQ(typed[1].text(6), QStringLiteral("1981-12-12"));
    EXPECT_EQ(typed[1].value(8), QVariant(qint64(0)));
}

namespace {

// The import's reader process is the one this build made.
class BuiltReader final : public ::testing::Environment {
public:
    void SetUp() override { qputenv("FX_MDB_READER", qgetenv("FX_BINARY_DIR") + "/bin/fumetrix-mdb-reader"); }
};
const auto* const kBuiltReader = ::testing::AddGlobalTestEnvironment(new BuiltReader);

void writeScript(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList entries(const QString& dir) {
    QStringList l = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    l.sort();
    return l;
}

} // namespace

// A damaged old file ends the import with a refusal that names the file and where its reading stopped,
// whatever the reader does with it: nothing is left beside the old folder.
TEST(LegacyImport, ADamagedOldFileIsNamedAndLeavesNothingBehind) {
    const QString samples =
        qEnvironmentVariable("FX_SOURCE_DIR") + QStringLiteral("/tests/fixtures/legacy-mdb/");
    QTemporaryDir scripts;
    // A reader that crashes after part of its stream, as libmdb does on some damaged pages.
    const QString crashing = scripts.filePath(QStringLiteral("crashing-reader"));
    writeScript(crashing,
                "#!/bin/sh\n\"" + qgetenv("FX_MDB_READER") + "\" \"$@\" | head -c 2000\nkill -SEGV $$\n");
    struct Case {
        const char* name;
        QString reader; // empty: the real one
        int zeroPage;   // -1: none
        const char* said[2];
    } cases[] = {
        {"a header that is no Jet header", {}, 0, {"data/Fumetrix.mdb is damaged", "nothing was imported"}},
        {"a page that makes the reading library loop writing warnings",
         {},
         704,
         {"data/Fumetrix.mdb is damaged", "more than 100000 warnings"}},
        {"a reader that crashes in a table",
         crashing,
         -1,
         {"data/Fumetrix.mdb is damaged", "crashed (signal 11"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Import im;
        QDir().mkpath(im.old + QStringLiteral("/data"));
        QByteArray file = bytes(samples + QStringLiteral("V2000_types.mdb"));
        if (k.zeroPage >= 0)
            std::fill(file.begin() + k.zeroPage * 4096, file.begin() + (k.zeroPage + 1) * 4096, 0);
        QFile out(im.old + QStringLiteral("/data/Fumetrix.mdb"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        const QByteArray realReader = qgetenv("FX_MDB_READER");
        if (!k.reader.isEmpty()) qputenv("FX_MDB_READER", k.reader.toLocal8Bit());
        try {
            legacy::ImportLegacyStation(im.old, im.station);
            ADD_FAILURE() << "imported";
        } catch (const std::runtime_error& e) {
            for (const char* s : k.said)
                EXPECT_NE(std::string(e.what()).find(s), std::string::npos) << e.what();
            if (!k.reader.isEmpty()) {
                EXPECT_NE(std::string(e.what()).find("Table1"), std::string::npos) << e.what();
            }
        }
        qputenv("FX_MDB_READER", realReader);
        EXPECT_EQ(entries(im.dir.path()), QStringList{QStringLiteral("old")});
    }
}

// The working folder of an import that died goes with the next import; one of an import running now stays.
TEST(LegacyImport, TheNextImportRemovesAStaleWorkingFolder) {
    Import im;
    QDir().mkpath(im.old + QStringLiteral("/data"));
    QFile(im.old + QStringLiteral("/data/Fumetrix.mdb")).open(QIODevice::WriteOnly);
    const QString parent = im.dir.path();
    const auto make = [&parent](const char* name) {
        const QString d = parent + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(d + QStringLiteral("/station/data"));
        QFile f(d + QStringLiteral("/station/data/Fumetrix.db"));
        f.open(QIODevice::WriteOnly);
        f.write("half a station");
        return d;
    };
    // Died holding its lock: the owner named in it no longer runs.
    const QString dead = make(".fumetrix-import-dead01");
    {
        QFile lock(dead + QStringLiteral("/import.lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("2000000000\nfumetrix\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    // Died before taking it, long ago; and a folder just made by an import that is about to take it.
    const QString old = make(".fumetrix-import-old001");
    ASSERT_EQ(QProcess::execute(QStringLiteral("touch"),
                                {QStringLiteral("-d"), QStringLiteral("2 hours ago"), old}),
              0);
    const QString fresh = make(".fumetrix-import-new001");
    // Running now (this process holds its lock).
    const QString live = make(".fumetrix-import-live01");
    QLockFile held(live + QStringLiteral("/import.lock"));
    ASSERT_TRUE(held.tryLock(0));

    // Even an import that is refused at once clears them.
    const auto refuse = [](const QString&) -> std::unique_ptr<jet::Database> { throw jet::Error("damaged"); };
    EXPECT_THROW(legacy::ImportLegacyStation(im.old, im.station, {}, refuse), std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo::exists(live + QStringLiteral("/station/data/Fumetrix.db")));
}

// The old history is written at its final layout: the start-up upgrade finds every column it would add
// already filled and makes no pass over the tests.
TEST(LegacyImport, TheHistoryArrivesAtItsFinalLayout) {
    QTemporaryDir dir;
    test::makeOldLayoutStation(dir.path(), {.tests = 5, .photos = 0, .trash = false});
    auto old = test::openOldLayoutFile(dir.filePath(QStringLiteral("data/Fumetrix.mdb")));
    auto reading = old->table(QStringLiteral("reading"));
    const int oldColumns = int(reading->columns().size());
    test::TempStation st;
    db::Connection& main = st.main();
    legacy::DatabaseSummary sum;
    QVector<legacy::RowProblem> problems;
    legacy::CopyTable(*reading, main, {}, sum, problems);
    EXPECT_EQ(sum.rows, 5);

    // The added columns come after the old ones, in the order the upgrade adds them.
    const QStringList cols = main.columns(QStringLiteral("reading"));
    QStringList added;
    for (const AddedColumn& a : ReadingColumnsAdded())
        if (!cols.mid(0, oldColumns).contains(a.name, Qt::CaseInsensitive)) added << a.name;
    EXPECT_EQ(cols.mid(oldColumns), added);
    for (const db::Row& r : main.query(QStringLiteral("SELECT * FROM reading ORDER BY rowid"))) {
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(r.value(QStringLiteral("OT%1").arg(n)), r.value(QStringLiteral("SpecOT")));
        EXPECT_EQ(r.text(QStringLiteral("Grade")), QStringLiteral("0"));
        EXPECT_TRUE(r.isNull(QStringLiteral("Catalyst")));
        EXPECT_EQ(r.text(QStringLiteral("RPMLIMITS")), QStringLiteral("-"));
        EXPECT_EQ(r.text(QStringLiteral("KLIMIT")), QStringLiteral("0"));
    }

    // The start-up and main-screen upgrades then have no test left to rewrite.
    main.exec(QStringLiteral("CREATE TEMP TABLE rewritten (n)"));
    main.exec(QStringLiteral("CREATE TEMP TRIGGER reading_rewritten AFTER UPDATE ON main.reading "
                             "BEGIN INSERT INTO rewritten VALUES (1); END"));
    test::ScriptedPrompter prompter;
    StationProfile profile;
    RunStartupUpgrade(main, prompter, profile);
    RunWelcomeUpgrade(main);
    EXPECT_EQ(main.first(QStringLiteral("SELECT count(*) FROM rewritten")).value(0).toInt(), 0);
}
