#include "sync/RegisterSync.h"

#include "store/Schema.h"
#include "sync/RegisterServer.h"
#include "sync/RowJson.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace fx::sync {

namespace {

// Where a test is on the station, as the register names it (by registersync's Place).
const char* const kPlaceNames[] = {"working", "archive", "deleted"};
constexpr int kDeleted = 2;
// The places of a chain (by seal Seq) the register sums up together (register_digest).
constexpr qint64 kDigestRange = 512;

// A batch of tests in one statement: $2 holds its rows as a JSON array (the photo in base64), $3 the
// program's own columns, $4 the station's run; the rows the register took are returned. A row that comes
// again unchanged (the station did not see the commit of its batch) changes nothing; a changed one is a new
// version. A photo not sent keeps the one the server has, and one received stays. The register takes a new
// version only when the values outside those the program itself changes (cancel, remarks, the pre-printed
// number) are the ones it holds, and its seal changes as the program's own changes change it
// (register_refusal, which the register's own trigger enforces too): a test rewritten and signed again on
// the station keeps the register's copy. A column an upgrade added (null) does not count.
const char* const kBatchUpsert =
    "INSERT INTO register_test AS t (centre_code, run, serialno, test, seal_seq, seal_link, seal_tag, photo, "
    "place) SELECT $1, $4, x.serialno, x.test, x.seal_seq, x.seal_link, x.seal_tag, "
    "decode(x.photo, 'base64'), x.place FROM jsonb_to_recordset($2::jsonb) AS x(serialno text, test jsonb, "
    "seal_seq bigint, seal_link text, seal_tag text, photo text, place text) "
    "ON CONFLICT (centre_code, run, serialno) DO UPDATE SET test = EXCLUDED.test, seal_seq = "
    "EXCLUDED.seal_seq, "
    "seal_link = EXCLUDED.seal_link, seal_tag = EXCLUDED.seal_tag, photo = COALESCE(EXCLUDED.photo, "
    "t.photo), place = EXCLUDED.place, versions = t.versions + 1, last_received = now() "
    "WHERE ((t.test, t.seal_seq, t.seal_link, t.seal_tag, t.place) IS DISTINCT FROM "
    "(EXCLUDED.test, EXCLUDED.seal_seq, EXCLUDED.seal_link, EXCLUDED.seal_tag, EXCLUDED.place) "
    "OR (EXCLUDED.photo IS NOT NULL AND t.photo IS NULL)) "
    "AND jsonb_strip_nulls(t.test - $3::text[]) = jsonb_strip_nulls(EXCLUDED.test - $3::text[]) "
    "AND register_refusal(t.test, t.seal_seq, t.seal_link, t.seal_tag, t.place, EXCLUDED.test, "
    "EXCLUDED.seal_seq, EXCLUDED.seal_link, EXCLUDED.seal_tag, EXCLUDED.place) IS NULL "
    "RETURNING t.serialno";

// Whether a row the upsert left alone was the same test sent again (else the register refused it).
const char* const kSameValues =
    "SELECT jsonb_strip_nulls(test - $3::text[]) = jsonb_strip_nulls($4::jsonb - $3::text[]) AND "
    "register_refusal(test, seal_seq, seal_link, seal_tag, place, $4::jsonb, $6::bigint, $7::text, "
    "$8::text, $9::text) IS NULL AS same FROM register_test WHERE centre_code = $1 AND run = $5 AND "
    "serialno = $2";

// A test the program deleted from the archive: the register keeps its last values, marked deleted, with the
// signed deletion record that took its seal's place (once: a deleted test stays as the register has it).
const char* const kMarkDeleted =
    "UPDATE register_test SET place = 'deleted', seal_seq = $3::bigint, seal_link = $4::text, "
    "seal_tag = $5::text WHERE centre_code = $1 AND run = $6 AND serialno = $2 AND place <> 'deleted' AND "
    "register_refusal(test, seal_seq, seal_link, seal_tag, place, test, $3::bigint, $4::text, $5::text, "
    "'deleted') IS NULL";

// The columns the program itself changes after a test is stored.
const char* const kProgramChanges[] = {"cancel", "Remarks", "PrePrintedNo"};

// Whether the test of serial number `serial` (an expression) in one place (working 0, archive 1, deleted
// from the archive 2) is one the register has not confirmed as it is now: a stored test (its first row
// `r` when it was stored twice) with no record of the register's, or one whose seal or place changed since;
// a deleted one whose deletion the register does not have yet.
QString pendingJoins(const QString& schema, int place, const QString& serial) {
    if (place == kDeleted)
        return QStringLiteral(
                   "main.registersync y ON y.Serialno = %2 "
                   "JOIN main.testseal s ON s.Serialno = y.Serialno AND s.Archived = %1 "
                   "AND s.Ver = (SELECT MAX(Ver) FROM main.testseal WHERE Serialno = y.Serialno AND Archived "
                   "= %1) ")
            .arg(kDeleted)
            .arg(serial);
    return QStringLiteral(
               "%1.reading r ON r.Serialno = %3 "
               "LEFT JOIN main.testseal s ON s.Serialno = r.Serialno AND s.Archived = %2 AND s.Ver > 0 "
               "LEFT JOIN main.registersync y ON y.Serialno = r.Serialno ")
        .arg(schema)
        .arg(place)
        .arg(serial);
}

QString pendingWhere(const QString& schema, int place) {
    if (place == kDeleted) return QStringLiteral("IFNULL(y.Place, 0) <> %1").arg(kDeleted);
    return QStringLiteral("r.Serialno IS NOT NULL AND r.Serialno <> '' "
                          "AND (y.Serialno IS NULL OR y.Tag IS NOT s.Tag OR IFNULL(y.Place, 0) <> %2) "
                          "AND NOT EXISTS (SELECT 1 FROM %1.reading d WHERE d.Serialno = r.Serialno AND "
                          "d.rowid < r.rowid)")
        .arg(schema)
        .arg(place);
}

// The pending tests of one place, looked for only among the tests the station marked as changed
// (registerdirty, kept by triggers on the rows and seals this compares), in the order they were marked,
// after the mark the last batch ended on (?1), at most ?2 of them: a sync step reads what changed, never
// every stored test. Each comes with its serial number, seal, its mark (the order), and then
// its stored row unless `withRow` is false (a count).
QString pendingPlaceSql(const QString& schema, int place, bool withRow = true) {
    return QStringLiteral(
               "SELECT %1.Serialno, s.Seq, s.Link, s.Tag, c.Mark AS o, c.Mark%2 FROM "
               "main.registerdirty c CROSS JOIN %3WHERE c.Mark > ?1 AND %4 ORDER BY c.Mark LIMIT ?2")
        .arg(place == kDeleted ? QStringLiteral("y") : QStringLiteral("r"))
        .arg(withRow && place != kDeleted ? QStringLiteral(", r.*") : QString())
        .arg(pendingJoins(schema, place, QStringLiteral("c.Serialno")))
        .arg(pendingWhere(schema, place));
}

// The same look through every stored test (not only the marked ones): the serial numbers an upgraded
// station marks once, so that it sends exactly what it sent before it kept marks.
QString everyPendingSql(const QString& schema, int place) {
    if (place == kDeleted)
        return QStringLiteral(
                   "SELECT y.Serialno FROM main.registersync y JOIN main.testseal s ON s.Serialno = "
                   "y.Serialno AND s.Archived = %1 AND s.Ver = (SELECT MAX(Ver) FROM main.testseal "
                   "WHERE Serialno = y.Serialno AND Archived = %1) WHERE %2 ORDER BY y.rowid")
            .arg(kDeleted)
            .arg(pendingWhere(schema, place));
    return QStringLiteral("SELECT r.Serialno FROM %1.reading r LEFT JOIN main.testseal s ON s.Serialno = "
                          "r.Serialno AND s.Archived = %2 AND s.Ver > 0 LEFT JOIN main.registersync y ON "
                          "y.Serialno = r.Serialno WHERE %3 ORDER BY r.rowid")
        .arg(schema)
        .arg(place)
        .arg(pendingWhere(schema, place));
}

// What marks a test as changed for the register: a stored row that comes, goes or changes its serial
// number (a store, a move to or from the archive), a seal that comes, changes or goes (a store, a change
// signed again, a move, a deletion from the archive) and a record of the register's that goes (a change of
// a test without a seal, a new run). Each change gives the test a new mark (numbers never given twice), so a
// change made while a batch is in flight leaves a mark the batch's record does not clear. The archive's rows
// are in a file of their own: its moves are marked by the seal's place, which is kept here.
const char* const kMark = "DELETE FROM registerdirty WHERE Serialno = %1.Serialno; INSERT INTO registerdirty "
                          "(Serialno) SELECT %1.Serialno WHERE %1.Serialno IS NOT NULL";
struct MarkTrigger {
    const char* name;
    const char* when; // the event, on which table
    const char* rows; // NEW, OLD or both
};
const MarkTrigger kMarkTriggers[] = {
    {"registerdirty_reading_insert", "AFTER INSERT ON reading", "NEW"},
    {"registerdirty_reading_delete", "AFTER DELETE ON reading", "OLD"},
    {"registerdirty_reading_serialno", "AFTER UPDATE OF Serialno ON reading", "NEW OLD"},
    {"registerdirty_seal_insert", "AFTER INSERT ON testseal", "NEW"},
    {"registerdirty_seal_delete", "AFTER DELETE ON testseal", "OLD"},
    {"registerdirty_seal_update", "AFTER UPDATE ON testseal", "NEW OLD"},
    {"registerdirty_sync_delete", "AFTER DELETE ON registersync", "OLD"},
};

constexpr int kPendingColumns = 6;

// Tests in one batch when their photos go too (each photo is tens of kilobytes of text).
constexpr int kPhotoBatch = 200;

// The run of the station's history its tests go under (see registerrun): empty for the first.
QString stationRun(db::Connection& main) {
    if (!main.hasTable(QStringLiteral("registerrun"))) return {};
    const db::Row r = main.first(QStringLiteral("SELECT Run FROM registerrun ORDER BY rowid LIMIT 1"));
    return r.isEmpty() ? QString() : r.text(0);
}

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

// A test's row read again by its serial number (as the pending statement read it), prepared once for a
// whole sync, with the writer of its JSON.
struct Reading {
    Reading(db::Connection& main, const QString& schema)
        : statement(main.prepare(
              QStringLiteral("SELECT * FROM %1.reading WHERE Serialno = ? ORDER BY rowid LIMIT 1")
                  .arg(schema))),
          json(statement.handle(), 0) {}
    // The test's row as the register receives it (empty when the row is not there).
    QByteArray of(const QString& serial) {
        statement.bind(1, serial);
        QByteArray out;
        if (statement.step()) json.append(out, statement.handle());
        statement.reset();
        return out;
    }
    db::Statement statement;
    RowJson json;
};

// The program's own columns as the row names them (an older table may spell them otherwise), as a text
// array for the server.
QString programChangeKeys(const QStringList& names) {
    QStringList keys;
    for (const char* c : kProgramChanges)
        for (const QString& n : names)
            if (n.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) keys << n;
    return QLatin1Char('{') + keys.join(QLatin1Char(',')) + QLatin1Char('}');
}

// A read of the station that blocks no store: a store beside it waits only for its end.
class ReadOnly {
public:
    explicit ReadOnly(db::Connection& c) : m_c(c) { m_c.exec(QStringLiteral("BEGIN")); }
    ~ReadOnly() { m_c.tryExec(QStringLiteral("ROLLBACK")); }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

private:
    db::Connection& m_c;
};

// The centre's name and address as the chain's statements print them (nothing else of the profile goes).
void sendProfile(db::Connection& main, pg::Connection& server, const QString& centre) {
    const db::Row r = main.first(
        QStringLiteral("SELECT StationName, Address1, Address2, StateName, StateCode, PhoneNo FROM customer "
                       "ORDER BY rowid LIMIT 1"));
    QJsonObject json;
    for (int i = 0; i < r.size(); ++i)
        json.insert(r.names().at(i), jsonOf(r.value(i)));
    server.exec(QStringLiteral("UPDATE register_centre SET profile = $1::jsonb, profile_received = now() "
                               "WHERE centre_code = $2 AND profile IS DISTINCT FROM $1::jsonb"),
                {QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)), centre});
}

struct Outgoing {
    QString serial;
    QVariant seq, link, tag;
    int place = 0;
    qint64 order = 0;
    qint64 gen = 0;  // its mark as read
    QByteArray json; // the row sent (none for a deleted test)
    QString keys;    // its program's own columns
    QVariant photo;
};

// A batch's rows of one spelling of the program's own columns, as the upsert takes them.
struct Group {
    QString keys;
    QByteArray rows;          // a JSON array
    QVector<qsizetype> tests; // their tests in the batch
};

struct Batch {
    QVector<Outgoing> tests;
    std::vector<Group> groups;
};

// A value of the seal or the photo in the row's JSON.
void appendValue(QByteArray& out, const QVariant& v) {
    if (v.isNull()) {
        out.append("null");
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        out.append(QByteArray::number(v.toLongLong()));
        break;
    case QMetaType::QByteArray:
        out.append('"').append(v.toByteArray().toBase64()).append('"');
        break;
    default: {
        const QByteArray text = v.toString().toUtf8();
        appendJsonString(out, text.constData(), int(text.size()));
    }
    }
}

// One test as the upsert reads it: the test's own row, its seal, its photo and its place.
void appendRow(QByteArray& out, const Outgoing& o) {
    out.append("{\"test\":").append(o.json).append(",\"photo\":");
    appendValue(out, o.photo);
    out.append(",\"place\":\"").append(kPlaceNames[o.place]).append("\",\"seal_link\":");
    appendValue(out, o.link);
    out.append(",\"seal_seq\":");
    appendValue(out, o.seq);
    out.append(",\"seal_tag\":");
    appendValue(out, o.tag);
    out.append(",\"serialno\":");
    appendValue(out, o.serial);
    out.append('}');
}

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

void EnsureStationTable(db::Connection& main, const QString& archiveSchema) {
    if (!main.hasTable(QStringLiteral("registersync")))
        main.exec(schema::createSql(schema::table(QStringLiteral("registersync"))));
    else if (!main.columns(QStringLiteral("registersync"))
                  .contains(QStringLiteral("Place"), Qt::CaseInsensitive))
        main.exec(QStringLiteral("ALTER TABLE registersync ADD COLUMN Place INTEGER"));
    main.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS registersync_serialno ON registersync (Serialno)"));
    if (!main.hasTable(QStringLiteral("registerrun")))
        main.exec(schema::createSql(schema::table(QStringLiteral("registerrun"))));
    if (main.hasTable(QStringLiteral("registerdirty")) || !main.hasTable(QStringLiteral("reading")) ||
        !main.hasTable(QStringLiteral("testseal")))
        return;
    // The station starts to mark its changed tests: the marks, their triggers and, once, a mark for every
    // test still to send as the station found them before (all in one transaction, so a station has the
    // marks with their triggers or neither).
    db::Transaction t(main);
    main.exec(QStringLiteral("CREATE TABLE registerdirty (Mark INTEGER PRIMARY KEY AUTOINCREMENT, Serialno "
                             "TEXT NOT NULL UNIQUE)"));
    for (const MarkTrigger& m : kMarkTriggers) {
        QString body;
        for (const QString& row : QString::fromLatin1(m.rows).split(QLatin1Char(' ')))
            body += QStringLiteral("%1; ").arg(QString::fromLatin1(kMark).arg(row));
        main.exec(QStringLiteral("CREATE TRIGGER %1 %2 FOR EACH ROW BEGIN %3END")
                      .arg(QLatin1String(m.name), QLatin1String(m.when), body));
    }
    const auto fill = [&main](const QString& sql) {
        main.exec(QStringLiteral("INSERT OR IGNORE INTO registerdirty (Serialno) SELECT Serialno FROM (%1)")
                      .arg(sql));
    };
    fill(everyPendingSql(QStringLiteral("main"), 0));
    if (!archiveSchema.isEmpty())
        fill(everyPendingSql(archiveSchema, 1));
    else // the archive's rows unseen: every test the seals place there
        fill(QStringLiteral("SELECT Serialno FROM main.testseal WHERE Archived = 1 AND Serialno IS NOT NULL "
                            "ORDER BY rowid"));
    fill(everyPendingSql(QString(), kDeleted));
    t.commit();
}

void AttachForSync(db::Connection& main, const StationFolder& folder, const StationSettings& settings,
                   SyncOptions& options) {
    const auto attach = [&](const QString& path, const QString& schema, QString& name) {
        if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) return;
        main.attach(path, schema, settings.databasePassword);
        name = schema;
    };
    if (settings.syncPhotos) attach(folder.imageDb(), QStringLiteral("img"), options.imageSchema);
    attach(folder.trashMainDb(), QStringLiteral("arc"), options.archiveSchema);
    if (settings.syncPhotos && !options.archiveSchema.isEmpty())
        attach(folder.trashImageDb(), QStringLiteral("arc_img"), options.archiveImageSchema);
}

namespace {

// Drops the marks of tests that are not to send (a change that left a test as the register confirmed it,
// a test that went), in one transaction with the look, so that the marks stay as few as the changes.
void dropSettledMarks(db::Connection& main, const QString& archiveSchema,
                      const std::function<void()>& inTransaction) {
    QStringList keep{pendingPlaceSql(QStringLiteral("main"), 0, false),
                     pendingPlaceSql(QString(), kDeleted, false)};
    if (!archiveSchema.isEmpty())
        keep << pendingPlaceSql(archiveSchema, 1, false);
    else // the archive's rows unseen: a mark of a test the seals place there stays
        keep << QStringLiteral(
            "SELECT c.Serialno FROM main.registerdirty c JOIN main.testseal s ON s.Serialno = "
            "c.Serialno AND s.Archived = 1");
    for (QString& k : keep)
        k = QStringLiteral("SELECT Serialno FROM (%1)").arg(k);
    db::Transaction t(main);
    main.exec(QStringLiteral("DELETE FROM main.registerdirty WHERE Serialno NOT IN (%1)")
                  .arg(keep.join(QStringLiteral(" UNION "))),
              {0, -1});
    if (inTransaction) inTransaction();
    t.commit();
}

} // namespace

int PendingTests(db::Connection& main, const QString& archiveSchema) {
    int pending = 0;
    const auto count = [&main, &pending](const QString& sql) {
        // From the first row, with no limit.
        pending += main.first(QStringLiteral("SELECT count(*) FROM (") + sql + QStringLiteral(")"), {0, -1})
                       .value(0)
                       .toInt();
    };
    count(pendingPlaceSql(QStringLiteral("main"), 0, false));
    if (!archiveSchema.isEmpty()) count(pendingPlaceSql(archiveSchema, 1, false));
    count(pendingPlaceSql(QString(), kDeleted, false));
    return pending;
}

SyncOutcome SyncPending(db::Connection& main, pg::Connection& server, const SyncOptions& options) {
    // The register's spelling of the centre code, once it is sure the role is this centre's.
    const QString centre = CheckRegister(server, centreCode(main));
    const QString run = stationRun(main);
    sendProfile(main, server, centre);
    const QString sourceOf[] = {QStringLiteral("main"), options.archiveSchema};
    const QString imagesOf[] = {options.imageSchema, options.archiveImageSchema};
    // The places in the order they go (working, archive, deleted), each read from where the last batch
    // ended in it; a test the register refused is not taken again in this sync.
    std::vector<std::optional<db::Statement>> places;
    places.emplace_back(main.prepare(pendingPlaceSql(QStringLiteral("main"), 0)));
    if (!options.archiveSchema.isEmpty())
        places.emplace_back(main.prepare(pendingPlaceSql(options.archiveSchema, 1)));
    else
        places.emplace_back(std::nullopt);
    places.emplace_back(main.prepare(pendingPlaceSql(QString(), kDeleted)));
    qint64 after[3] = {0, 0, 0};
    // Per stored place: the writer of its rows' JSON, the program's own columns as its table names them,
    // the statement that reads a row again, and the one that reads its photo.
    std::optional<RowJson> rowJson[2];
    QString keysOf[2];
    std::optional<Reading> readings[2];
    std::optional<db::Statement> photos[2];
    for (int i = 0; i < 2; ++i) {
        if (!places[std::size_t(i)]) continue;
        rowJson[i].emplace(places[std::size_t(i)]->handle(), kPendingColumns);
        keysOf[i] = programChangeKeys(rowJson[i]->names());
        readings[i].emplace(main, sourceOf[i]);
        if (!imagesOf[i].isEmpty())
            photos[i].emplace(main.prepare(
                QStringLiteral("SELECT Photo FROM %1.image1 WHERE Jobno = ? ORDER BY rowid LIMIT 1")
                    .arg(db::quoteIdent(imagesOf[i]))));
    }
    // Photos make a batch's text large: a batch with them holds fewer tests.
    const int perBatch = qMax(1, photos[0] || photos[1] ? qMin(options.batch, kPhotoBatch) : options.batch);
    // The record changes the row in place (a record that went marks the test changed).
    db::Statement update =
        main.prepare(QStringLiteral("UPDATE registersync SET Tag = ?2, Place = ?3 WHERE Serialno = ?1"));
    db::Statement record =
        main.prepare(QStringLiteral("INSERT INTO registersync (Serialno, Tag, Place) VALUES (?, ?, ?)"));
    // A test's mark goes only when the register confirmed the version the batch read.
    db::Statement unmark =
        main.prepare(QStringLiteral("DELETE FROM registerdirty WHERE Serialno = ? AND Mark = ?"));
    std::size_t place = 0;
    const auto stopped = [&options] { return options.stop && options.stop(); };

    // What goes next, read in one short read of the station: the tests as they are now, their seals, and
    // the rows of the register's statements.
    const auto readBatch = [&]() {
        Batch batch;
        ReadOnly read(main);
        QSet<QString> taken;
        bool full = false;
        while (!full && place < places.size()) {
            if (!places[place]) {
                ++place;
                continue;
            }
            db::Statement& next = *places[place];
            sqlite3_stmt* const h = next.handle();
            next.bind(1, after[place]).bind(2, perBatch - int(batch.tests.size()));
            int got = 0;
            while (next.step()) {
                ++got;
                const QString serial = next.value(0).toString();
                // A test that is in two places at once (moved while this sync runs) goes in a batch of its
                // own: one statement cannot write a row twice.
                if (taken.contains(serial)) {
                    full = true;
                    break;
                }
                taken.insert(serial);
                Outgoing o{serial,
                           next.value(1),
                           next.value(2),
                           next.value(3),
                           int(place),
                           next.value(4).toLongLong(),
                           next.value(5).toLongLong(),
                           {},
                           {},
                           {}};
                if (o.place != kDeleted) {
                    rowJson[o.place]->append(o.json, h);
                    o.keys = keysOf[o.place];
                }
                after[place] = o.order;
                batch.tests.push_back(std::move(o));
            }
            next.reset();
            if (full) break;
            if (int(batch.tests.size()) >= perBatch) break;
            if (got < perBatch) ++place; // this place has nothing more
        }
        for (qsizetype i = 0; i < batch.tests.size(); ++i) {
            Outgoing& o = batch.tests[i];
            if (o.place == kDeleted) continue;
            if (photos[o.place]) {
                db::Statement& photo = *photos[o.place];
                photo.bind(1, o.serial);
                if (photo.step() && !photo.value(0).isNull()) o.photo = photo.value(0).toByteArray();
                photo.reset();
            }
            auto g = std::find_if(batch.groups.begin(), batch.groups.end(),
                                  [&o](const Group& x) { return x.keys == o.keys; });
            if (g == batch.groups.end()) {
                batch.groups.push_back({o.keys, QByteArray("["), {}});
                g = batch.groups.end() - 1;
            } else {
                g->rows.append(',');
            }
            appendRow(g->rows, o);
            g->tests << i;
        }
        for (Group& g : batch.groups)
            g.rows.append(']');
        if (options.inStationTransaction) options.inStationTransaction();
        return batch;
    };

    SyncOutcome out;
    if (stopped()) {
        out.stopped = true;
        return out;
    }
    // What the register committed of the last batch (the tests by their place in it), recorded on the station
    // while the register works on the next one: after the commit, never before.
    Batch done;
    QVector<qsizetype> confirmedDone;
    bool toRecord = false;
    const auto recordDone = [&] {
        if (!toRecord) return;
        toRecord = false;
        {
            db::Transaction t(main);
            for (const qsizetype i : confirmedDone) {
                const Outgoing& o = done.tests[i];
                // A test without a seal that the program changed after this batch was read stays to send
                // (its change removed the record, and its values are no longer those sent).
                if (o.tag.isNull() && o.place != kDeleted && readings[o.place]->of(o.serial) != o.json)
                    continue;
                update.bind(1, o.serial).bind(2, o.tag).bind(3, o.place);
                while (update.step()) {
                }
                update.reset();
                if (main.changes() == 0) {
                    record.bind(1, o.serial).bind(2, o.tag).bind(3, o.place);
                    while (record.step()) {
                    }
                    record.reset();
                }
                unmark.bind(1, o.serial).bind(2, o.gen);
                while (unmark.step()) {
                }
                unmark.reset();
            }
            if (options.inStationTransaction) options.inStationTransaction();
            t.commit();
        }
        out.sent += int(confirmedDone.size());
        if (options.afterBatch) options.afterBatch(out.sent);
    };

    try {
        Batch batch = readBatch();
        while (!batch.tests.isEmpty()) {
            QVector<qsizetype> confirmed;
            Batch next;
            {
                pg::Transaction t(server);
                for (qsizetype i = 0; i < batch.tests.size(); ++i) {
                    const Outgoing& o = batch.tests[i];
                    if (o.place != kDeleted) continue;
                    if (stopped()) {
                        recordDone();
                        out.stopped = true;
                        return out; // rolled back there: nothing of this batch is recorded
                    }
                    server.exec(QLatin1String(kMarkDeleted), {centre, o.serial, o.seq, o.link, o.tag, run});
                    confirmed << i;
                }
                // The rows, grouped by how their table names the program's own columns (one group unless an
                // older table spells them otherwise), each group one statement. The server works on the
                // last one while the station records the batch before and reads the next one.
                std::vector<pg::Result> took(batch.groups.size());
                for (std::size_t g = 0; g < batch.groups.size(); ++g) {
                    if (stopped()) {
                        recordDone();
                        out.stopped = true;
                        return out;
                    }
                    const pg::Params params{centre, QVariant::fromValue(pg::Utf8{batch.groups[g].rows}),
                                            batch.groups[g].keys, run};
                    if (g + 1 < batch.groups.size())
                        took[g] = server.exec(QLatin1String(kBatchUpsert), params);
                    else
                        server.send(QLatin1String(kBatchUpsert), params);
                }
                recordDone();
                next = readBatch();
                if (!took.empty()) took.back() = server.receive();
                for (std::size_t g = 0; g < batch.groups.size(); ++g) {
                    QSet<QString> taken;
                    for (int i = 0; i < took[g].rows(); ++i)
                        taken.insert(took[g].text(i, QStringLiteral("serialno")));
                    for (const qsizetype i : batch.groups[g].tests) {
                        const Outgoing& o = batch.tests[i];
                        if (!taken.contains(o.serial)) {
                            // Left alone: the same test sent again, or refused.
                            const pg::Result same =
                                server.exec(QLatin1String(kSameValues),
                                            {centre, o.serial, o.keys, QVariant::fromValue(pg::Utf8{o.json}),
                                             run, o.seq, o.link, o.tag, QLatin1String(kPlaceNames[o.place])});
                            if (same.rows() == 0 ||
                                same.text(0, QStringLiteral("same")) != QLatin1String("t")) {
                                out.refused << o.serial;
                                continue;
                            }
                        }
                        confirmed << i;
                    }
                }
                t.commit();
            }
            // The server's commit first; only then the station's record of it.
            done = std::move(batch);
            confirmedDone = std::move(confirmed);
            toRecord = true;
            if (stopped()) {
                recordDone();
                out.stopped = true;
                return out;
            }
            batch = std::move(next);
        }
        recordDone();
        dropSettledMarks(main, options.archiveSchema, options.inStationTransaction);
    } catch (const pg::PgError& e) {
        // What the register committed is recorded, whatever failed after it.
        recordDone();
        // The row policy (or a missing grant): the register does not let this role write the row.
        if (e.sqlState() == QLatin1String("42501"))
            throw RegisterRefused(QStringLiteral("the register refused the tests: ") + e.message());
        throw;
    } catch (...) {
        recordDone();
        throw;
    }
    return out;
}

QStringList DiffersFromRegister(db::Connection& main, pg::Connection& server, int* rowsRead,
                                const QString& archiveSchema) {
    if (rowsRead) *rowsRead = 0;
    const QString centre = centreCode(main);
    const QString run = stationRun(main);
    const QVariant version =
        server.exec(QStringLiteral("SELECT max(version) AS v FROM register_schema")).value(0, 0);
    if (version.toInt() < kRegisterVersion)
        throw pg::PgError(QStringLiteral("the register's tables are of version %1: the chain's administrator "
                                         "upgrades them with fumetrix --register-init")
                              .arg(version.toInt()));
    // The station's sums of each range of its chain, made as the register makes its own (register_digest):
    // how many seals, and the exclusive or of a hash of each (serial number, Seq, Link, Tag).
    struct Sum {
        qint64 seals = 0;
        qint64 hash = 0;
        bool operator==(const Sum&) const = default;
    };
    std::map<qint64, Sum> station, held;
    {
        ReadOnly read(main);
        db::Statement st = main.prepare(QStringLiteral("SELECT Serialno, Seq, Link, Tag FROM testseal WHERE "
                                                       "Ver > 0 AND Seq > 0"));
        // Read straight from the statement: a large station has hundreds of thousands of seals.
        sqlite3_stmt* const h = st.handle();
        const auto append = [h](QByteArray& out, int column) {
            out.append(reinterpret_cast<const char*>(sqlite3_column_text(h, column)),
                       sqlite3_column_bytes(h, column));
        };
        QByteArray text;
        QCryptographicHash md5(QCryptographicHash::Md5);
        qint64 range = -1;
        Sum* sum = nullptr;
        while (st.step()) {
            const qint64 seq = sqlite3_column_int64(h, 1);
            text.clear();
            append(text, 0);
            text += '|';
            text += QByteArray::number(seq);
            text += '|';
            append(text, 2);
            text += '|';
            append(text, 3);
            md5.reset();
            md5.addData(text);
            const QByteArrayView digest = md5.resultView();
            quint64 hash = 0;
            for (int i = 0; i < 8; ++i)
                hash = (hash << 8) | quint8(digest[i]);
            if (seq / kDigestRange != range) {
                range = seq / kDigestRange;
                sum = &station[range];
            }
            ++sum->seals;
            sum->hash ^= qint64(hash);
        }
    }
    const pg::Result sums =
        server.exec(QStringLiteral("SELECT bucket, seals, hash FROM register_digest WHERE centre_code = "
                                   "upper($1) AND run = $2"),
                    {centre, run});
    for (int i = 0; i < sums.rows(); ++i)
        held[sums.value(i, 0).toLongLong()] = {sums.value(i, 1).toLongLong(), sums.value(i, 2).toLongLong()};
    QVector<qint64> ranges; // in the order of the chain
    for (const auto& [range, sum] : station) {
        const auto it = held.find(range);
        if (it == held.end() || !(it->second == sum)) ranges << range;
    }
    QStringList differs;
    QHash<QString, qint64> order; // each test that differs by its place in the chain
    // Only the ranges whose sums differ (tests not sent yet, or seals that are not the register's) are read
    // seal by seal: each station seal of the range against the register's row of its serial number.
    db::Statement seals = main.prepare(QStringLiteral(
        "SELECT Serialno, Seq, Link, Tag, Archived FROM testseal WHERE Ver > 0 AND Seq >= ? AND Seq < ? "
        "ORDER BY Seq"));
    for (const qint64 range : ranges) {
        QVector<db::Row> mine;
        {
            ReadOnly read(main);
            seals.bind(1, range * kDigestRange).bind(2, (range + 1) * kDigestRange);
            while (seals.step())
                mine << seals.row();
            seals.reset();
        }
        QStringList serials;
        for (const db::Row& s : mine)
            serials << s.text(0);
        // A text array of the serial numbers (each quoted, its quotes and backslashes escaped).
        QString array;
        for (const QString& serial : serials) {
            QString q = serial;
            q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                .replace(QLatin1Char('"'), QStringLiteral("\\\""));
            array +=
                (array.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1Char('"') + q + QLatin1Char('"');
        }
        const pg::Result r = server.exec(
            QStringLiteral("SELECT serialno, seal_seq, seal_link, seal_tag FROM register_test WHERE "
                           "centre_code = upper($1) AND run = $2 AND serialno = ANY($3::text[])"),
            {centre, run, QLatin1Char('{') + array + QLatin1Char('}')});
        QHash<QString, QStringList> copy;
        if (rowsRead) *rowsRead += r.rows();
        for (int i = 0; i < r.rows(); ++i)
            copy.insert(r.text(i, QStringLiteral("serialno")),
                        {r.text(i, QStringLiteral("seal_seq")), r.text(i, QStringLiteral("seal_link")),
                         r.text(i, QStringLiteral("seal_tag"))});
        // An archived test keeps its seal; a deleted one keeps its place in the chain, and its tag became
        // the signed deletion record (which the register has once the deletion went there).
        for (const db::Row& s : mine) {
            const auto it = copy.constFind(s.text(0));
            if (it == copy.constEnd()) continue; // not sent yet
            const bool deleted = s.value(4).toInt() == kDeleted;
            if (it->at(0) != s.text(1) || it->at(1) != s.text(2) || (!deleted && it->at(2) != s.text(3))) {
                differs << s.text(0);
                order.insert(s.text(0), s.value(1).toLongLong());
            }
        }
    }
    // A test whose cancel, remarks or pre-printed number changed after it reached the register has a tag the
    // station sent again with that change, which anchors nothing of the values the station signed with it:
    // the register's values of those few tests (it counts such versions itself and lists them by an index of
    // its own) are compared with the station's rows, as the sync writes them, on the register: every column,
    // numbers as numbers, and a column either side lacks or holds as null alike (one an upgrade added).
    const pg::Result changed = server.exec(
        QStringLiteral(
            "SELECT serialno, seal_seq FROM register_test WHERE centre_code = upper($1) AND run = $2 "
            "AND own_changes > 0 AND place <> 'deleted' ORDER BY seal_seq"),
        {centre, run});
    if (rowsRead) *rowsRead += changed.rows();
    QByteArray rows; // a JSON array of the station's rows of those tests
    {
        ReadOnly read(main);
        std::optional<Reading> working, archived;
        for (int i = 0; i < changed.rows(); ++i) {
            const QString serial = changed.value(i, 0).toString();
            if (order.contains(serial)) continue; // its seal differs already
            order.insert(serial, changed.value(i, 1).toLongLong());
            if (!working) working.emplace(main, QStringLiteral("main"));
            QByteArray row = working->of(serial);
            if (row.isEmpty() && !archiveSchema.isEmpty()) {
                if (!archived) archived.emplace(main, archiveSchema);
                row = archived->of(serial);
            }
            if (row.isEmpty()) continue; // not on the station: the check of its chain names a test gone
            rows.append(rows.isEmpty() ? "[{\"serialno\":" : ",{\"serialno\":");
            appendValue(rows, serial);
            rows.append(",\"test\":").append(row).append('}');
        }
    }
    if (!rows.isEmpty()) {
        rows.append(']');
        const pg::Result other = server.exec(
            QStringLiteral(
                "SELECT x.serialno FROM jsonb_to_recordset($3::jsonb) AS x(serialno text, test jsonb) "
                "WHERE NOT coalesce((SELECT t.test = x.test OR jsonb_strip_nulls(t.test) = "
                "jsonb_strip_nulls(x.test) FROM register_test t WHERE t.centre_code = upper($1) AND "
                "t.run = $2 AND t.serialno = x.serialno), false)"),
            {centre, run, QVariant::fromValue(pg::Utf8{rows})});
        for (int i = 0; i < other.rows(); ++i)
            differs << other.value(i, 0).toString();
        std::stable_sort(differs.begin(), differs.end(), [&order](const QString& a, const QString& b) {
            return order.value(a) < order.value(b);
        });
    }
    return differs;
}

} // namespace fx::sync
