#include "store/TestFlags.h"

#include "store/Schema.h"

#include <QHash>
#include <QMessageAuthenticationCode>

namespace fx::flags {

namespace {

constexpr int kVersion = 1;

// The columns a flag seal covers, in order; the seal itself is the last column, Tag.
constexpr auto kSealedColumns =
    "Serialno, Testdate, Vehicle, PhotoHash, Band1, Band2, Band3, Band4, Smoke, Kinds, Reasons, Seq";
constexpr int kSealed = 12;

// The tag of a flag row: every sealed column with its length (no two rows give the same text) and the link of
// its test's seal, which only the key makes and which stays when the program signs the test again.
// Written into one buffer, without a temporary for each part: a check makes one for every stored test.
void messageOf(QByteArray& m, const db::Row& row, const QString& link) {
    m.clear();
    m += 'F';
    m += QByteArray::number(kVersion);
    for (int i = 0; i < kSealed; ++i) {
        const QVariant v = row.value(i);
        if (v.isNull()) {
            m += "|1:N";
            continue;
        }
        const QByteArray text = v.toString().toUtf8();
        m += '|';
        m += QByteArray::number(text.size() + 1);
        m += ":V";
        m += text;
    }
    m += '|';
    m += link.toLatin1();
}

QByteArray tagOf(const QByteArray& key, const db::Row& row, const QString& link) {
    QByteArray m;
    messageOf(m, row, link);
    return QMessageAuthenticationCode::hash(m, key, QCryptographicHash::Sha256).toHex();
}

// The same with a code keyed once and a buffer kept, for a check of every row.
QByteArray tagOf(QMessageAuthenticationCode& mac, QByteArray& m, const db::Row& row, const QString& link) {
    messageOf(m, row, link);
    mac.reset();
    mac.addData(m);
    return mac.result().toHex();
}

// A station's seal key as the seal code uses it: hex digits.
QByteArray keyBytes(const QString& key) {
    return QByteArray::fromHex(key.toLatin1());
}

QVector<Flag> parseFlags(const QString& kinds, const QString& reasons) {
    QVector<Flag> out;
    if (kinds.isEmpty()) return out;
    const QStringList k = kinds.split(QLatin1Char(','));
    const QStringList r = reasons.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < k.size(); ++i)
        out.push_back({k[i], i < r.size() ? r[i] : QString()});
    return out;
}

} // namespace

QString kindTitle(const QString& kind) {
    static const QHash<QString, QString> titles{
        {QLatin1String(kPhoto), QStringLiteral("Photo used again")},
        {QLatin1String(kSmoke), QStringLiteral("Same smoke, different vehicle")},
        {QLatin1String(kOpacityK), QStringLiteral("Opacity and K disagree")},
        {QLatin1String(kSpeed), QStringLiteral("Maximum speed under idle speed")},
        {QLatin1String(kOilTemp), QStringLiteral("Oil temperature too low")},
        {QLatin1String(kDuration), QStringLiteral("Test too quick")},
        {QLatin1String(kRetest), QStringLiteral("Re-test shopping")},
    };
    return titles.value(kind, kind);
}

QString vehicleKey(const QString& vehicleNo) {
    QString out;
    out.reserve(vehicleNo.size());
    for (QChar c : vehicleNo)
        if (!c.isSpace()) out += c;
    return db::noCaseKey(out);
}

QString photoBandSql(int i) {
    const QString mask = QString::number((1 << photoBandBits(i)) - 1);
    // SQLite shifts a negative number in its sign: the mask keeps the band's own bits only.
    return i == 0 ? QStringLiteral("(PhotoHash & %1)").arg(mask)
                  : QStringLiteral("((PhotoHash >> %1) & %2)").arg(9 * i).arg(mask);
}

void ensureFlagTable(db::Connection& main) {
    if (!main.hasTable(QStringLiteral("testflags")))
        main.exec(schema::createSql(schema::table(QStringLiteral("testflags"))));
    // The photo look-up seeks each band of the hash within a window of days and reads the hash from the
    // index itself; the same-smoke look-up a day's mean opacity; the re-test count a vehicle's day; the
    // report and the viewer a day and a serial number. The photo indexes are made of the stored hash, so a
    // station whose rows were written before them finds its earlier photos as soon as they are made; the
    // four 16-bit band indexes they replace are dropped.
    static const char* const kIndexes[] = {
        "CREATE INDEX IF NOT EXISTS testflags_serialno ON testflags (Serialno)",
        "CREATE INDEX IF NOT EXISTS testflags_smoke ON testflags (Testdate, Smoke)",
        "CREATE INDEX IF NOT EXISTS testflags_vehicle ON testflags (Vehicle, Testdate)",
    };
    for (const char* sql : kIndexes)
        main.exec(QString::fromLatin1(sql));
    for (int i = 0; i < kPhotoBands; ++i)
        main.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS testflags_photo%1 ON testflags (%2, Testdate, "
                                 "PhotoHash)")
                      .arg(i + 1)
                      .arg(photoBandSql(i)));
    for (int i = 1; i <= 4; ++i)
        main.exec(QStringLiteral("DROP INDEX IF EXISTS testflags_band%1").arg(i));
    ensureRecentTable(main);
}

namespace {

// The columns of a flag row the look-ups read, as flagsrecent holds them.
constexpr auto kRecentColumns = "Serialno, Testdate, Vehicle, PhotoHash, Smoke";

// Runs `step` under a savepoint of its own: all of it or none.
template <typename Step> void allOrNone(db::Connection& main, Step step) {
    main.exec(QStringLiteral("SAVEPOINT flagsrecent"));
    try {
        step();
    } catch (...) {
        main.tryExec(QStringLiteral("ROLLBACK TO flagsrecent"));
        main.tryExec(QStringLiteral("RELEASE flagsrecent"));
        throw;
    }
    main.exec(QStringLiteral("RELEASE flagsrecent"));
}

} // namespace

void ensureRecentTable(db::Connection& main) {
    if (main.hasTable(QLatin1String(kRecentTable))) return;
    // The table, its window, the triggers that copy every flag row written, changed or removed into it and,
    // once, the rows of the last 30 days of the history: all of it or none, so a station has the table with
    // its triggers or neither. The storing step's first look-up moves the window to its day and setting.
    allOrNone(main, [&] {
        main.exec(QStringLiteral("CREATE TABLE flagsrecent (Serialno TEXT, Testdate TEXT, Vehicle TEXT, "
                                 "PhotoHash INTEGER, Smoke REAL)"));
        main.exec(QStringLiteral("CREATE TABLE flagswindow (Fromdate TEXT)"));
        main.exec(QStringLiteral("INSERT INTO flagswindow (Fromdate) SELECT date(max(Testdate), '-30 days') "
                                 "FROM testflags"));
        static const char* const kIndexes[] = {
            "CREATE INDEX flagsrecent_smoke ON flagsrecent (Testdate, Smoke)",
            "CREATE INDEX flagsrecent_vehicle ON flagsrecent (Vehicle, Testdate)",
        };
        for (const char* sql : kIndexes)
            main.exec(QString::fromLatin1(sql));
        for (int i = 0; i < kPhotoBands; ++i)
            main.exec(
                QStringLiteral("CREATE INDEX flagsrecent_photo%1 ON flagsrecent (%2, Testdate, PhotoHash)")
                    .arg(i + 1)
                    .arg(photoBandSql(i)));
        // A row older than the window is not copied (the window only moves on: a day before it is copied
        // from the history when a look-up needs it).
        const QString copy =
            QStringLiteral(
                "INSERT OR REPLACE INTO flagsrecent (rowid, %1) SELECT new.rowid, new.Serialno, "
                "new.Testdate, "
                "new.Vehicle, new.PhotoHash, new.Smoke WHERE new.Testdate >= coalesce((SELECT Fromdate FROM "
                "flagswindow), '');")
                .arg(QLatin1String(kRecentColumns));
        const QString drop = QStringLiteral("DELETE FROM flagsrecent WHERE rowid = old.rowid;");
        main.exec(QStringLiteral("CREATE TRIGGER flagsrecent_insert AFTER INSERT ON testflags FOR EACH ROW "
                                 "BEGIN %1 END")
                      .arg(copy));
        main.exec(QStringLiteral("CREATE TRIGGER flagsrecent_update AFTER UPDATE OF %1 ON testflags FOR EACH "
                                 "ROW BEGIN %2 %3 END")
                      .arg(QLatin1String(kRecentColumns), drop, copy));
        main.exec(QStringLiteral("CREATE TRIGGER flagsrecent_delete AFTER DELETE ON testflags FOR EACH ROW "
                                 "BEGIN %1 END")
                      .arg(drop));
        main.exec(QStringLiteral("INSERT INTO flagsrecent (rowid, %1) SELECT rowid, %1 FROM testflags WHERE "
                                 "Testdate >= (SELECT Fromdate FROM flagswindow)")
                      .arg(QLatin1String(kRecentColumns)));
    });
}

void coverRecent(db::Connection& main, const QDate& from) {
    db::Statement* st = main.kept(QStringLiteral("flags.window"));
    if (!st)
        st = &main.keep(QStringLiteral("flags.window"), QStringLiteral("SELECT Fromdate FROM flagswindow"));
    st->reset();
    const QString wanted = from.toString(Qt::ISODate);
    const QVariant held = st->step() ? st->value(0) : QVariant();
    st->reset();
    const QString heldFrom = held.toString();
    if (!held.isNull() && heldFrom == wanted) return;
    allOrNone(main, [&] {
        if (!held.isNull() && wanted < heldFrom) {
            // A longer window than the table holds (a larger setting, or a day before the last one's): the
            // days missing are copied from the history, once.
            main.exec(QStringLiteral("INSERT OR REPLACE INTO flagsrecent (rowid, %1) SELECT rowid, %1 FROM "
                                     "testflags WHERE Testdate >= ? AND Testdate < ?")
                          .arg(QLatin1String(kRecentColumns)),
                      {wanted, heldFrom});
        } else {
            main.exec(QStringLiteral("DELETE FROM flagsrecent WHERE Testdate < ?"), {wanted});
        }
        main.exec(QStringLiteral("DELETE FROM flagswindow"));
        main.exec(QStringLiteral("INSERT INTO flagswindow (Fromdate) VALUES (?)"), {wanted});
    });
}

void writeFlags(db::Connection& main, const QString& key, const FlagRecord& r) {
    QStringList kinds, reasons;
    for (const Flag& f : r.flags) {
        kinds << f.kind;
        QString reason = f.reason;
        reason.replace(QLatin1Char('\n'), QLatin1Char(' '));
        reasons << reason;
    }
    const db::Row seal = main.first(
        QStringLiteral("SELECT Seq, Link FROM testseal WHERE Serialno = ? AND Ver > 0 AND Archived = 0"),
        {r.serialNo});
    const QVariant seq = seal.isEmpty() ? QVariant() : seal.value(0);
    // Band1..Band4 stay empty: the look-up reads the bands of the hash through its indexes.
    const QVariant hash = r.photoHash ? QVariant(qint64(*r.photoHash)) : QVariant();
    main.exec(QStringLiteral("DELETE FROM testflags WHERE Serialno = ?"), {r.serialNo});
    main.exec(QStringLiteral("INSERT INTO testflags (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(QLatin1String(kSealedColumns)),
              {r.serialNo, r.testDate, r.vehicleKey, hash, QVariant(), QVariant(), QVariant(), QVariant(),
               r.smoke ? QVariant(*r.smoke) : QVariant(), kinds.join(QLatin1Char(',')),
               reasons.join(QLatin1Char('\n')), seq});
    if (key.isEmpty() || seal.isEmpty()) return; // an unsigned test: its flags stay unsigned too
    const qint64 rowid = main.lastInsertRowId();
    // The tag is made from the row as SQLite holds it, as the check reads it back.
    const db::Row stored = main.first(
        QStringLiteral("SELECT %1 FROM testflags WHERE rowid = ?").arg(QLatin1String(kSealedColumns)),
        {rowid});
    main.exec(QStringLiteral("UPDATE testflags SET Tag = ? WHERE rowid = ?"),
              {QString::fromLatin1(tagOf(keyBytes(key), stored, seal.text(1))), rowid});
}

QVector<Flag> flagsOf(db::Connection& main, const QString& serialNo) {
    const db::Row r = main.first(
        QStringLiteral("SELECT Kinds, Reasons FROM testflags WHERE Serialno = ? ORDER BY rowid DESC LIMIT 1"),
        {serialNo});
    if (r.isEmpty()) return {};
    return parseFlags(r.text(0), r.text(1));
}

QVector<FlaggedTest> flaggedTests(db::Connection& main, const QDate& from, const QDate& to) {
    QVector<FlaggedTest> out;
    for (const db::Row& r :
         main.query(QStringLiteral(
                        "SELECT f.Serialno, f.Testdate, f.Kinds, f.Reasons, (SELECT VehicleNo FROM reading "
                        "WHERE reading.Serialno = f.Serialno LIMIT 1) FROM testflags f WHERE f.Testdate "
                        ">= ? AND f.Testdate <= ? AND f.Kinds <> '' ORDER BY f.Testdate, f.Serialno, "
                        "f.rowid"),
                    {from, to}))
        out.push_back({r.text(0), QDate::fromString(r.text(1), Qt::ISODate), r.text(4),
                       parseFlags(r.text(2), r.text(3))});
    return out;
}

FlagCheck verifyFlags(db::Connection& main, const QString& key, int chunk) {
    FlagCheck out;
    if (!main.hasTable(QStringLiteral("testflags")) || !main.hasTable(QStringLiteral("testseal"))) return out;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, keyBytes(key));
    QByteArray message;
    db::Statement rows = main.prepare(
        QStringLiteral("SELECT %1, Tag, rowid FROM testflags WHERE rowid > ? ORDER BY rowid LIMIT ?")
            .arg(QLatin1String(kSealedColumns)));
    db::Statement seals =
        main.prepare(QStringLiteral("SELECT Seq, Link FROM testseal WHERE Serialno = ? AND Ver > 0"));
    qint64 last = 0;
    for (bool more = true; more;) {
        int n = 0;
        main.exec(QStringLiteral("BEGIN"));
        try {
            rows.bind(1, last).bind(2, chunk);
            while (rows.step()) {
                ++n;
                const db::Row r = rows.row();
                last = r.value(kSealed + 1).toLongLong();
                // The row names the seal it was bound to, and its tag is the one the key makes with that
                // seal's link. A row whose test has no seal any more is the chain check's to report.
                bool sealed = false, matched = false;
                seals.bind(1, r.value(0));
                while (seals.step()) {
                    sealed = true;
                    if (!matched && seals.value(0) == r.value(11) &&
                        r.text(kSealed).toLatin1() == tagOf(mac, message, r, seals.value(1).toString()))
                        matched = true;
                }
                seals.reset();
                if (!sealed) continue;
                ++out.rows;
                if (!matched) out.altered << r.text(0);
            }
            rows.reset();
        } catch (...) {
            main.tryExec(QStringLiteral("ROLLBACK"));
            throw;
        }
        main.tryExec(QStringLiteral("ROLLBACK"));
        more = n == chunk;
    }
    // Every test signed since the station began keeping flags has its row; one that lacks it lost it.
    for (const db::Row& r : main.query(QStringLiteral(
             "SELECT s.Serialno FROM testseal s WHERE s.Ver > 0 AND s.Archived = 0 AND s.Seq >= (SELECT "
             "min(Seq) FROM testflags) AND NOT EXISTS (SELECT 1 FROM testflags f WHERE f.Serialno = "
             "s.Serialno) ORDER BY s.Seq")))
        out.removed << r.text(0);
    return out;
}

} // namespace fx::flags
