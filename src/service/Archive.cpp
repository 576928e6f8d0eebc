/*
 * Moves tests and their photos between the working and archive databases, and clears either side.
 * Each operation attaches the files it needs to one connection, so that SQL can reach across them
 * and one transaction covers the changes. For a move, TestMover first prepares both sides, then
 * testsBetween() lists row ids and move() or moveChunk() hands them to moveOne(). The seal records
 * in the working database are updated inside the same transaction as the tests they belong to.
 */
#include "service/Archive.h"

#include "store/RecordSeal.h"
#include "store/StationFolder.h"

namespace fx::service {

namespace {

struct ColumnInfo {
    QString name, type;
};

QVector<ColumnInfo> tableInfo(db::Connection& c, const QString& schema, const QString& table) {
    QVector<ColumnInfo> out;
    for (const db::Row& r :
         c.query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, db::quoteIdent(table))))
        out.push_back({r.text(1), r.text(2)});
    return out;
}

} // namespace

DatabasePair WorkingPair(const StationFolder& folder) {
    return {folder.mainDb(), folder.imageDb()};
}

DatabasePair ArchivePair(const StationFolder& folder) {
    return {folder.trashMainDb(), folder.trashImageDb()};
}

// The source test database is schema "main" and the others are attached beside it. Swapping `from`
// and `to` reverses the direction: working to archive cleans up, archive to working restores.
TestMover::TestMover(const DatabasePair& from, const DatabasePair& to, const QString& key)
    : m_db(db::Connection::open(from.main, key)) {
    m_db->attach(from.image, QStringLiteral("src_img"), key);
    m_db->attach(to.main, QStringLiteral("dst"), key);
    m_db->attach(to.image, QStringLiteral("dst_img"), key);
    // The look-ups of every move: a test's photos by serial number, the tests of a date range.
    m_db->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS src_img.image1_jobno ON image1 (Jobno)"));
    // With Testdate first in the new index, the BETWEEN in testsBetween() can seek to its range
    // instead of scanning the table. Both statements can be repeated harmlessly each time a mover
    // is opened.
    m_db->exec(QStringLiteral("DROP INDEX IF EXISTS main.reading_period"));
    m_db->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS main.reading_dated ON reading "
                              "(Testdate, Result, vehicletype, cancel, Fee, Serialno)"));
    // This must come before any copying: the INSERTs name every source column, and one the target
    // lacked would make them fail.
    alignColumns(QStringLiteral("main"), QStringLiteral("dst"), QStringLiteral("reading"));
    alignColumns(QStringLiteral("src_img"), QStringLiteral("dst_img"), QStringLiteral("image1"));
    m_readingColumns = columnList(QStringLiteral("main"), QStringLiteral("reading"));
    // The seals stay in the working database's chain; a moved test is marked where it now is.
    const auto hasSeals = [this](const QString& schema) {
        return !m_db->first(QStringLiteral(
                                "SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = 'testseal'")
                                .arg(schema))
                    .isEmpty();
    };
    // Each side is checked on its own, and moveOne() leaves the seals alone on a side without the
    // table.
    m_sealsInSource = hasSeals(QStringLiteral("main"));
    m_sealsInTarget = hasSeals(QStringLiteral("dst"));
    m_imageColumns = columnList(QStringLiteral("src_img"), QStringLiteral("image1"));
}

TestMover::~TestMover() = default;

void TestMover::alignColumns(const QString& fromSchema, const QString& toSchema, const QString& table) {
    const QVector<ColumnInfo> source = tableInfo(*m_db, fromSchema, table);
    const QVector<ColumnInfo> target = tableInfo(*m_db, toSchema, table);
    db::Transaction tx(*m_db);
    // Columns are only added, never dropped or retyped. With Serialno and Fee in the source and
    // only SERIALNO in the target, just Fee is added, because SQLite ignores case in column names.
    // Only name and type carry over, so rows already in the target hold NULL there.
    for (const ColumnInfo& c : source) {
        const bool present = std::any_of(target.begin(), target.end(), [&c](const ColumnInfo& t) {
            return t.name.compare(c.name, Qt::CaseInsensitive) == 0;
        });
        if (!present)
            m_db->exec(QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3 %4")
                           .arg(toSchema, db::quoteIdent(table), db::quoteIdent(c.name), c.type));
    }
    tx.commit();
}

// Every column of the source table by name: the target has them all (see alignColumns), in whatever order.
QString TestMover::columnList(const QString& schema, const QString& table) {
    QStringList names;
    for (const ColumnInfo& c : tableInfo(*m_db, schema, table))
        names << db::quoteIdent(c.name);
    return names.join(QLatin1Char(','));
}

// The ids are a snapshot and refer to the source table only. A test that leaves the source
// afterwards is noticed by moveOne(). If `from` is after `to`, the list is empty.
QVector<qint64> TestMover::testsBetween(const QDate& from, const QDate& to) {
    QVector<qint64> out;
    db::Statement s = m_db->prepare(
        QStringLiteral("SELECT rowid FROM main.reading WHERE Testdate BETWEEN ? AND ? ORDER BY rowid"));
    s.bind(1, from).bind(2, to);
    while (s.step())
        out.push_back(s.value(0).toLongLong());
    return out;
}

bool TestMover::move(qint64 rowid) {
    db::Transaction tx(*m_db);
    const bool moved = moveOne(rowid);
    tx.commit();
    return moved;
}

// Continue the next chunk at `first` plus `taken`, not `moved`, because a vanished test is taken
// without being moved. With five ids and a `maxTests` of 2, the chunks take 2, 2 and 1. `maxTests`
// must be at least 1, or a caller's loop would not advance.
TestMover::Chunk TestMover::moveChunk(const QVector<qint64>& ids, int first, int maxTests,
                                      const std::function<bool()>& timeUp) {
    Chunk c;
    db::Transaction tx(*m_db);
    for (int i = first; i < ids.size() && c.taken < maxTests; ++i) {
        // Time is checked only after the first test, so even a slow one gets through. An empty
        // `timeUp` means no time limit.
        if (c.taken > 0 && timeUp && timeUp()) break;
        if (moveOne(ids.at(i))) ++c.moved;
        ++c.taken;
    }
    tx.commit();
    return c;
}

namespace {

// Prepares the statement on first use and reuses it later. `sql` counts only the first time, so
// each optional must always be given the same text. The reset comes before the caller binds, as
// SQLite refuses to bind a statement that is still running.
db::Statement& ready(std::optional<db::Statement>& s, db::Connection& c, const QString& sql) {
    if (!s) s.emplace(c.prepare(sql));
    s->reset();
    return *s;
}

void run(db::Statement& s) {
    while (s.step()) {
    }
    s.reset();
}

} // namespace

// Needs a transaction opened by the caller, as the copies and deletes below must stand or fall
// together.
bool TestMover::moveOne(qint64 rowid) {
    db::Statement& find =
        ready(m_serialOf, *m_db, QStringLiteral("SELECT Serialno FROM main.reading WHERE rowid = ?"));
    find.bind(1, rowid);
    if (!find.step()) return false;
    const QVariant serial = find.value(0);
    // The serial number has been read out by now, so the query is closed rather than left open
    // during the deletes.
    find.reset();
    // The serial number in Jobno links photos to their test; a test without photos copies none and
    // still moves. Both %1 marks receive the same column list, so values pair up by name whatever
    // the target's column order.
    run(ready(m_copyPhotos, *m_db,
              QStringLiteral("INSERT INTO dst_img.image1 (%1) SELECT %1 FROM src_img.image1 WHERE Jobno = ?")
                  .arg(m_imageColumns))
            .bind(1, serial));
    run(ready(m_copyTest, *m_db,
              QStringLiteral("INSERT INTO dst.reading (%1) SELECT %1 FROM main.reading WHERE rowid = ?")
                  .arg(m_readingColumns))
            .bind(1, rowid));
    // Deletes come only after both copies, which read from these same rows.
    run(ready(m_dropPhotos, *m_db, QStringLiteral("DELETE FROM src_img.image1 WHERE Jobno = ?"))
            .bind(1, serial));
    run(ready(m_dropTest, *m_db, QStringLiteral("DELETE FROM main.reading WHERE rowid = ?")).bind(1, rowid));
    // On clean-up the working database is the source, so the seal is marked as archived; on
    // restore it is the target, and the seal is marked as working again.
    if (m_sealsInSource)
        seal::SetSealPlace(*m_db, QStringLiteral("main"), serial.toString(), seal::SealPlace::Archive);
    if (m_sealsInTarget)
        seal::SetSealPlace(*m_db, QStringLiteral("dst"), serial.toString(), seal::SealPlace::Working);
    return true;
}

void ResetJobNumber(const DatabasePair& working, const DatabasePair& archive, const QString& key,
                    const QString& sealKey) {
    // Here "main" is the working test database, whereas the connection from openArchive() has the
    // archive as "main".
    auto c = db::Connection::open(working.main, key);
    c->attach(working.image, QStringLiteral("img"), key);
    c->attach(archive.main, QStringLiteral("arc"), key);
    c->attach(archive.image, QStringLiteral("arc_img"), key);
    db::Transaction tx(*c);
    c->exec(QStringLiteral("DELETE FROM main.reading"));
    c->exec(QStringLiteral("DELETE FROM img.image1"));
    c->exec(QStringLiteral("DELETE FROM main.dailyfee"));
    c->exec(QStringLiteral("UPDATE main.customer SET testcount = 0, RejCount = 0")); // both series restart
    c->exec(QStringLiteral("DELETE FROM arc.reading"));
    c->exec(QStringLiteral("DELETE FROM arc_img.image1"));
    // A new history starts a new chain of seals.
    seal::StartNewChain(*c, QStringLiteral("main"), sealKey);
    tx.commit();
}

namespace {

// Opens the archive's pair with the working test database attached as "work" (its seals follow the tests).
std::unique_ptr<db::Connection> openArchive(const DatabasePair& working, const DatabasePair& archive,
                                            const QString& key, bool* seals) {
    // Because the archive is opened first, "main.reading" in the two functions below means the
    // archived tests. The working images are not attached, as only the seals are needed from that
    // side.
    auto c = db::Connection::open(archive.main, key);
    c->attach(archive.image, QStringLiteral("arc_img"), key);
    c->attach(working.main, QStringLiteral("work"), key);
    *seals = !c->first(QStringLiteral(
                           "SELECT 1 FROM work.sqlite_master WHERE type = 'table' AND name = 'testseal'"))
                  .isEmpty();
    return c;
}

} // namespace

void EmptyArchive(const DatabasePair& working, const DatabasePair& archive, const QString& key,
                  const QString& sealKey) {
    bool seals = false;
    auto c = openArchive(working, archive, key, &seals);
    db::Transaction tx(*c);
    c->exec(QStringLiteral("DELETE FROM main.reading"));
    c->exec(QStringLiteral("DELETE FROM arc_img.image1"));
    // Recorded before the commit, so the deletions and their seal records are committed together.
    if (seals) seal::RecordArchivePurge(*c, QStringLiteral("work"), sealKey);
    tx.commit();
}

void DeleteArchivedTest(const DatabasePair& working, const DatabasePair& archive, const QString& key,
                        const QString& sealKey, const QString& serialNo) {
    bool seals = false;
    auto c = openArchive(working, archive, key, &seals);
    db::Transaction tx(*c);
    // The same serial number is Serialno in the test table and Jobno in the photo table, so both
    // deletes need it.
    c->exec(QStringLiteral("DELETE FROM main.reading WHERE Serialno = ?"), {serialNo});
    c->exec(QStringLiteral("DELETE FROM arc_img.image1 WHERE Jobno = ?"), {serialNo});
    if (seals) seal::RecordPurge(*c, QStringLiteral("work"), sealKey, serialNo);
    tx.commit();
}

} // namespace fx::service
