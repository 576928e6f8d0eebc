// A station's row as the register receives it: one JSON object by column name, written straight from
// SQLite's values. Its text is the one Qt's QJsonDocument (compact) makes of the row read into a
// QJsonObject (keys in order, strings escaped alike, numbers in the shortest form that reads back to the
// same double, blobs as base64 text), so what the register stores and compares does not depend on how the
// station writes it.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <vector>

struct sqlite3_stmt;

namespace fx::sync {

class RowJson {
public:
    // The columns of `st` from `first` on (its column names are read once, here).
    RowJson(sqlite3_stmt* st, int first);
    // Appends the current row of the statement it was made for.
    void append(QByteArray& out, sqlite3_stmt* st) const;
    QByteArray json(sqlite3_stmt* st) const {
        QByteArray out;
        append(out, st);
        return out;
    }
    // The row's column names, as the table spells them, in table order.
    const QStringList& names() const { return m_names; }

private:
    struct Key {
        int column;
        QByteArray quoted; // "name": as written
    };
    QStringList m_names;
    std::vector<Key> m_keys; // in the object's order
};

// A text as a JSON string (quoted), escaped as QJsonDocument escapes it; `utf8` is SQLite's text.
void appendJsonString(QByteArray& out, const char* utf8, int size);

} // namespace fx::sync
