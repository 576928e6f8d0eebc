#include "sync/RegisterSync.h"

#include "store/Schema.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace fx::sync {

namespace {

// Held while the register's tables are made, so that two stations starting at once do not collide.
constexpr qint64 kSchemaLock = 7146001;

const char* const kServerSchema[] = {
    "CREATE TABLE IF NOT EXISTS register_schema (version integer NOT NULL)",
    // One row per test of every centre: every column as the station holds it (by name), its seal, the
    // photo when the station sends photos, and how many versions of it came.
    "CREATE TABLE IF NOT EXISTS register_test ("
    " centre_code text NOT NULL,"
    " serialno text NOT NULL,"
    " test jsonb NOT NULL,"
    " seal_seq bigint,"
    " seal_link text,"
    " seal_tag text,"
    " photo bytea,"
    " versions integer NOT NULL DEFAULT 1,"
    " first_received timestamptz NOT NULL DEFAULT now(),"
    " last_received timestamptz NOT NULL DEFAULT now(),"
    " PRIMARY KEY (centre_code, serialno))",
    "INSERT INTO register_schema (version) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM register_schema)",
};

// A row that comes again unchanged (the station did not see the commit of its batch) changes nothing; a
// changed one is a new version. A photo not sent keeps the one the server has.
const char* const kUpsert =
    "INSERT INTO register_test AS t (centre_code, serialno, test, seal_seq, seal_link, seal_tag, photo) "
    "VALUES ($1, $2, $3::jsonb, $4::bigint, $5, $6, $7::bytea) "
    "ON CONFLICT (centre_code, serialno) DO UPDATE SET test = EXCLUDED.test, seal_seq = EXCLUDED.seal_seq, "
    "seal_link = EXCLUDED.seal_link, seal_tag = EXCLUDED.seal_tag, photo = COALESCE(EXCLUDED.photo, "
    "t.photo), "
    "versions = t.versions + 1, last_received = now() "
    "WHERE (t.test, t.seal_seq, t.seal_link, t.seal_tag) IS DISTINCT FROM "
    "(EXCLUDED.test, EXCLUDED.seal_seq, EXCLUDED.seal_link, EXCLUDED.seal_tag) "
    "OR (EXCLUDED.photo IS NOT NULL AND t.photo IS DISTINCT FROM EXCLUDED.photo)";

// The station's working tests the register has not confirmed with their current seal, oldest first.
const char* const kPending =
    "SELECT r.Serialno, s.Seq, s.Link, s.Tag FROM reading r "
    "LEFT JOIN testseal s ON s.Serialno = r.Serialno AND s.Archived = 0 AND s.Ver > 0 "
    "LEFT JOIN registersync y ON y.Serialno = r.Serialno "
    "WHERE r.Serialno IS NOT NULL AND r.Serialno <> '' "
    "AND (y.Serialno IS NULL OR y.Tag IS NOT s.Tag) "
    "GROUP BY r.Serialno ORDER BY MIN(r.rowid)";

QString centreCode(db::Connection& main) {
    const db::Row r = main.first(QStringLiteral("SELECT CentreCode FROM customer ORDER BY rowid LIMIT 1"));
    const QString code = r.isEmpty() ? QString() : r.text(0).trimmed();
    if (code.isEmpty())
        throw db::DbError(db::ErrorKind::Other,
                          QStringLiteral("the station has no centre code: set it in the "
                                         "station's profile before it sends tests"));
    return code;
}

QJsonValue jsonOf(const QVariant& v) {
    if (v.isNull()) return QJsonValue::Null;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QJsonValue(v.toLongLong());
    case QMetaType::Double:
        return QJsonValue(v.toDouble());
    case QMetaType::QByteArray:
        return QJsonValue(QString::fromLatin1(v.toByteArray().toBase64()));
    default:
        return QJsonValue(v.toString());
    }
}

struct Outgoing {
    QString serial;
    QVariant seq, link, tag;
};

} // namespace

QString CheckPassfile(const QString& path) {
    if (path.isEmpty()) return {};
    const QFileInfo fi(path);
    if (!fi.isFile()) return QStringLiteral("the password file %1 is missing").arg(path);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (fi.permissions() & others)
        return QStringLiteral("the password file %1 is readable by others than its owner: refused (chmod 600 "
                              "makes it owner-only)")
            .arg(path);
    return {};
}

std::unique_ptr<pg::Connection> OpenRegister(const StationSettings& settings) {
    if (settings.syncUrl.isEmpty()) throw pg::PgError(QStringLiteral("no register is set (sync/url)"));
    if (pg::Connection::holdsPassword(settings.syncUrl))
        throw pg::PgError(
            QStringLiteral("sync/url holds a password (or cannot be read): refused; the password "
                           "belongs in the file that sync/passfile names"));
    const QString why = CheckPassfile(settings.syncPassfile);
    if (!why.isEmpty()) throw pg::PgError(why);
    return pg::Connection::open(settings.syncUrl, settings.syncPassfile);
}

void EnsureServerSchema(pg::Connection& server) {
    pg::Transaction t(server);
    server.exec(QStringLiteral("SELECT pg_advisory_xact_lock($1)"), {kSchemaLock});
    for (const char* sql : kServerSchema)
        server.exec(QLatin1String(sql));
    t.commit();
}

void EnsureStationTable(db::Connection& main) {
    if (!main.hasTable(QStringLiteral("registersync")))
        main.exec(schema::createSql(schema::table(QStringLiteral("registersync"))));
    main.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS registersync_serialno ON registersync (Serialno)"));
}

int PendingTests(db::Connection& main) {
    return main
        .first(QStringLiteral("SELECT count(*) FROM (") + QLatin1String(kPending) + QStringLiteral(")"))
        .value(0)
        .toInt();
}

int SyncPending(db::Connection& main, pg::Connection& server, const SyncOptions& options) {
    const QString centre = centreCode(main);
    int sent = 0;
    for (;;) {
        // What goes, read in one short read of the station: the tests and their seals as they are now.
        QVector<Outgoing> batch;
        QVector<QString> rows;
        QVector<QVariant> photos;
        {
            db::Transaction read(main);
            for (const db::Row& r :
                 main.query(QLatin1String(kPending) + QStringLiteral(" LIMIT ?"), {options.batch}))
                batch.push_back({r.text(0), r.value(1), r.value(2), r.value(3)});
            for (const Outgoing& o : batch) {
                const db::Row row = main.first(
                    QStringLiteral("SELECT * FROM reading WHERE Serialno = ? ORDER BY rowid LIMIT 1"),
                    {o.serial});
                QJsonObject json;
                for (int i = 0; i < row.size(); ++i)
                    json.insert(row.names().at(i), jsonOf(row.value(i)));
                rows << QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
                QVariant photo;
                if (!options.imageSchema.isEmpty()) {
                    const db::Row p = main.first(QStringLiteral("SELECT Photo FROM %1.image1 WHERE Jobno = ? "
                                                                "ORDER BY rowid LIMIT 1")
                                                     .arg(db::quoteIdent(options.imageSchema)),
                                                 {o.serial});
                    if (!p.isEmpty() && !p.isNull(0)) photo = p.value(0).toByteArray();
                }
                photos << photo;
            }
            read.commit();
        }
        if (batch.isEmpty()) return sent;

        // The server's commit first; only then the station's record of it.
        {
            pg::Transaction t(server);
            for (int i = 0; i < batch.size(); ++i) {
                const Outgoing& o = batch[i];
                server.exec(QLatin1String(kUpsert),
                            {centre, o.serial, rows[i], o.seq, o.link, o.tag, photos[i]});
            }
            t.commit();
        }
        {
            db::Transaction t(main);
            for (const Outgoing& o : batch) {
                main.exec(QStringLiteral("DELETE FROM registersync WHERE Serialno = ?"), {o.serial});
                main.exec(QStringLiteral("INSERT INTO registersync (Serialno, Tag) VALUES (?, ?)"),
                          {o.serial, o.tag});
            }
            t.commit();
        }
        sent += int(batch.size());
        if (options.afterBatch) options.afterBatch(sent);
    }
}

QStringList DiffersFromRegister(db::Connection& main, pg::Connection& server) {
    const QString centre = centreCode(main);
    const pg::Result r = server.exec(
        QStringLiteral(
            "SELECT serialno, seal_seq, seal_link, seal_tag FROM register_test WHERE centre_code = $1"),
        {centre});
    QHash<QString, QStringList> held;
    for (int i = 0; i < r.rows(); ++i)
        held.insert(r.text(i, QStringLiteral("serialno")),
                    {r.text(i, QStringLiteral("seal_seq")), r.text(i, QStringLiteral("seal_link")),
                     r.text(i, QStringLiteral("seal_tag"))});
    QStringList differs;
    for (const db::Row& s : main.query(
             QStringLiteral("SELECT Serialno, Seq, Link, Tag FROM testseal WHERE Ver > 0 AND Archived = 0 "
                            "ORDER BY Seq"))) {
        const auto it = held.constFind(s.text(0));
        if (it == held.constEnd()) continue; // not sent yet
        if (it->at(0) != s.text(1) || it->at(1) != s.text(2) || it->at(2) != s.text(3)) differs << s.text(0);
    }
    return differs;
}

} // namespace fx::sync
