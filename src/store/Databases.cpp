#include "store/Databases.h"

#include "platform/files/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace fx {

namespace {

// The table, index, trigger and view definitions of a database, tables first (rows go in before indexes).
struct Definition {
    QString type, name, sql;
};

QVector<Definition> definitions(db::Connection& c) {
    QVector<Definition> out;
    const auto rows = c.query(QStringLiteral(
        "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' "
        "ORDER BY CASE type WHEN 'table' THEN 0 ELSE 1 END, rowid"));
    for (const db::Row& r : rows)
        out.push_back({r.text(0), r.text(1), r.text(2)});
    return out;
}

// Copies every row of one table, keeping the row ids so the table order stays as it was.
void copyRows(db::Connection& src, db::Connection& dst, const QString& table) {
    const QStringList cols = src.columns(table);
    QStringList quoted, marks;
    for (const QString& c : cols) {
        quoted << db::quoteIdent(c);
        marks << QStringLiteral("?");
    }
    db::Statement read = src.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                                         .arg(quoted.join(QStringLiteral(", ")), db::quoteIdent(table)));
    db::Statement write = dst.prepare(
        QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (?, %3)")
            .arg(db::quoteIdent(table), quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    while (read.step()) {
        for (int i = 0; i <= cols.size(); ++i)
            write.bind(i + 1, read.value(i));
        write.step();
        write.reset();
    }
}

void rebuild(const QString& path, const QString& tmp, const QString& key) {
    auto src = db::Connection::open(path, key);
    auto dst = db::Connection::create(tmp, key);
    const QVector<Definition> defs = definitions(*src);
    db::Transaction t(*dst);
    for (const Definition& d : defs) {
        if (d.type != QLatin1String("table")) continue;
        dst->exec(d.sql);
        copyRows(*src, *dst, d.name);
    }
    for (const Definition& d : defs)
        if (d.type != QLatin1String("table")) dst->exec(d.sql);
    t.commit();
}

} // namespace

bool RepairDatabase(const QString& path, const QString& key) {
    const QFileInfo fi(path);
    const QString tmp = fi.absolutePath() + QStringLiteral("/tmp") + fi.fileName();
    QFile::remove(tmp);
    QFile::remove(tmp + QStringLiteral("-journal"));
    try {
        // A file that does not open with the key (wrong key or a damaged first page) has nothing readable:
        // it is left exactly as it is, never replaced by an empty one.
        rebuild(path, tmp, key);
        db::Connection::open(tmp, key); // the rebuilt file must itself open with the key
    } catch (const db::DbError&) {
        QFile::remove(tmp);
        QFile::remove(tmp + QStringLiteral("-journal"));
        return false;
    }
    // rename() replaces the damaged file in one step: there is never a moment without a database file.
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

StationDatabases OpenDatabases(const StationFolder& folder, const QString& key) {
    StationDatabases out;
    // A station made by an older release has files every user can read: they become the owner's only.
    for (const QString& path : {folder.dataDir(), folder.trashDir(), folder.photoDir(), folder.mainDb(),
                                folder.imageDb(), folder.trashMainDb(), folder.trashImageDb()})
        files::MakeOwnerOnly(path);
    for (const QString& path : {folder.mainDb(), folder.imageDb()}) {
        try {
            auto c = db::Connection::open(path, key);
            if (path == folder.mainDb())
                out.main = std::move(c);
            else
                out.image = std::move(c);
        } catch (const db::DbError& e) {
            out.failed = true;
            out.error = e.message();
            // Nothing may write after a failed open: both connections go.
            out.main.reset();
            out.image.reset();
            if (e.kind() == db::ErrorKind::NotADatabase) RepairDatabase(path, key);
            break;
        }
    }
    if (out.failed) return out;
    // The station's identity, settings and counters are the one customer row: a main database without it is
    // damaged (every test would be numbered from nothing), so the station does not start on it.
    QString missing;
    try {
        if (out.main->first(QStringLiteral("SELECT 1 FROM customer LIMIT 1")).isEmpty())
            missing = QStringLiteral("the station profile (table customer) has no row");
    } catch (const db::DbError& e) {
        missing = e.message();
    }
    if (!missing.isEmpty()) {
        out.failed = true;
        out.error = missing;
        out.main.reset();
        out.image.reset();
    }
    return out;
}

} // namespace fx
