/*
 * Checks the database layer against real keyed files: opening with right and wrong keys, reading
 * rows by name and position, packing rows, bulk insertion, and transactions that span an attached
 * file. Failures surface in two ways, as a thrown DbError carrying a kind or as a kind returned by
 * probe() and tryExec(), and both are covered. Tests that need a file create it through the
 * fixture's path, and inner blocks end a connection, a bulk insert or a transaction before its
 * effect is read back.
 */
#include "platform/db/Database.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

using namespace fx::db;

namespace {

// The test framework builds a new fixture for each test, so each has its own temporary directory
// and the same file name can be used again. Connections are locals of the test body and are gone
// before the directory is removed.
struct DbFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path(const QString& n = QStringLiteral("a.db")) const { return dir.filePath(n); }
};

TEST_F(DbFixture, KeyedFileIsUnreadableWithoutItsKey) {
    {
        auto c = Connection::create(path(), QStringLiteral("hiku&t"));
        c->exec(QStringLiteral("CREATE TABLE t (a TEXT, b REAL)"));
        // The quote and the DROP inside the bound text must come back unchanged below, which shows
        // that parameters are stored as data and not run as SQL.
        c->exec(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {QStringLiteral("x'; DROP TABLE t; --"), 2.5});
    }
    EXPECT_EQ(
        Connection::open(path(), QStringLiteral("hiku&t"))->first(QStringLiteral("SELECT a FROM t")).text(0),
        QStringLiteral("x'; DROP TABLE t; --"));
    try {
        Connection::open(path(), QStringLiteral("wrong"));
        FAIL() << "opened with the wrong key";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::NotADatabase);
    }
    // The plain sqlite3 tool (installed by ./dev) sees no database in the file either.
    QProcess p;
    // Table t does exist in the file, so an error here comes from the file being unreadable and
    // not from a wrong table name. The message is checked as well as the exit code for that
    // reason.
    p.start(QStringLiteral("sqlite3"), {path(), QStringLiteral("SELECT * FROM t")});
    ASSERT_TRUE(p.waitForStarted(5000)) << "the sqlite3 tool is missing";
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("not a database"));
}

TEST_F(DbFixture, MissingEmptyAndForeignFilesFailToOpenWithTheirKinds) {
    // Turns the outcome of an open into a value that can be compared; None means that the open
    // succeeded.
    auto kindOf = [](const QString& p) {
        try {
            Connection::open(p, QStringLiteral("k"));
        } catch (const DbError& e) {
            return e.kind();
        }
        return ErrorKind::None;
    };
    EXPECT_EQ(kindOf(path(QStringLiteral("missing.db"))), ErrorKind::OpenFailed);
    QFile empty(path(QStringLiteral("empty.db")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // A file of zero bytes counts as a failed open, like a missing one, while the junk file below
    // has content and is reported as not a database.
    EXPECT_EQ(kindOf(empty.fileName()), ErrorKind::OpenFailed);
    QFile junk(path(QStringLiteral("junk.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(8192, 'z'));
    // Closing writes out what QFile still buffers, so the open below sees all 8192 bytes.
    junk.close();
    EXPECT_EQ(kindOf(junk.fileName()), ErrorKind::NotADatabase);
}

TEST_F(DbFixture, RowsByNameAndPositionAndErrorKinds) {
    auto c = Connection::create(path(), QStringLiteral("k"));
    c->exec(QStringLiteral("CREATE TABLE t (Jobno TEXT, Fee REAL, n INTEGER, photo BLOB)"));
    const QByteArray blob(32768, '\x01');
    c->exec(QStringLiteral("INSERT INTO t VALUES (?,?,?,?)"), {QStringLiteral("7"), 12.5, 3, blob});
    const Row r = c->first(QStringLiteral("SELECT * FROM t"));
    EXPECT_EQ(r.text(0), QStringLiteral("7"));
    // The column was created as Fee: names are matched without regard to case.
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("fee")).toDouble(), 12.5);
    EXPECT_EQ(r.value(2).toInt(), 3);
    EXPECT_EQ(r.value(QStringLiteral("photo")).toByteArray(), blob);
    EXPECT_THROW(r.value(QStringLiteral("nope")), DbError);
    EXPECT_EQ(c->probe(QStringLiteral("t"), QStringLiteral("nope")), ErrorKind::NoSuchColumn);
    EXPECT_EQ(c->probe(QStringLiteral("nope")), ErrorKind::NoSuchTable);
    EXPECT_EQ(c->probe(QStringLiteral("t"), QStringLiteral("Fee")), ErrorKind::None);
    EXPECT_EQ(c->tryExec(QStringLiteral("ALTER TABLE t ADD COLUMN Fee REAL")), ErrorKind::DuplicateColumn);
    // A query that finds nothing gives a row without columns: nothing can be read from it by any name.
    const Row none = c->first(QStringLiteral("SELECT * FROM t WHERE n = 99"));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(none.has(QStringLiteral("Jobno")));
    EXPECT_THROW(none.value(QStringLiteral("Jobno")), DbError);
    EXPECT_THROW(none.text(QStringLiteral("fee")), DbError);
    EXPECT_THROW(none.value(0), DbError);
    // A row built from names without values is the same empty row.
    const Row bare(std::make_shared<const QStringList>(QStringList{QStringLiteral("Jobno")}), {});
    EXPECT_FALSE(bare.has(QStringLiteral("Jobno")));
    EXPECT_THROW(bare.value(QStringLiteral("Jobno")), DbError);
}

// A packed row gives every value back as it was, of the same kind; one it cannot pack stays as it is.
TEST(PackedRow, GivesEveryValueBackOfItsKind) {
    const QStringList names{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, u"h"_s, u"i"_s};
    // The values cover the edges of each kind: a null, an integer too large for 32 bits (2 to the
    // power 40), text outside Latin-1, an empty text that is not null, bytes that begin with zero,
    // and empty bytes.
    const QVector<QVariant> values{QVariant(),
                                   QVariant(7),
                                   QVariant(qlonglong(1) << 40),
                                   QVariant(-12.25),
                                   QVariant(QStringLiteral("MH12 AB 1234")),
                                   QVariant(QStringLiteral("\u20b9 50 \u00b0C \u0928")),
                                   QVariant(QString(QLatin1String(""))),
                                   QVariant(QByteArray("\0\x01\xff", 3)),
                                   QVariant(QByteArray(""))};
    const Row packed = Row(std::make_shared<const QStringList>(names), values).packed();
    ASSERT_EQ(packed.size(), values.size());
    EXPECT_EQ(packed.values(), values);
    for (int i = 0; i < values.size(); ++i) {
        // QVariant compares numbers across types, so an int 7 that came back as a 64-bit 7 would
        // still pass the equality check; the type needs its own check.
        EXPECT_EQ(packed.value(i).typeId(), values[i].typeId()) << i;
        EXPECT_EQ(packed.value(names[i].toUpper()), values[i]) << i;
    }
    // Nine values occupy positions 0 to 8, so 9 is the first one past the end.
    EXPECT_THROW(packed.value(9), DbError);
    // A null text and a date are not packed: the row keeps them as they are.
    const QVector<QVariant> other{QVariant(QString()), QVariant(QDate(2024, 3, 5))};
    const Row kept = Row(std::make_shared<const QStringList>(QStringList{u"x"_s, u"y"_s}), other).packed();
    EXPECT_EQ(kept.values(), other);
    EXPECT_EQ(kept.value(0).typeId(), QMetaType::QString);
    // A null QString equals an empty one, so comparing the values alone would not notice a lost
    // null.
    EXPECT_TRUE(kept.value(0).toString().isNull());
}

// A bulk insert stores each value as bind() stores it, row after row: nulls before and after a value, texts
// of every length and script, bytes, numbers; a column set once keeps its value in every row.
TEST_F(DbFixture, BulkInsertStoresWhatBindStores) {
    auto c = Connection::create(path(), QStringLiteral("k"));
    // The columns have no declared type, so SQLite converts nothing on insert and typeof() shows
    // the kind that was really bound.
    c->exec(QStringLiteral("CREATE TABLE bound (v, fixed)"));
    c->exec(QStringLiteral("CREATE TABLE bulk (v, fixed)"));
    const QVariant values[] = {
        QVariant(),
        QStringLiteral("a longer plain text"),
        QVariant(),
        QVariant(),
        QStringLiteral("₹ 250, नमस्ते"),
        QStringLiteral("ab"),
        QString(),
        QString(QLatin1String("")),
        QByteArray("\0\1x", 3),
        QByteArray(),
        qint64(1) << 40,
        2.5,
        true,
        7,
        QDate(2024, 2, 29),
        QStringLiteral("end"),
    };
    const QVariant fixed = QStringLiteral("0");
    {
        BulkInsert bulk(*c, QStringLiteral("bulk"), 2);
        // Set once, outside the loop; insert() must not clear it between rows.
        bulk.set(1, fixed);
        for (const QVariant& v : values) {
            c->exec(QStringLiteral("INSERT INTO bound VALUES (?, ?)"), {v, fixed});
            bulk.set(0, v);
            bulk.insert();
        }
    }
    // Renders a table as text for comparison: typeof() tells integer from real, quote() keeps
    // NULL, an empty text and an empty blob apart, and the rowid order lines up the rows of both
    // tables.
    const auto stored = [&](const char* table) {
        QStringList out;
        for (const Row& r :
             c->query(QStringLiteral("SELECT typeof(v), quote(v), quote(fixed) FROM %1 ORDER BY "
                                     "rowid")
                          .arg(QLatin1String(table))))
            out << r.text(0) + u' ' + r.text(1) + u' ' + r.text(2);
        return out;
    };
    EXPECT_EQ(stored("bulk"), stored("bound"));
    // Two empty tables would also compare equal, so the row count is checked too.
    EXPECT_EQ(stored("bulk").size(), int(std::size(values)));
}

TEST_F(DbFixture, TransactionOverAttachedDatabaseIsAllOrNothing) {
    {
        auto img = Connection::create(path(QStringLiteral("img.db")), QStringLiteral("k"));
        img->exec(QStringLiteral("CREATE TABLE image1 (Jobno TEXT, Photo BLOB)"));
    }
    auto c = Connection::create(path(), QStringLiteral("k"));
    c->exec(QStringLiteral("CREATE TABLE reading (Serialno TEXT)"));
    // The attached file is opened with its own key, and its tables are then reached through the
    // img prefix.
    c->attach(path(QStringLiteral("img.db")), QStringLiteral("img"), QStringLiteral("k"));
    {
        // The transaction has its own block because its destructor does the rollback, which must
        // happen before the counts below are read.
        Transaction t(*c);
        c->exec(QStringLiteral("INSERT INTO reading VALUES ('1')"));
        c->exec(QStringLiteral("INSERT INTO img.image1 VALUES ('1', x'00')"));
        // no commit: both inserts must go
    }
    EXPECT_EQ(c->first(QStringLiteral("SELECT count(*) FROM reading")).value(0).toInt(), 0);
    EXPECT_EQ(c->first(QStringLiteral("SELECT count(*) FROM img.image1")).value(0).toInt(), 0);
    {
        Transaction t(*c);
        c->exec(QStringLiteral("INSERT INTO reading VALUES ('1')"));
        c->exec(QStringLiteral("INSERT INTO img.image1 VALUES ('1', x'00')"));
        t.commit();
    }
    // The rolled back insert left 0 rows, so the committed one makes exactly 1.
    EXPECT_EQ(c->first(QStringLiteral("SELECT count(*) FROM img.image1")).value(0).toInt(), 1);
    // A wrong key is reported by attach() itself, not by the first query on the attached file.
    EXPECT_THROW(c->attach(path(QStringLiteral("img.db")), QStringLiteral("bad"), QStringLiteral("wrong")),
                 DbError);
}

} // namespace
