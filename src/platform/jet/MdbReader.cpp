// The Jet reader over mdbtools' libmdb: rows are cracked from the data page as stored, so a Null and an empty
// text stay apart and dates keep their own day count; only text is decoded by the library.
#include "platform/jet/JetReader.h"

// libmdb's header includes glib.h inside extern "C"; glib's C++ parts must come first.
#include <glib.h>
#include <mdbtools.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <type_traits>

#include <cstring>
#include <vector>

namespace fx::jet {

// Other leaves the switch and shares the final return, which also answers a value outside the
// enum.
QString typeName(Type t) {
    switch (t) {
    case Type::Boolean:
        return QStringLiteral("Boolean");
    case Type::Byte:
        return QStringLiteral("Byte");
    case Type::Integer:
        return QStringLiteral("Integer");
    case Type::LongInteger:
        return QStringLiteral("Long Integer");
    case Type::Currency:
        return QStringLiteral("Currency");
    case Type::Single:
        return QStringLiteral("Single");
    case Type::Double:
        return QStringLiteral("Double");
    case Type::DateTime:
        return QStringLiteral("Date/Time");
    case Type::Binary:
        return QStringLiteral("Binary");
    case Type::Text:
        return QStringLiteral("Text");
    case Type::Memo:
        return QStringLiteral("Memo");
    case Type::OleObject:
        return QStringLiteral("OLE Object");
    case Type::ReplicationId:
        return QStringLiteral("Replication ID");
    case Type::Decimal:
        return QStringLiteral("Decimal");
    case Type::Other:
        break;
    }
    return QStringLiteral("other");
}

namespace {

constexpr int kOffsetMask = 0x1fff; // a row's start on its page, without the lookup and deleted flags
// A memo or long binary field shorter than this header holds no value and is read as empty.
constexpr size_t kMemoHeader = MDB_MEMO_OVERHEAD;

// Only the type that columns() reports comes from here; MdbTable::cell() switches on the library's
// own type number, so a newly supported type needs a case in both.
Type typeOf(int mdbType) {
    switch (mdbType) {
    case MDB_BOOL:
        return Type::Boolean;
    case MDB_BYTE:
        return Type::Byte;
    case MDB_INT:
        return Type::Integer;
    case MDB_LONGINT:
        return Type::LongInteger;
    case MDB_MONEY:
        return Type::Currency;
    case MDB_FLOAT:
        return Type::Single;
    case MDB_DOUBLE:
        return Type::Double;
    case MDB_DATETIME:
        return Type::DateTime;
    case MDB_BINARY:
        return Type::Binary;
    case MDB_TEXT:
        return Type::Text;
    case MDB_MEMO:
        return Type::Memo;
    case MDB_OLE:
        return Type::OleObject;
    case MDB_REPID:
        return Type::ReplicationId;
    case MDB_NUMERIC:
        return Type::Decimal;
    default:
        return Type::Other;
    }
}

// Little-endian numbers straight from the page.
template <typename T> T readLe(const unsigned char* p) {
    using U =
        std::conditional_t<sizeof(T) == 8, quint64, std::conditional_t<sizeof(T) == 4, quint32, quint16>>;
    // Put together by shifts, so neither the machine's byte order nor the alignment of p matters:
    // the bytes 34 12 give 0x1234.
    U u = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        u |= U(p[i]) << (8 * i);
    // The bits are copied, not converted: 0xffff becomes -1 as a qint16, and a float or double
    // keeps its exact pattern.
    T out;
    std::memcpy(&out, &u, sizeof(T));
    return out;
}

// Takes over a string the library allocated and frees it with glib. A null pointer gives a null
// QString, which stays distinct from an empty text.
QString takeText(char* s) {
    const QString out = s ? QString::fromUtf8(s) : QString();
    g_free(s);
    return out;
}

// Owns its table definition but only borrows the database handle, so it must be destroyed before
// its MdbDatabase. Values are read out of the handle's one page buffer, which all tables of that
// database share, so finish reading one table before stepping another.
class MdbTable final : public Table {
public:
    MdbTable(MdbHandle* mdb, MdbTableDef* def) : m_mdb(mdb), m_def(def) {
        mdb_read_columns(def);
        for (unsigned i = 0; i < def->num_cols; ++i) {
            auto* c = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
            m_columns.push_back({QString::fromUtf8(c->name), typeOf(c->col_type), c->col_scale});
        }
        // One slot for each column, reused for every row; mdb_crack_row fills it.
        m_fields.resize(def->num_cols);
        m_chunk.resize(2 * MDB_PGSIZE); // a long value's piece never exceeds one page
        mdb_rewind_table(def);
    }
    ~MdbTable() override { mdb_free_tabledef(m_def); }

    QString name() const override { return QString::fromUtf8(m_def->name); }
    const QVector<Column>& columns() const override { return m_columns; }
    qint64 rowCount() const override { return m_def->num_rows; }

    // A row that was fetched but cannot be taken apart still returns true, with an error in every
    // cell, so one damaged row does not end the reading of the table.
    bool next(QVector<Cell>& row) override {
        if (!mdb_fetch_row(m_def)) return false;
        // Clears values and errors left from the caller's previous row. A column the page gives no
        // field for stays null without an error.
        row.fill(Cell{}, m_columns.size());
        // Nothing is bound, so the page of the row just read is still the current one.
        int start = 0;
        size_t size = 0;
        // The fetch has already moved cur_row past the row it found, hence the -1: after the first
        // row of a page cur_row is 1 and the row wanted is 0.
        if (mdb_find_row(m_mdb, int(m_def->cur_row) - 1, &start, &size) != 0) return failRow(row);
        const int n = mdb_crack_row(m_def, start & kOffsetMask, size, m_fields.data());
        if (n < 0) return failRow(row);
        for (int i = 0; i < n && i < m_columns.size(); ++i) {
            const MdbField& f = m_fields[i];
            // The field says which column it belongs to, and g_ptr_array_index checks no bounds,
            // so a number outside the table is dropped here.
            if (f.colnum < 0 || f.colnum >= m_columns.size()) continue;
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_def->columns, f.colnum));
            row[f.colnum] = cell(col, f);
        }
        return true;
    }

private:
    bool failRow(QVector<Cell>& row) {
        for (Cell& c : row)
            c.error = QStringLiteral("the row could not be read from its page");
        return true;
    }

    // A stored size other than the type's own gives a null and an error instead of a wrong number:
    // a Long Integer held in 2 bytes reports "stored in 2 bytes, not 4".
    Cell fixed(const MdbField& f, int size, const QVariant& v) const {
        if (f.siz != size) return {{}, QStringLiteral("stored in %1 bytes, not %2").arg(f.siz).arg(size)};
        return {v, {}};
    }

    // Booleans must be handled before the null test, which would otherwise turn every False into a
    // missing value.
    Cell cell(MdbColumn* col, const MdbField& f) {
        // A Boolean is the row's null bit itself.
        if (col->col_type == MDB_BOOL) return {QVariant(!f.is_null), {}};
        if (f.is_null) return {};
        const unsigned char* p = m_mdb->pg_buf + f.start;
        if (f.start < 0 || f.siz < 0 || f.start + f.siz > int(m_mdb->fmt->pg_size))
            return {{}, QStringLiteral("the value lies outside its page")};
        switch (col->col_type) {
        case MDB_BYTE:
            return fixed(f, 1, qint64(p[0]));
        case MDB_INT:
            return fixed(f, 2, qint64(readLe<qint16>(p)));
        case MDB_LONGINT:
            return fixed(f, 4, qint64(readLe<qint32>(p)));
        case MDB_MONEY:
            // Currency is stored as a whole number of ten-thousandths: 125000 is 12.5.
            return fixed(f, 8, double(readLe<qint64>(p)) / 10000.0);
        case MDB_FLOAT:
            return fixed(f, 4, double(readLe<float>(p)));
        case MDB_DOUBLE:
        case MDB_DATETIME:
            // A date stays a day count with the time as its fraction: 1.5 is noon on 31 December
            // 1899.
            return fixed(f, 8, readLe<double>(p));
        case MDB_BINARY:
            return {QByteArray(reinterpret_cast<const char*>(p), f.siz), {}};
        case MDB_TEXT:
            // Answered here so that an empty text is never null, whatever the library would return
            // for zero bytes.
            if (f.siz == 0) return {QString(QLatin1String("")), {}};
            return {takeText(mdb_col_to_string(m_mdb, m_mdb->pg_buf, f.start, MDB_TEXT, f.siz)), {}};
        case MDB_MEMO:
            return memo(f);
        case MDB_OLE:
            return longBinary(col, f);
        case MDB_REPID:
            if (f.siz != 16) return {{}, QStringLiteral("a replication id of %1 bytes").arg(f.siz)};
            return {takeText(mdb_uuid_to_string(m_mdb->pg_buf, f.start)), {}};
        case MDB_NUMERIC:
            return {takeText(mdb_numeric_to_string(m_mdb, f.start, col->col_scale, col->col_prec)), {}};
        default:
            return {{}, QStringLiteral("column type %1 is not read").arg(col->col_type)};
        }
    }

    // A length word beyond any photo or text a station keeps is damage: the value is not read (the reading
    // library would try to allocate it and end the process when it cannot).
    static constexpr quint32 kMaxLongValue = 64u << 20;
    static QString tooLong(quint32 declared) {
        return QStringLiteral("declares %1 bytes, more than any value of a station: not read").arg(declared);
    }

    // The top two bits of the word are not part of the length: 0x80000010 means 16 bytes. Call it
    // only once the field is known to hold a whole header.
    quint32 longLength(const MdbField& f) const {
        return readLe<quint32>(m_mdb->pg_buf + f.start) & 0x3fffffff;
    }

    Cell memo(const MdbField& f) {
        if (size_t(f.siz) < kMemoHeader) return {QString(QLatin1String("")), {}};
        if (longLength(f) > kMaxLongValue) return {QString(), tooLong(longLength(f))};
        // The library decodes into a buffer of its bind size: make it hold the whole text.
        const size_t saved = m_mdb->bind_size;
        // Three bytes of UTF-8 for each stored byte, plus 16 spare: a memo declaring 1000 bytes
        // gets at least 3016. A larger size already set is kept.
        m_mdb->bind_size = std::max<size_t>(saved, size_t(longLength(f)) * 3 + 16);
        Cell c{takeText(mdb_col_to_string(m_mdb, m_mdb->pg_buf, f.start, MDB_MEMO, f.siz)), {}};
        // The bind size belongs to the shared handle, so it must go back before anything else is
        // read through it.
        m_mdb->bind_size = saved;
        return c;
    }

    // A long binary value: inline, on one page, or a chain of pages read piece by piece.
    Cell longBinary(MdbColumn* col, const MdbField& f) {
        if (size_t(f.siz) < kMemoHeader) return {QByteArray(), {}};
        unsigned char header[kMemoHeader];
        // A copy of its own, so the later reads do not depend on what the page buffer holds by
        // then.
        std::memcpy(header, m_mdb->pg_buf + f.start, kMemoHeader);
        const quint32 declared = longLength(f);
        if (declared > kMaxLongValue) return {QByteArray(), tooLong(declared)};
        // The library finds the value through these column fields and writes each piece to
        // bind_ptr, so they must be set before the first read.
        col->cur_value_start = f.start;
        col->cur_value_len = f.siz;
        col->bind_ptr = m_chunk.data();
        QByteArray out;
        out.reserve(int(declared));
        size_t got = mdb_ole_read(m_mdb, col, header, size_t(m_chunk.size()));
        while (got > 0) {
            out.append(m_chunk.constData(), int(got));
            // Stops at the declared length even if the chain goes on. Each round adds at least one
            // byte, so a chain that loops back on itself ends too.
            if (quint32(out.size()) >= declared) break;
            got = mdb_ole_read_next(m_mdb, col, header);
        }
        // next() relies on no column being bound: with the pointer left set, the next fetch would
        // write this column's data into m_chunk.
        col->bind_ptr = nullptr;
        // The bytes that were read are returned beside the error: pieces of 4000 and 4000 for a
        // declared 10000 give 8000 bytes and "read 8000 of its 10000 bytes".
        if (quint32(out.size()) != declared)
            return {out, QStringLiteral("read %1 of its %2 bytes").arg(out.size()).arg(declared)};
        return {out, {}};
    }

    MdbHandle* m_mdb;
    MdbTableDef* m_def;
    QVector<Column> m_columns;
    std::vector<MdbField> m_fields;
    QByteArray m_chunk;
};

// Owns the library handle and closes it at the end. Tables handed out keep a plain pointer to that
// handle, so they must be gone first.
class MdbDatabase final : public Database {
public:
    explicit MdbDatabase(MdbHandle* mdb) : m_mdb(mdb) {}
    ~MdbDatabase() override { mdb_close(m_mdb); }

    QStringList tableNames() override {
        QStringList out;
        for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
            if (e->object_type == MDB_TABLE && mdb_is_user_table(e)) out << QString::fromUtf8(e->object_name);
        }
        return out;
    }

    std::unique_ptr<Table> table(const QString& name) override {
        QByteArray n = name.toUtf8();
        // The name is looked up without the user-table filter of tableNames().
        MdbTableDef* def = mdb_read_table_by_name(m_mdb, n.data(), MDB_TABLE);
        if (!def) throw Error((QStringLiteral("cannot read table ") + name).toStdString());
        return std::make_unique<MdbTable>(m_mdb, def);
    }

private:
    MdbHandle* m_mdb;
};

} // namespace

std::unique_ptr<Database> openMdb(const QString& path) {
    // Checked first so that a missing file, or a folder, gets its own message rather than "not a
    // Jet database".
    if (!QFileInfo(path).isFile()) throw Error((QStringLiteral("no such file: ") + path).toStdString());
    // Opened without MDB_WRITABLE: the library reads the file and never writes it.
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb) throw Error((QStringLiteral("not a Jet database: ") + path).toStdString());
    // tableNames() walks the catalog this call loads, so it must succeed before a database is
    // handed out. Until MdbDatabase takes the handle over, a failure has to close it here.
    if (!mdb_read_catalog(mdb, MDB_ANY)) {
        mdb_close(mdb);
        throw Error((QStringLiteral("cannot read the table list of ") + path).toStdString());
    }
    return std::make_unique<MdbDatabase>(mdb);
}

} // namespace fx::jet
