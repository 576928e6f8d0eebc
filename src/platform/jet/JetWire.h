// The stream between the Jet reader process and the program: frames of a kind byte and a payload, each
// preceded by its length, with the values of a row in a compact binary form. Used by both ends only.
#pragma once

#include "platform/jet/JetReader.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstring>

namespace fx::jet::wire {

enum Kind : char {
    Tables = 'N', // the table list: u32 count, strings
    Fatal = 'F',  // the file could not be opened: string
    Table =
        'T', // a table starts: string name, i64 row count, u32 columns, each string name, u32 type, i32 scale
    TableFailed = 'X', // a table could not be read: string name, string message
    Rows = 'R',        // u32 rows, each one cell per column
    TableEnd = 'E',
    Done = 'D',
};

// A frame larger than this is damage, never a row: the program refuses it.
constexpr quint32 kMaxFrame = 256u << 20;
// The reader sends rows in batches of about this size.
constexpr int kBatchBytes = 256 << 10;

class Writer {
public:
    explicit Writer(char kind) {
        m_out.resize(kBatchBytes + (64 << 10));
        raw("\0\0\0\0", 4);
        raw(&kind, 1);
    }
    Writer& u32(quint32 v) { return raw(&v, 4); }
    Writer& i64(qint64 v) { return raw(&v, 8); }
    Writer& f64(double v) { return raw(&v, 8); }
    Writer& str(const QString& s) {
        u32(quint32(s.size()));
        return raw(s.constData(), size_t(s.size()) * 2);
    }
    Writer& bytes(const QByteArray& b) {
        u32(quint32(b.size()));
        return raw(b.constData(), size_t(b.size()));
    }
    Writer& byte(quint8 b) { return raw(&b, 1); }
    Writer& cell(const Cell& c);
    int size() const { return int(m_size); }
    // Overwrites a number written earlier, `at` bytes into the payload (after the kind byte).
    void patchU32(int at, quint32 v) { std::memcpy(m_out.data() + 5 + at, &v, 4); }
    // The frame with its length in front.
    const QByteArray& frame() {
        m_out.truncate(m_size);
        const quint32 n = quint32(m_size - 4);
        std::memcpy(m_out.data(), &n, 4);
        return m_out;
    }

private:
    // The bytes go straight into a buffer of a batch's size, grown only for a larger frame: a batch is
    // written a few bytes at a time, far too often for QByteArray::append.
    Writer& raw(const void* p, size_t n) {
        if (m_size + qsizetype(n) > m_out.size())
            m_out.resize(std::max(m_size + qsizetype(n), 2 * m_out.size()));
        std::memcpy(m_out.data() + m_size, p, n);
        m_size += qsizetype(n);
        return *this;
    }
    QByteArray m_out;
    qsizetype m_size = 0;
};

// Reads one frame's payload (after its kind byte); a read past the end marks the frame as damaged.
class Reader {
public:
    Reader(const char* p, qsizetype n) : m_p(p), m_end(p + n) {}
    bool ok() const { return m_ok; }
    quint32 u32() { return get<quint32>(); }
    qint32 i32() { return get<qint32>(); }
    qint64 i64() { return get<qint64>(); }
    double f64() { return get<double>(); }
    quint8 byte() { return get<quint8>(); }
    QString str() {
        const quint32 n = u32();
        if (!take(size_t(n) * 2)) return {};
        QString s(qsizetype(n), Qt::Uninitialized);
        std::memcpy(s.data(), m_p - size_t(n) * 2, size_t(n) * 2);
        return s;
    }
    QByteArray bytes() {
        const quint32 n = u32();
        if (!take(n)) return {};
        return QByteArray(m_p - n, qsizetype(n));
    }
    Cell cell();

private:
    template <typename T> T get() {
        T v{};
        if (take(sizeof(T))) std::memcpy(&v, m_p - sizeof(T), sizeof(T));
        return v;
    }
    bool take(size_t n) {
        if (!m_ok || size_t(m_end - m_p) < n) {
            m_ok = false;
            return false;
        }
        m_p += n;
        return true;
    }
    const char* m_p;
    const char* m_end;
    bool m_ok = true;
};

// A cell: a tag (with 0x80 set when an error text follows), then its value.
// A null text or byte array is kept apart from a missing value, as the reader in the same process gives them.
enum CellTag : quint8 {
    Null = 0,
    False = 1,
    True = 2,
    Int = 3,
    Real = 4,
    Text = 5,
    Blob = 6,
    EmptyText = 7,
    NullText = 8,
    NullBlob = 9,
};

inline Writer& Writer::cell(const Cell& c) {
    const quint8 err = c.error.isEmpty() ? 0 : 0x80;
    const QVariant& v = c.value;
    switch (v.typeId()) {
    case QMetaType::Bool:
        byte((v.toBool() ? True : False) | err);
        break;
    case QMetaType::LongLong:
    case QMetaType::Int:
        byte(Int | err).i64(v.toLongLong());
        break;
    case QMetaType::Double:
        byte(Real | err).f64(v.toDouble());
        break;
    case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(v.constData());
        if (s.isNull())
            byte(NullText | err);
        else if (s.isEmpty())
            byte(EmptyText | err);
        else
            byte(Text | err).str(s);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        if (b.isNull())
            byte(NullBlob | err);
        else
            byte(Blob | err).bytes(b);
        break;
    }
    default:
        byte(Null | err);
    }
    if (err) str(c.error);
    return *this;
}

inline Cell Reader::cell() {
    const quint8 tag = byte();
    Cell c;
    switch (tag & 0x7f) {
    case False:
        c.value = false;
        break;
    case True:
        c.value = true;
        break;
    case Int:
        c.value = i64();
        break;
    case Real:
        c.value = f64();
        break;
    case Text:
        c.value = str();
        break;
    case EmptyText:
        c.value = QString(QLatin1String(""));
        break;
    case Blob:
        c.value = bytes();
        break;
    case NullText:
        c.value = QString();
        break;
    case NullBlob:
        c.value = QByteArray();
        break;
    default:
        break;
    }
    if (tag & 0x80) c.error = str();
    return c;
}

} // namespace fx::jet::wire
