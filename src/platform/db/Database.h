// Encrypted SQLite (SQLCipher) connection: keyed open, prepared statements, rows, transactions, ATTACH,
// blobs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_backup;

namespace fx::db {

// What went wrong, in the terms callers decide on (the engine's numbers stay in here).
enum class ErrorKind {
    None,
    NoSuchColumn, // a named column does not exist (statement or Row::value)
    NoSuchTable,  // a named table does not exist
    DuplicateColumn,
    NotADatabase, // wrong key, damaged file, or not a database at all
    OpenFailed,   // file missing or cannot be opened
    Busy,         // locked by another connection or program
    Full,         // the disk (or the file-size limit) is full
    Constraint,
    Other,
};

class DbError : public std::runtime_error {
public:
    DbError(ErrorKind kind, const QString& message);
    ErrorKind kind() const { return m_kind; }
    QString message() const { return m_message; }

private:
    ErrorKind m_kind;
    QString m_message;
};

// Bound parameters: positional, in the order of the "?" marks.
using Params = QVector<QVariant>;

// One fetched row: values by 0-based position or by column name (case-insensitive, as the old engine did).
// A row that holds no values (a query that found nothing) has no columns either: has() is false and every
// value() throws, whatever names the statement had.
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const QStringList> names, QVector<QVariant> values);
    int size() const;
    bool isEmpty() const { return size() == 0; }
    QVariant value(int pos) const;             // throws DbError(NoSuchColumn) when out of range
    QVariant value(const QString& name) const; // throws DbError(NoSuchColumn) when not in the row
    bool has(const QString& name) const { return indexOf(name) >= 0; }
    int indexOf(const QString& name) const; // -1 when the row holds no value of that name
    QString text(int pos) const { return value(pos).toString(); }
    QString text(const QString& name) const { return value(name).toString(); }
    bool isNull(int pos) const { return value(pos).isNull(); }
    bool isNull(const QString& name) const { return value(name).isNull(); }
    const QStringList& names() const;
    QVector<QVariant> values() const;
    // The same row in one block of memory, for rows kept by the hundred thousand (a report's): numbers in
    // 8 bytes, texts in one byte a letter where they can be. A row holding a value of another kind (a null
    // text, a date) stays as it is.
    Row packed() const;

private:
    QVariant packedValue(int pos) const;
    std::shared_ptr<const QStringList> m_names;
    QVector<QVariant> m_values; // empty once packed
    QByteArray m_packed;        // packed(): each value's offset, then the values
};

class Connection;

// A prepared statement. Values: QString → TEXT, integral → INTEGER, double → REAL, QByteArray → BLOB,
// null QVariant → NULL, QDate → "YYYY-MM-DD", QTime → "HH:MM:SS", bool → 0/1.
class Statement {
public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

    Statement& bind(int pos1, const QVariant& v); // 1-based, as SQLite counts
    Statement& bindAll(const Params& params);
    bool step();  // true when a row is available; throws DbError on failure
    void reset(); // ready to step again with new bindings
    int columnCount() const;
    QString columnName(int i) const;
    QVariant value(int i) const;
    Row row() const; // the current row
    std::shared_ptr<const QStringList> names() const;
    // For a caller that reads many values as SQLite holds them, without a QVariant for each.
    sqlite3_stmt* handle() const { return m_stmt; }

private:
    friend class Connection;
    friend class BulkInsert;
    Statement(Connection* c, sqlite3_stmt* s);
    Connection* m_conn = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    mutable std::shared_ptr<const QStringList> m_names;
};

class Connection {
public:
    // Opens an existing file and checks the key with a first statement.
    // Missing or 0-byte file: OpenFailed; wrong key or damaged: NotADatabase; locked: Busy.
    static std::unique_ptr<Connection> open(const QString& path, const QString& key);
    // Creates a new, empty encrypted database (the file must not exist).
    static std::unique_ptr<Connection> create(const QString& path, const QString& key);
    // How long a statement waits for another connection's lock before it fails with Busy: 2000 ms, unless a
    // test that holds a lock on purpose shortens it. Connections opened afterwards take it.
    static void setDefaultBusyTimeout(int ms);
    static int defaultBusyTimeout();
    // The same for this connection alone.
    void setBusyTimeout(int ms);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QString path() const { return m_path; }

    Statement prepare(const QString& sql);
    void exec(const QString& sql, const Params& params = {});                  // throws DbError
    ErrorKind tryExec(const QString& sql, const Params& params = {}) noexcept; // errors returned, not thrown
    QVector<Row> query(const QString& sql, const Params& params = {});
    // First row, or an empty Row (no names, no values) when there is none.
    Row first(const QString& sql, const Params& params = {});
    // Probes whether `column` exists in `table` by selecting it: None, NoSuchColumn or NoSuchTable.
    ErrorKind probe(const QString& table, const QString& column = QStringLiteral("*")) noexcept;
    bool hasTable(const QString& table);
    QStringList columns(const QString& table); // in table order; empty when the table is missing

    qint64 lastInsertRowId() const;
    int changes() const;

    void begin();
    void commit();
    void rollback() noexcept;
    bool inTransaction() const;

    void attach(const QString& path, const QString& schema, const QString& key);
    void detach(const QString& schema);

    // Statements on the main database kept prepared for this connection's life, for a step done often
    // whose text is built from a table's columns: kept() gives the one kept under `name`, or none when the
    // main database's tables changed since it was kept (a column added); keep() prepares `sql` and keeps it.
    // Reset a kept statement after use.
    Statement* kept(const QString& name);
    Statement& keep(const QString& name, const QString& sql);

    // The main database file as it lies on the disk (still encrypted), read through this connection's own
    // file handle: a second handle on the file, once closed, would drop the locks SQLite holds on it in this
    // process. Only inside a transaction that has read the database, so no writer changes the file meanwhile.
    qint64 rawSize();
    void readRaw(qint64 offset, char* into, int bytes); // throws DbError
    // Changes with every commit another connection made to the database since this one last looked.
    qint64 dataVersion();

    sqlite3* handle() const { return m_db; }
    DbError lastError(const QString& context = {}) const;

private:
    Connection(sqlite3* db, QString path);
    static std::unique_ptr<Connection> openImpl(const QString& path, const QString& key, bool create);
    qint64 schemaVersion();
    sqlite3* m_db = nullptr;
    QString m_path;
    struct Kept;
    std::unique_ptr<Kept> m_kept;
};

// Copies a whole database into another one, page by page, while other connections go on writing
// (SQLite's online backup). Each step holds the source's read lock for its own pages only; a change made
// to the source meanwhile by another connection starts the copy over at the next step, so a finished copy
// is always the source as it was at one moment. Both databases must be keyed alike (the pages are
// decrypted from the source and encrypted again for the copy).
class OnlineBackup {
public:
    OnlineBackup(Connection& source, Connection& dest); // throws DbError
    ~OnlineBackup();
    OnlineBackup(const OnlineBackup&) = delete;
    OnlineBackup& operator=(const OnlineBackup&) = delete;

    enum class Step { More, Busy, Done };
    // Copies up to `pages` pages. Busy: a writer holds the source just now (try again a moment later).
    // Throws DbError when the copy cannot go on (disk full, the copy's folder gone, ...).
    Step step(int pages);
    int pageCount() const; // of the source, as the last step saw it
    int remaining() const; // pages still to copy
    int restarts() const { return m_restarts; }

private:
    Connection& m_dest;
    sqlite3_backup* m_backup = nullptr;
    int m_lastRemaining = -1;
    int m_restarts = 0;
};

// Inserts row after row into one table with one statement, for a copy of many rows: each column is set
// as bind() would bind it, but without a copy of each value, and keeps its value from row to row until it is
// set again (a value the same in every row is set once). A byte array's bytes are lent, so a value set must
// stay as it is while it is used; a text is written as UTF-8 into a buffer of its column, kept from row to
// row; a column null in the row before is not bound again.
class BulkInsert {
public:
    BulkInsert(Connection& c, const QString& table, int columns); // throws DbError
    void set(int column, const QVariant& v);                      // 0-based
    void insert();                                                // throws DbError

private:
    Statement m_st;
    QVector<QByteArray> m_utf8;
    QVector<char> m_null; // the column is bound to null
};

// Rolls back unless commit() was called: the storing steps are all-or-nothing.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    void commit();

private:
    Connection& m_conn;
    bool m_done = false;
};

// Quotes an identifier for SQL text (backticks) (table and column names come only from our own schema).
QString quoteIdent(const QString& name);
// "INSERT INTO t (a, b) VALUES (?, ?)": the table and the columns quoted, a placeholder for each column.
QString insertSql(const QString& table, const QStringList& columns);

// Stored text compares as the old database compared it, without regard to case: SQL puts kNoCase after a
// comparison or grouping of stored text ("Result = 'PASS'" + kNoCase), code uses sameText and noCaseKey.
// All of them fold the letters A-Z only, as SQLite's NOCASE does, so a count made in SQL and one made in
// code agree.
inline constexpr QLatin1String kNoCase(" COLLATE NOCASE");
bool sameText(QStringView a, QStringView b);
// The key that two texts share exactly when sameText holds (grouping and sorting in code).
QString noCaseKey(const QString& text);

// An open derives the key of a file from the passphrase and the file's salt once per process. derivedKey
// gives that key for the existing file at `path` (derived here unless it was already); rememberDerivedKey
// hands a key got so to another process, whose opens of files with that salt then derive nothing (the test
// suite opens copies of one station in every test process). Empty, and nothing remembered, where the
// passphrase goes to SQLCipher as it is or the file has no salt.
QByteArray derivedKey(const QString& path, const QString& passphrase);
void rememberDerivedKey(const QString& path, const QString& passphrase, const QByteArray& key);

} // namespace fx::db
