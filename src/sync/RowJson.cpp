/*
 * Turns rows of an SQLite statement into compact JSON text without building Qt's JSON objects. The
 * constructor reads the column names once, settles the order of the keys and stores each one
 * already quoted beside its column index. append then walks those keys for the row the statement
 * stands on and writes each value by its SQLite type. Keys and text values share appendJsonString,
 * so both are escaped alike.
 */
#include "sync/RowJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QString>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace fx::sync {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// A text that is not UTF-8 goes as Qt reads it (its bad bytes replaced), through Qt's own writer.
void appendQtString(QByteArray& out, const QString& s) {
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    out.append(a.constData() + 1, a.size() - 2); // without the array's brackets
}

} // namespace

// Bytes that need no escape are copied in runs: a run is flushed at each character to escape and
// once more at the end.
void appendJsonString(QByteArray& out, const char* utf8, int size) {
    const QByteArrayView text(utf8, size);
    if (!text.isValidUtf8()) {
        appendQtString(out, QString::fromUtf8(text));
        return;
    }
    out.reserve(out.size() + size + 2);
    out.append('"');
    const char* run = utf8; // the bytes that go as they are, not yet appended
    const char* const end = utf8 + size;
    for (const char* p = utf8; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // Bytes of multi-byte UTF-8 characters are 0x80 and above and pass as they are; compared
        // as signed chars they would be negative and count as control characters.
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(run, p - run);
        run = p + 1;
        out.append('\\');
        switch (c) {
        case '"':
            out.append('"');
            break;
        case '\\':
            out.append('\\');
            break;
        case '\b':
            out.append('b');
            break;
        case '\f':
            out.append('f');
            break;
        case '\n':
            out.append('n');
            break;
        case '\r':
            out.append('r');
            break;
        case '\t':
            out.append('t');
            break;
        default: {
            const char u[] = {'u', '0', '0', kHex[c >> 4], kHex[c & 0xf]};
            out.append(u, sizeof u);
        }
        }
    }
    out.append(run, end - run);
    out.append('"');
}

RowJson::RowJson(sqlite3_stmt* st, int first) {
    const int n = sqlite3_column_count(st);
    std::vector<std::pair<QString, int>> byName;
    for (int i = first; i < n; ++i) {
        m_names << QString::fromUtf8(sqlite3_column_name(st, i));
        byName.emplace_back(m_names.last(), i);
    }
    // Qt's object keeps its keys in order, and a name that comes twice keeps its last value.
    std::stable_sort(byName.begin(), byName.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    // The stable sort leaves equal names in column order, so the last of them is the rightmost:
    // columns a, b, a at 0, 1, 2 sort to a0, a2, b1, and a0 is skipped.
    for (std::size_t i = 0; i < byName.size(); ++i) {
        if (i + 1 < byName.size() && byName[i + 1].first == byName[i].first) continue;
        QByteArray quoted;
        const QByteArray name = byName[i].first.toUtf8();
        appendJsonString(quoted, name.constData(), int(name.size()));
        quoted.append(':');
        m_keys.push_back({byName[i].second, quoted});
    }
}

void RowJson::append(QByteArray& out, sqlite3_stmt* st) const {
    out.append('{');
    bool firstKey = true;
    for (const Key& k : m_keys) {
        if (!firstKey) out.append(',');
        firstKey = false;
        out.append(k.quoted);
        const int i = k.column;
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: {
            // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot
            // run out of room.
            char digits[24];
            const auto r = std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(st, i));
            out.append(digits, r.ptr - digits);
            break;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(st, i);
            // JSON has no infinity, so a value that is not finite becomes null.
            if (std::isfinite(d))
                out.append(QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
            else
                out.append("null");
            break;
        }
        case SQLITE_TEXT:
            appendJsonString(out, reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                             sqlite3_column_bytes(st, i));
            break;
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
            out.append('"');
            // fromRawData wraps SQLite's buffer without a copy, so the base64 text must be made
            // before the statement moves on.
            out.append(QByteArray::fromRawData(p, sqlite3_column_bytes(st, i)).toBase64());
            out.append('"');
            break;
        }
        default:
            out.append("null");
        }
    }
    out.append('}');
}

} // namespace fx::sync
