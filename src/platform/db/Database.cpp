// Opens, keys and queries SQLCipher databases through the SQLite C API and turns its failures into
// DbError. A Connection owns the database handle; the statements it prepares bind QVariant values,
// step, and give back rows that share one list of column names. Transactions, bulk inserts, online
// backups and raw file reads all work on that handle, so the Connection has to outlive them. Keys
// pass through one process-wide cache guarded by a mutex. SQLITE_HAS_CODEC has to be defined
// before sqlite3.h is included, since the header declares sqlite3_key() only then.
#define SQLITE_HAS_CODEC 1
#include "platform/db/Database.h"

#include "platform/files/OwnerOnly.h"

#include <sqlcipher/sqlite3.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTime>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace fx::db {

namespace {
Q_LOGGING_CATEGORY(lcDb, "fx.db")

// SQLCipher derives a database's key from the passphrase and the file's salt (its first 16 bytes) at every
// open and attach: 64 000 rounds of PBKDF2-HMAC-SHA1 with its 3.x defaults, about 30 ms each time. The
// program opens the same files again and again (each check, the image database attached to a connection), so
// it derives a file's key once per process and gives SQLCipher that key with the salt ("x'<key><salt>'"):
// the key SQLCipher would have derived, so the files are the same as before. A new file gets its salt here.
// Where the SQLCipher in use derives otherwise, the passphrase goes to it as it is.
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// Has to equal the library's cipher_default_kdf_iter, which derivedKeysUsable() compares with it:
// another count would derive keys that do not open the existing files.
constexpr int kKdfRounds = 64000;

bool derivedKeysUsable() {
    static const bool usable = [] {
        sqlite3* m = nullptr;
        bool ok = false;
        if (sqlite3_open(":memory:", &m) == SQLITE_OK) {
            auto text = [m](const char* sql) {
                QByteArray out;
                sqlite3_stmt* st = nullptr;
                if (sqlite3_prepare_v2(m, sql, -1, &st, nullptr) == SQLITE_OK &&
                    sqlite3_step(st) == SQLITE_ROW)
                    out = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                sqlite3_finalize(st);
                return out;
            };
            ok = text("PRAGMA cipher_version").startsWith("3.") &&
                 text("PRAGMA cipher_default_kdf_iter") == QByteArray::number(kKdfRounds);
        }
        // Runs after a failed open too, since SQLite can hand back a handle with the error. The
        // statements made in text() are finalized by now; an open one would make sqlite3_close()
        // refuse.
        sqlite3_close(m);
        return ok;
    }();
    return usable;
}

// The keys derived in this process (or remembered): salt + passphrase -> "x'<key><salt>'".
std::mutex g_derivedMutex;
std::map<QByteArray, QByteArray> g_derived;

// The key SQLCipher is given for `passphrase` on a file with `salt`: derived once per process.
QByteArray deriveKey(const QByteArray& passphrase, const QByteArray& salt) {
    // Held through the derivation as well, so two threads asking for the same file do not both pay
    // for it: the second waits and finds the entry.
    const std::lock_guard<std::mutex> lock(g_derivedMutex);
    // The salt has a fixed length of 16 bytes, so putting it in front keeps the pairs apart: no
    // other salt and passphrase join to the same bytes.
    const QByteArray id = salt + passphrase;
    if (auto it = g_derived.find(id); it != g_derived.end()) return it->second;
    unsigned char key[kKeyBytes];
    // On failure the passphrase itself goes back and nothing is cached, so the next call tries
    // again.
    if (PKCS5_PBKDF2_HMAC_SHA1(passphrase.constData(), int(passphrase.size()),
                               reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                               kKdfRounds, kKeyBytes, key) != 1)
        return passphrase;
    // Two characters for x', 64 hex digits for the key, 32 for the salt and the closing quote: 99
    // characters. rememberDerivedKey() checks for exactly this length.
    const QByteArray text =
        "x'" + QByteArray(reinterpret_cast<const char*>(key), kKeyBytes).toHex() + salt.toHex() + "'";
    // An ordinary memset of a buffer that is not read again may be optimized away; OPENSSL_cleanse
    // is not.
    OPENSSL_cleanse(key, sizeof key);
    return g_derived.emplace(id, text).first->second;
}

// The salt of the database file at `path` (its first bytes), empty when it has none.
QByteArray saltOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray salt = f.read(kSaltBytes);
    // A short read means the file has fewer than 16 bytes and so no whole salt; keyFor() then
    // falls back to the passphrase.
    return salt.size() == kSaltBytes ? salt : QByteArray();
}

// What SQLCipher is given to key the file at `path` (a new one when `fresh`) with `passphrase`.
QByteArray keyFor(const QString& path, const QByteArray& passphrase, bool fresh) {
    // The result is either the passphrase unchanged or a key text with the salt in it. Callers
    // tell the two apart by comparing the result with the passphrase.
    if (passphrase.isEmpty() || !derivedKeysUsable()) return passphrase;
    QByteArray salt;
    // A file that was just created is still empty, so saltOf() would find nothing in it. The salt
    // has to come from here and reaches the file through the key text.
    if (fresh) {
        // One salt for the files a process makes (a station's working and image databases, as its archive
        // copies of them already are): they share one key, which whoever knows the passphrase derives anyway.
        static const QByteArray made = [] {
            QByteArray s(kSaltBytes, '\0');
            if (RAND_bytes(reinterpret_cast<unsigned char*>(s.data()), kSaltBytes) != 1) s.clear();
            return s;
        }();
        if (made.isEmpty()) return passphrase;
        salt = made;
    } else {
        salt = saltOf(path);
        if (salt.isEmpty()) return passphrase;
    }
    return deriveKey(passphrase, salt);
}

// Sorts by result code first and by message only for what SQLite reports under its general error
// code, such as a missing table or column. The message has to come without a context in front,
// because most tests look at how it starts.
ErrorKind kindOf(int code, const QString& msg) {
    // Extended codes carry the primary code in their low byte: SQLITE_CONSTRAINT_UNIQUE is 2067,
    // and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    const int primary = code & 0xff;
    if (primary == SQLITE_NOTADB) return ErrorKind::NotADatabase;
    if (primary == SQLITE_CORRUPT) return ErrorKind::NotADatabase;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return ErrorKind::Busy;
    if (primary == SQLITE_CANTOPEN) return ErrorKind::OpenFailed;
    if (primary == SQLITE_FULL) return ErrorKind::Full;
    if (primary == SQLITE_CONSTRAINT) return ErrorKind::Constraint;
    if (msg.startsWith(QLatin1String("no such column"))) return ErrorKind::NoSuchColumn;
    if (msg.startsWith(QLatin1String("no such table"))) return ErrorKind::NoSuchTable;
    if (msg.startsWith(QLatin1String("duplicate column name"))) return ErrorKind::DuplicateColumn;
    if (msg.contains(QLatin1String("file is encrypted or is not a database"))) return ErrorKind::NotADatabase;
    return ErrorKind::Other;
}

// Reads a column by the type of the stored value, not by the declared type of the column, so one
// column can give different QVariant types from row to row. Integers come out as qlonglong
// whatever their size.
QVariant columnValue(sqlite3_stmt* s, int i) {
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, i));
    case SQLITE_TEXT: {
        // The pointer is fetched before the byte count, and the text is copied at once: SQLite's
        // buffer is good only until the next step, reset or finalize.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(s, i)));
    }
    case SQLITE_BLOB: {
        // For a zero-length blob SQLite returns a null pointer, which makes a null QByteArray;
        // Row::packed() leaves a row with such a value unpacked.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(s, i)));
    }
    default:
        return QVariant();
    }
}

} // namespace

DbError::DbError(ErrorKind kind, const QString& message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message) {}

// ---- Row

Row::Row(std::shared_ptr<const QStringList> names, QVector<QVariant> values)
    : m_names(std::move(names)), m_values(std::move(values)) {
    // Names and values always pair up: a name without a value would read past the end.
    if (m_names && m_names->size() != m_values.size()) {
        // A row without values loses its names too, so that names(), size() and indexOf() agree
        // that it has no columns.
        if (m_values.isEmpty())
            m_names.reset();
        else
            throw DbError(ErrorKind::Other, QStringLiteral("a row of %1 values with %2 column names")
                                                .arg(m_values.size())
                                                .arg(m_names->size()));
    }
}

const QStringList& Row::names() const {
    static const QStringList empty;
    return m_names ? *m_names : empty;
}

namespace {
// The kinds of value a packed row holds, one byte before each.
enum class Packed : char { Null, Int, LongLong, Double, Latin1, Utf16, Bytes };
} // namespace

// A packed row has no m_values, so its names give the count. That holds because the constructor
// lets through only names and values of equal number, and packed() refuses a row without names.
int Row::size() const {
    return m_packed.isEmpty() ? int(m_values.size()) : int(m_names->size());
}

// For a packed row each call decodes every value anew; value() decodes just the one asked for.
QVector<QVariant> Row::values() const {
    if (m_packed.isEmpty()) return m_values;
    QVector<QVariant> out;
    out.reserve(size());
    for (int i = 0; i < size(); ++i)
        out.push_back(packedValue(i));
    return out;
}

// Puts all values into one byte block: first a table of 4-byte offsets, one per column, then for
// each value a kind byte and its data. A row of int 7, "ab" and null has a 12-byte table, the int
// at 12 (1 + 8 bytes), the text at 21 (1 + 4 + 2) and the null at 28, 29 bytes in all. A row that
// is already packed, has no names or holds a value the format cannot give back exactly is returned
// as it is.
Row Row::packed() const {
    if (!m_packed.isEmpty() || !m_names || m_values.isEmpty()) return *this;
    const int n = int(m_values.size());
    qsizetype bytes = qsizetype(n) * 4;
    // This first pass finds an upper bound for the block's size and turns away unsuitable rows
    // before anything is written. Text is counted at two bytes a character; Latin-1 text takes
    // half of that.
    for (const QVariant& v : m_values) {
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            bytes += 1;
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            bytes += 9;
            break;
        case QMetaType::QString: {
            const QString s = v.toString();
            // The format has no mark for a null string, which would come back as an empty one, so
            // such a row stays unpacked. The same goes for a null byte array below.
            if (s.isNull()) return *this;
            bytes += 5 + s.size() * 2;
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            if (b.isNull()) return *this;
            bytes += 5 + b.size();
            break;
        }
        default:
            // The second pass relies on this exit: its default branch takes whatever is left for a
            // QByteArray.
            return *this;
        }
    }
    QByteArray block;
    block.reserve(bytes);
    // The offset table has to be in place before the first value is appended, since each value's
    // offset is the block's size at that moment.
    block.resize(qsizetype(n) * 4);
    auto put = [&block](const void* p, qsizetype len) { block.append(static_cast<const char*>(p), len); };
    auto putLength = [&put](qsizetype len) {
        const quint32 l = quint32(len);
        put(&l, 4);
    };
    for (int i = 0; i < n; ++i) {
        const quint32 at = quint32(block.size());
        std::memcpy(block.data() + qsizetype(i) * 4, &at, 4);
        const QVariant& v = m_values[i];
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            block.append(char(Packed::Null));
            break;
        case QMetaType::Int:
        case QMetaType::LongLong: {
            // Both widths are stored in 8 bytes; the kind byte remembers which it was, so that an
            // int comes back as an int.
            block.append(char(v.typeId() == QMetaType::Int ? Packed::Int : Packed::LongLong));
            const qint64 x = v.toLongLong();
            put(&x, 8);
            break;
        }
        case QMetaType::Double: {
            block.append(char(Packed::Double));
            const double x = v.toDouble();
            put(&x, 8);
            break;
        }
        case QMetaType::QString: {
            const QString s = v.toString();
            // A string whose characters all lie below 256 takes one byte for each, any other takes
            // two. The stored length counts characters in both cases, not bytes.
            const bool latin1 = std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 256; });
            block.append(char(latin1 ? Packed::Latin1 : Packed::Utf16));
            putLength(s.size());
            if (latin1)
                block.append(s.toLatin1());
            else
                put(s.constData(), s.size() * 2);
            break;
        }
        default: { // QByteArray
            const QByteArray b = v.toByteArray();
            block.append(char(Packed::Bytes));
            putLength(b.size());
            block.append(b);
            break;
        }
        }
    }
    // Gives back what the first pass reserved too much, mostly for Latin-1 text.
    block.squeeze();
    Row r;
    r.m_names = m_names;
    r.m_packed = std::move(block);
    return r;
}

// Decodes one value without touching the others. The position is not checked here: value() and
// values() pass only positions below size().
QVariant Row::packedValue(int pos) const {
    const char* base = m_packed.constData();
    quint32 at = 0;
    // Offsets and numbers are copied out with memcpy because values follow each other without
    // padding and may lie at unaligned addresses.
    std::memcpy(&at, base + qsizetype(pos) * 4, 4);
    const char* p = base + at + 1;
    // Valid only for text and bytes, where a 4-byte length stands between the kind byte and the
    // data; the data then begins at p + 4.
    auto length = [p] {
        quint32 l = 0;
        std::memcpy(&l, p, 4);
        return qsizetype(l);
    };
    switch (Packed(base[at])) {
    case Packed::Null:
        return {};
    case Packed::Int:
    case Packed::LongLong: {
        qint64 x = 0;
        std::memcpy(&x, p, 8);
        return Packed(base[at]) == Packed::Int ? QVariant(int(x)) : QVariant(qlonglong(x));
    }
    case Packed::Double: {
        double x = 0;
        std::memcpy(&x, p, 8);
        return QVariant(x);
    }
    case Packed::Latin1:
        return QVariant(QString::fromLatin1(p + 4, length()));
    case Packed::Utf16: {
        QString s(length(), Qt::Uninitialized);
        std::memcpy(s.data(), p + 4, size_t(s.size()) * 2);
        return QVariant(s);
    }
    case Packed::Bytes:
        return QVariant(QByteArray(p + 4, length()));
    }
    return {};
}

// Compares without regard to case and returns the first match, so when a join yields two columns
// of one name, the later one can be reached only by position.
int Row::indexOf(const QString& name) const {
    if (!m_names) return -1;
    const int n = std::min<int>(m_names->size(), size());
    for (int i = 0; i < n; ++i)
        if (m_names->at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Row::value(int pos) const {
    if (pos < 0 || pos >= size())
        throw DbError(ErrorKind::NoSuchColumn, QStringLiteral("no column at position %1").arg(pos));
    return m_packed.isEmpty() ? m_values.at(pos) : packedValue(pos);
}

QVariant Row::value(const QString& name) const {
    const int i = indexOf(name);
    if (i < 0) throw DbError(ErrorKind::NoSuchColumn, QStringLiteral("no such column: %1").arg(name));
    return m_packed.isEmpty() ? m_values.at(i) : packedValue(i); // indexOf only finds names with a value
}

// ---- Statement

Statement::Statement(Connection* c, sqlite3_stmt* s) : m_conn(c), m_stmt(s) {}

// The source gives up its statement, so that only one of the two objects finalizes it.
Statement::Statement(Statement&& o) noexcept
    : m_conn(o.m_conn), m_stmt(o.m_stmt), m_names(std::move(o.m_names)) {
    o.m_stmt = nullptr;
}

Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        // The statement held so far has to be finalized before its pointer is overwritten, or it
        // would leak.
        if (m_stmt) sqlite3_finalize(m_stmt);
        m_conn = o.m_conn;
        m_stmt = o.m_stmt;
        m_names = std::move(o.m_names);
        o.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement() {
    if (m_stmt) sqlite3_finalize(m_stmt);
}

// Binds by the variant's own type; positions start at 1, as in SQLite. Dates go in as ISO text and
// times as HH:mm:ss, both of which sort in order of time when compared as text. Types not listed
// are bound as their string form.
Statement& Statement::bind(int pos1, const QVariant& v) {
    int rc = SQLITE_OK;
    if (v.isNull() || !v.isValid()) {
        rc = sqlite3_bind_null(m_stmt, pos1);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(m_stmt, pos1, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, pos1, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. The local array is
            // gone when this case ends, long before the statement is stepped.
            rc = sqlite3_bind_blob64(m_stmt, pos1, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            const QByteArray t = v.toDate().toString(Qt::ISODate).toUtf8();
            rc = sqlite3_bind_text64(m_stmt, pos1, t.constData(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case QMetaType::QTime: {
            const QByteArray t = v.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
            rc = sqlite3_bind_text64(m_stmt, pos1, t.constData(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, pos1, t.constData(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK) throw m_conn->lastError(QStringLiteral("bind"));
    return *this;
}

// The list starts at 0 and SQLite's parameters at 1. Parameters beyond the end of the list keep
// what they had, which is null in a new statement.
Statement& Statement::bindAll(const Params& params) {
    for (int i = 0; i < params.size(); ++i)
        bind(i + 1, params.at(i));
    return *this;
}

// True means a row is ready to be read, false that the statement has finished. Everything else, a
// busy database included, is thrown.
bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw m_conn->lastError();
}

// Both calls are needed: sqlite3_reset() alone keeps the bindings, and the next run would see the
// old values. Its return code only repeats the error of the last step, which step() has already
// thrown.
void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int i) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QVariant Statement::value(int i) const {
    return columnValue(m_stmt, i);
}

// Built at the first call and then shared, so a result of 1000 rows holds one list of names and
// not 1000.
std::shared_ptr<const QStringList> Statement::names() const {
    if (!m_names) {
        QStringList n;
        const int c = columnCount();
        n.reserve(c);
        for (int i = 0; i < c; ++i)
            n << columnName(i);
        m_names = std::make_shared<const QStringList>(std::move(n));
    }
    return m_names;
}

Row Statement::row() const {
    const int c = columnCount();
    QVector<QVariant> v;
    v.reserve(c);
    for (int i = 0; i < c; ++i)
        v << columnValue(m_stmt, i);
    return Row(names(), std::move(v));
}

// ---- Connection

struct Connection::Kept {
    std::optional<Statement> version; // PRAGMA main.schema_version
    // By name, the schema version at which the statement was prepared and the statement itself.
    // Entries of a std::map do not move, so a pointer from kept() stays good until that name is
    // erased or replaced.
    std::map<QString, std::pair<qint64, Statement>> statements;
};

Connection::Connection(sqlite3* db, QString path) : m_db(db), m_path(std::move(path)) {}

Connection::~Connection() {
    m_kept.reset(); // finalized before the database closes
    // Should a statement or backup still be open, sqlite3_close_v2() puts off the actual closing
    // until the last of them is finished.
    if (m_db) sqlite3_close_v2(m_db);
}

// Creates m_kept when needed and keeps its own statement prepared, because kept() asks for the
// version at each successful lookup.
qint64 Connection::schemaVersion() {
    if (!m_kept) m_kept = std::make_unique<Kept>();
    if (!m_kept->version) m_kept->version.emplace(prepare(QStringLiteral("PRAGMA main.schema_version")));
    Statement& st = *m_kept->version;
    const qint64 v = st.step() ? sqlite3_column_int64(st.m_stmt, 0) : -1;
    // Without the reset the statement would stay active and go on holding its read lock on the
    // database.
    st.reset();
    return v;
}

// Gives the statement kept under this name, or null when there is none or the schema has changed
// since; the caller then makes it anew with keep(). SQLite would prepare an outdated statement
// again by itself, but the column names cached in it would remain the old ones. The statement
// comes as its last user left it, without a reset.
Statement* Connection::kept(const QString& name) {
    if (!m_kept) return nullptr;
    const auto it = m_kept->statements.find(name);
    if (it == m_kept->statements.end()) return nullptr;
    if (it->second.first != schemaVersion()) {
        m_kept->statements.erase(it);
        return nullptr;
    }
    return &it->second.second;
}

Statement& Connection::keep(const QString& name, const QString& sql) {
    // Also creates m_kept, which the lines below use unchecked. The version is read before
    // preparing: if the schema changes in between, the entry looks outdated and is made again,
    // instead of passing for current.
    const qint64 version = schemaVersion();
    Statement st = prepare(sql);
    // emplace() does not replace an existing entry, so the old one has to go first. It goes only
    // after prepare() has succeeded.
    m_kept->statements.erase(name);
    return m_kept->statements.emplace(name, std::make_pair(version, std::move(st))).first->second.second;
}

std::unique_ptr<Connection> Connection::openImpl(const QString& path, const QString& key, bool create) {
    // An empty file is refused when opening, since SQLite would take it for a new database and a
    // lost one would pass for one without tables. Creating refuses an existing file, so nothing is
    // overwritten.
    const QFileInfo fi(path);
    if (!create && (!fi.exists() || !fi.isFile() || fi.size() == 0))
        throw DbError(ErrorKind::OpenFailed, QStringLiteral("database file not found: %1").arg(path));
    if (create && fi.exists())
        throw DbError(ErrorKind::OpenFailed, QStringLiteral("database file already exists: %1").arg(path));

    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // The handle gets its owner before the result is checked: SQLite usually gives one even when
    // opening fails, and it has to be closed and can still tell the error.
    std::unique_ptr<Connection> c(new Connection(raw, path));
    if (rc != SQLITE_OK) throw DbError(ErrorKind::OpenFailed, c->lastError().message());
    // A new database is its owner's only before anything is written into it; its journals take its mode.
    if (create && !files::MakeOwnerOnly(path))
        throw DbError(ErrorKind::OpenFailed, QStringLiteral("cannot make %1 owner-only").arg(path));

    // The key has to be set before the first statement, because that one already reads the file.
    const QByteArray k = keyFor(path, key.toUtf8(), create);
    if (sqlite3_key(raw, k.constData(), int(k.size())) != SQLITE_OK)
        throw c->lastError(QStringLiteral("key"));
    // Set before the first read, so that a lock held by another connection is waited for instead
    // of failing the opening at once.
    sqlite3_busy_timeout(raw, defaultBusyTimeout());
    try {
        // Keying always "succeeds"; the first read tells a wrong key or a damaged file.
        c->exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // Rollback journal (not WAL) so a transaction over the main and an attached database is atomic.
        c->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        c->exec(QStringLiteral("PRAGMA synchronous=FULL"));
    } catch (const DbError& e) {
        // An error without a kind of its own at this point is reported as an unreadable database.
        // Kinds that say more, such as Busy, go on unchanged, so a caller can try again.
        if (e.kind() == ErrorKind::Other) throw DbError(ErrorKind::NotADatabase, e.message());
        throw;
    }
    return c;
}

namespace {
std::atomic<int> g_busyTimeoutMs{2000};
} // namespace

// Reaches only connections opened from now on; one that is already open is changed with
// setBusyTimeout().
void Connection::setDefaultBusyTimeout(int ms) {
    g_busyTimeoutMs = ms;
}

int Connection::defaultBusyTimeout() {
    return g_busyTimeoutMs;
}

void Connection::setBusyTimeout(int ms) {
    sqlite3_busy_timeout(m_db, ms);
}

std::unique_ptr<Connection> Connection::open(const QString& path, const QString& key) {
    return openImpl(path, key, false);
}

std::unique_ptr<Connection> Connection::create(const QString& path, const QString& key) {
    return openImpl(path, key, true);
}

// To be called right after the failing call, since the next call on the same connection can
// replace the code and message it reads.
DbError Connection::lastError(const QString& context) const {
    const int code = sqlite3_extended_errcode(m_db);
    QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    // Sorted before the context goes in front: "bind: no such column" would no longer start with
    // the words kindOf() looks for.
    const ErrorKind k = kindOf(code, msg);
    if (!context.isEmpty()) msg = context + QStringLiteral(": ") + msg;
    return DbError(k, msg);
}

Statement Connection::prepare(const QString& sql) {
    sqlite3_stmt* s = nullptr;
    const QByteArray text = sql.toUtf8();
    // Only the first statement in the text is compiled. Anything after its semicolon is passed
    // over, so exec() and query() take one statement at a time.
    if (sqlite3_prepare_v2(m_db, text.constData(), text.size(), &s, nullptr) != SQLITE_OK) {
        if (s) sqlite3_finalize(s);
        throw lastError();
    }
    return Statement(this, s);
}

void Connection::exec(const QString& sql, const Params& params) {
    Statement s = prepare(sql);
    s.bindAll(params);
    // Rows are dropped, but the statement has to be stepped to its end: a SELECT would otherwise
    // stop at its first row.
    while (s.step()) {
    }
}

// For callers that cannot let an exception out, such as rollback(), which runs in a destructor.
// ErrorKind::None means success.
ErrorKind Connection::tryExec(const QString& sql, const Params& params) noexcept {
    try {
        exec(sql, params);
        return ErrorKind::None;
    } catch (const DbError& e) {
        return e.kind();
    } catch (...) {
        return ErrorKind::Other;
    }
}

QVector<Row> Connection::query(const QString& sql, const Params& params) {
    Statement s = prepare(sql);
    s.bindAll(params);
    QVector<Row> rows;
    while (s.step())
        rows << s.row();
    return rows;
}

// Takes one step only; the statement is finalized on return, so the rest of the result is never
// read. Without a row the result is an empty Row, on which value(0) throws.
Row Connection::first(const QString& sql, const Params& params) {
    Statement s = prepare(sql);
    s.bindAll(params);
    if (s.step()) return s.row();
    return Row();
}

ErrorKind Connection::probe(const QString& table, const QString& column) noexcept {
    // A quoted star would be looked up as a column of that name, so it stays bare.
    const QString col = column == QLatin1String("*") ? column : quoteIdent(column);
    try {
        // Preparing is enough: the engine resolves names at prepare time.
        prepare(QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(col, quoteIdent(table)));
        return ErrorKind::None;
    } catch (const DbError& e) {
        return e.kind();
    }
}

// False for any failure, not just for a missing table; probe() gives the kind where the difference
// matters.
bool Connection::hasTable(const QString& table) {
    return probe(table) == ErrorKind::None;
}

// The second column of table_info, at index 1, is the name. A table that does not exist gives no
// rows and so an empty list without a warning; after an error the names read so far are returned.
QStringList Connection::columns(const QString& table) {
    QStringList out;
    try {
        Statement s = prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table)));
        while (s.step())
            out << s.value(1).toString();
    } catch (const DbError& e) {
        qCWarning(lcDb).noquote() << "the columns of" << table << "could not be read:" << e.message();
    }
    return out;
}

qint64 Connection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_db);
}
int Connection::changes() const {
    return sqlite3_changes(m_db);
}

// IMMEDIATE takes the write lock at once, so another writer shows here as Busy and not halfway
// through the transaction, when part of the work is done.
void Connection::begin() {
    exec(QStringLiteral("BEGIN IMMEDIATE"));
}
void Connection::commit() {
    exec(QStringLiteral("COMMIT"));
}
void Connection::rollback() noexcept {
    // After some errors, a full disk among them, SQLite may already have rolled back by itself,
    // and a second ROLLBACK would only fail.
    if (inTransaction()) tryExec(QStringLiteral("ROLLBACK"));
}
bool Connection::inTransaction() const {
    return sqlite3_get_autocommit(m_db) == 0;
}

void Connection::attach(const QString& path, const QString& schema, const QString& key) {
    const QFileInfo fi(path);
    // ATTACH would create a missing file, so a wrong path is caught before it.
    if (!fi.exists() || fi.size() == 0)
        throw DbError(ErrorKind::OpenFailed, QStringLiteral("database file not found: %1").arg(path));
    // keyFor() works on UTF-8 bytes, while the key is bound as a QString. A derived key is plain
    // ASCII and converts one to one; a passphrase such as "é" is two bytes and would turn into two
    // characters, so the original string is bound for it.
    const QByteArray passphrase = key.toUtf8();
    const QByteArray k = keyFor(path, passphrase, false);
    exec(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(quoteIdent(schema)),
         {path, k == passphrase ? key : QString::fromLatin1(k)});
    try {
        exec(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(quoteIdent(schema)));
    } catch (const DbError& e) {
        // The schema is attached even though it cannot be read; detaching frees the name for
        // another try.
        tryExec(QStringLiteral("DETACH DATABASE %1").arg(quoteIdent(schema)));
        throw DbError(ErrorKind::NotADatabase, e.message());
    }
}

void Connection::detach(const QString& schema) {
    exec(QStringLiteral("DETACH DATABASE %1").arg(quoteIdent(schema)));
}

// ---- OnlineBackup

OnlineBackup::OnlineBackup(Connection& source, Connection& dest) : m_dest(dest) {
    // The arguments run from destination to source. Errors are kept on the destination connection,
    // which is why lastError() is asked of it.
    m_backup = sqlite3_backup_init(dest.handle(), "main", source.handle(), "main");
    if (!m_backup) throw dest.lastError(QStringLiteral("backup"));
}

OnlineBackup::~OnlineBackup() {
    if (m_backup) sqlite3_backup_finish(m_backup);
}

// Copies up to the given number of pages. After More or Busy the caller calls again; once the copy
// is finished, further calls return Done.
OnlineBackup::Step OnlineBackup::step(int pages) {
    if (!m_backup) return Step::Done;
    const int rc = sqlite3_backup_step(m_backup, pages);
    const int left = sqlite3_backup_remaining(m_backup);
    // The number of pages left normally falls. When it rises, say from 200 to 450, the source has
    // changed and the copy has started over. The first step has no earlier number to compare with.
    if (m_lastRemaining >= 0 && left > m_lastRemaining) ++m_restarts;
    m_lastRemaining = left;
    if (rc == SQLITE_OK) return Step::More;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return Step::Busy;
    // Finishing reports the step's error on the copy's connection.
    sqlite3_backup_finish(m_backup);
    // Cleared before a possible throw, so that the destructor does not finish the backup a second
    // time.
    m_backup = nullptr;
    if (rc == SQLITE_DONE) return Step::Done;
    const DbError e = m_dest.lastError(QStringLiteral("backup"));
    throw DbError(kindOf(rc, e.message()), e.message());
}

int OnlineBackup::pageCount() const {
    return m_backup ? sqlite3_backup_pagecount(m_backup) : 0;
}

int OnlineBackup::remaining() const {
    return m_backup ? sqlite3_backup_remaining(m_backup) : 0;
}

// ---- raw file

namespace {
// Gets the file handle SQLite itself has open for the main database. It belongs to SQLite and must
// not be closed here; without pMethods there is no open file behind it.
sqlite3_file* mainFile(sqlite3* db) {
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
        throw DbError(ErrorKind::Other, QStringLiteral("the database file cannot be read"));
    return f;
}
} // namespace

qint64 Connection::rawSize() {
    sqlite3_file* f = mainFile(m_db);
    sqlite3_int64 size = 0;
    if (f->pMethods->xFileSize(f, &size) != SQLITE_OK)
        throw DbError(ErrorKind::Other, QStringLiteral("the size of %1 cannot be read").arg(m_path));
    return size;
}

// Gives the bytes as they lie on disk, still encrypted, since decryption happens above this layer.
// A read past the end counts as an error, so offset plus bytes has to stay within rawSize().
void Connection::readRaw(qint64 offset, char* into, int bytes) {
    sqlite3_file* f = mainFile(m_db);
    const int rc = f->pMethods->xRead(f, into, bytes, offset);
    if (rc != SQLITE_OK)
        throw DbError(kindOf(rc, QString()), QStringLiteral("reading %1 failed (%2)").arg(m_path).arg(rc));
}

// The number changes when another connection has committed to the file, not through commits of
// this one, so only values from the same connection can be compared.
qint64 Connection::dataVersion() {
    return first(QStringLiteral("PRAGMA data_version")).value(0).toLongLong();
}

// ---- Transaction

namespace {
QString placeholders(int n) {
    QString out;
    out.reserve(n * 3);
    for (int i = 0; i < n; ++i)
        out += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return out;
}
} // namespace

// No column list is given, so the count has to match the table's and values go in the table's own
// order.
BulkInsert::BulkInsert(Connection& c, const QString& table, int columns)
    : m_st(c.prepare(
          QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoteIdent(table), placeholders(columns)))),
      m_utf8(columns), m_null(columns, 1) {} // a statement's parameters start as null

// Sets one value of the next row, with columns counted from 0. Text and bytes are bound without a
// copy: text lives in this column's own buffer, but a byte array is the caller's and has to stay
// alive and unchanged until insert() has run.
void BulkInsert::set(int column, const QVariant& v) {
    sqlite3_stmt* st = m_st.handle();
    const int pos = column + 1;
    int rc = SQLITE_OK;
    bool null = false;
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        null = true;
        break;
    case QMetaType::QString: {
        if (v.isNull()) {
            null = true;
            break;
        }
        const QString& s = *static_cast<const QString*>(v.constData());
        QByteArray& utf8 = m_utf8[column];
        const qsizetype n = s.size();
        const QChar* in = s.constData();
        // ASCII text has as many bytes as characters, so it is narrowed straight into the column's
        // buffer, which is used again for each row. "Zoë" stops the loop at index 2 and is
        // converted as a whole to 4 bytes.
        utf8.resize(n);
        char* out = utf8.data();
        qsizetype i = 0;
        for (; i < n && in[i].unicode() < 0x80; ++i)
            out[i] = char(in[i].unicode());
        if (i < n) utf8 = s.toUtf8(); // not plain ASCII: as bind() writes it
        rc = sqlite3_bind_text64(st, pos, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_STATIC,
                                 SQLITE_UTF8);
        break;
    }
    case QMetaType::QByteArray: {
        if (v.isNull()) {
            null = true;
            break;
        }
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        rc = sqlite3_bind_blob64(st, pos, b.constData(), sqlite3_uint64(b.size()), SQLITE_STATIC);
        break;
    }
    case QMetaType::LongLong:
        rc = sqlite3_bind_int64(st, pos, *static_cast<const qlonglong*>(v.constData()));
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(st, pos, *static_cast<const double*>(v.constData()));
        break;
    default:
        if (v.isNull()) {
            null = true;
            break;
        }
        // The remaining types, int among them, take the general way, which copies the data and
        // throws its own error.
        m_st.bind(pos, v);
        m_null[column] = 0;
        return;
    }
    if (null) {
        // The parameter is null already, from the start or from an earlier row, so there is
        // nothing to bind.
        if (m_null[column]) return;
        rc = sqlite3_bind_null(st, pos);
    }
    if (rc != SQLITE_OK) throw m_st.m_conn->lastError(QStringLiteral("bind"));
    // Written only after a successful bind, so that it describes what the statement really holds.
    m_null[column] = null ? 1 : 0;
}

void BulkInsert::insert() {
    m_st.step();
    // Makes the statement ready for new values, as SQLite refuses to bind while it is stepped.
    // Bindings survive the reset: a column not set again keeps the value of the row before.
    sqlite3_reset(m_st.handle());
}

Transaction::Transaction(Connection& c) : m_conn(c) {
    m_conn.begin();
}
Transaction::~Transaction() {
    if (!m_done) m_conn.rollback();
}
void Transaction::commit() {
    m_conn.commit();
    // Set only when the commit went through; if it throws, the destructor still rolls back.
    m_done = true;
}

QString quoteIdent(const QString& name) {
    // Backticks, not double quotes: this engine reads an unknown "name" as a string literal.
    QString n = name;
    // A backtick inside the name is doubled, or it would end the identifier early.
    n.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + n + QLatin1Char('`');
}

QString insertSql(const QString& table, const QStringList& columns) {
    QStringList names, marks;
    for (const QString& c : columns) {
        names << quoteIdent(c);
        marks << QStringLiteral("?");
    }
    // All three texts go into one arg() call, which replaces them together: a column name
    // containing %3 is left alone, while chained calls would fill it in.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoteIdent(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

namespace {

// Folds only A to Z, like SQLite's NOCASE, so "Ä" and "ä" stay different. Row::indexOf() uses Qt's
// wider comparison instead.
char16_t foldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

} // namespace

bool sameText(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (foldAscii(a[i].unicode()) != foldAscii(b[i].unicode())) return false;
    return true;
}

// Two texts have equal keys exactly when sameText() holds for them, so the key can serve in a map
// or set in its place.
QString noCaseKey(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = QChar(foldAscii(c.unicode()));
    return out;
}

// Empty means there is no derived key for this file and the passphrase itself is used. Otherwise
// the text has the form rememberDerivedKey() accepts.
QByteArray derivedKey(const QString& path, const QString& passphrase) {
    const QByteArray p = passphrase.toUtf8();
    const QByteArray k = keyFor(path, p, false);
    return k == p ? QByteArray() : k;
}

// Puts a key derived earlier into the cache, so that deriveKey() finds it and skips the rounds. An
// entry already there is kept, and a key of the wrong length (not 2 + 2 * 48 + 1 = 99 characters)
// is ignored without an error.
void rememberDerivedKey(const QString& path, const QString& passphrase, const QByteArray& key) {
    const QByteArray p = passphrase.toUtf8();
    const QByteArray salt = saltOf(path);
    // The key's text ends with the salt it was derived with: a key of another file is not taken.
    if (p.isEmpty() || !derivedKeysUsable() || salt.isEmpty() || !key.endsWith(salt.toHex() + "'") ||
        key.size() != 2 + 2 * (kKeyBytes + kSaltBytes) + 1)
        return;
    const std::lock_guard<std::mutex> lock(g_derivedMutex);
    g_derived.emplace(salt + p, key);
}

} // namespace fx::db
