#include "store/RecordSeal.h"

#include "store/Schema.h"

#include <sqlcipher/sqlite3.h>

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSet>
#include <QUtf8StringView>

#include <charconv>
#include <limits>
#include <optional>
#include <set>

namespace fx::seal {

namespace {

// Links, the signed head and deletion records are still written as the first version wrote them; only the
// columns a tag covers grew (kSealVersion).
constexpr int kLinkVersion = 1;

// The installation key, taken once for the many tags of a verification.
class Mac {
public:
    explicit Mac(const QString& key)
        : m_mac(QCryptographicHash::Sha256, QByteArray::fromHex(key.toLatin1())) {}
    QByteArray operator()(const QByteArray& message) {
        m_mac.reset();
        m_mac.addData(message);
        return m_mac.result().toHex();
    }

private:
    QMessageAuthenticationCode m_mac;
};

void appendNumber(QByteArray& out, qint64 n) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, r.ptr - digits);
}

void appendItem(QByteArray& out, char kind, QByteArrayView text) {
    out += kind;
    appendNumber(out, text.size());
    out += ':';
    out += text;
}

// Each value with its kind and length, so that no two different rows give the same text. Written straight
// from the statement into the message: a verification makes a hundred of them for every test. The text is
// the one a value read as a QVariant gives (a text as stored, a real with 17 digits, a blob as hex).
void appendColumn(QByteArray& out, sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        out += "N0:";
        return;
    case SQLITE_INTEGER: {
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(st, i));
        appendItem(out, 'I', QByteArrayView(digits, r.ptr - digits));
        return;
    }
    case SQLITE_FLOAT:
        appendItem(out, 'R', QByteArray::number(sqlite3_column_double(st, i), 'g', 17));
        return;
    case SQLITE_BLOB: {
        const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st, i));
        const int n = sqlite3_column_bytes(st, i);
        out += 'B';
        appendNumber(out, qint64(n) * 2);
        out += ':';
        static constexpr char kHex[] = "0123456789abcdef";
        const qsizetype at = out.size();
        out.resize(at + qsizetype(n) * 2);
        char* d = out.data() + at;
        for (int k = 0; k < n; ++k) {
            *d++ = kHex[p[k] >> 4];
            *d++ = kHex[p[k] & 15];
        }
        return;
    }
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const QByteArrayView text(p, sqlite3_column_bytes(st, i));
        // Valid UTF-8 reads back as stored; anything else as a QString makes of it.
        if (QUtf8StringView(text).isValidUtf8())
            appendItem(out, 'T', text);
        else
            appendItem(out, 'T', QString::fromUtf8(text).toUtf8());
    }
    }
}

// The sealed columns of a table of tests, each prefixed by `prefix`; a column the table lacks reads as NULL.
QString sealedColumnList(db::Connection& c, const QString& schema, const QString& prefix) {
    QSet<QString> present;
    for (const db::Row& r : c.query(QStringLiteral("PRAGMA %1.table_info(reading)").arg(schema)))
        present.insert(r.text(1).toLower());
    QStringList cols;
    for (const QString& name : SealedColumns(kSealVersion))
        cols << (present.contains(name.toLower()) ? prefix + db::quoteIdent(name) : QStringLiteral("NULL"));
    return cols.join(QLatin1Char(','));
}

// The sealed columns of every row of one serial number.
QString selectSql(db::Connection& c, const QString& schema) {
    return QStringLiteral("SELECT %1 FROM %2.reading WHERE Serialno = ?")
        .arg(sealedColumnList(c, schema, QString()), schema);
}

QByteArray linkOf(Mac& mac, qint64 seq, const QString& serial, const QString& previous) {
    return mac("L" + QByteArray::number(kLinkVersion) + '|' + QByteArray::number(seq) + '|' +
               serial.toUtf8() + '|' + previous.toLatin1());
}

// How many of the selected columns (the newest version's) a seal of `version` covers; -1 for a version
// this program does not know.
int coveredColumns(int version) {
    const QStringList& cols = SealedColumns(version);
    return cols.isEmpty() ? -1 : int(cols.size());
}

// The tag of the row `st` stands on under `version` (no row: a test without values; a version this program
// does not know: empty, which matches no tag). `m` is reused from one tag to the next.
QByteArray tagOf(Mac& mac, int version, qint64 seq, QByteArrayView serial, sqlite3_stmt* st, int first,
                 QByteArrayView link, QByteArray& m) {
    const int covered = coveredColumns(version);
    if (covered < 0) return {};
    m.clear();
    m += 'T';
    appendNumber(m, version);
    m += '|';
    appendNumber(m, seq);
    m += '|';
    m += serial;
    m += '|';
    if (st)
        for (int i = first, n = std::min(first + covered, sqlite3_column_count(st)); i < n; ++i)
            appendColumn(m, st, i);
    m += '|';
    m += link;
    return mac(m);
}

QByteArray headTagOf(Mac& mac, qint64 seq, const QString& link) {
    return mac("H" + QByteArray::number(kLinkVersion) + '|' + QByteArray::number(seq) + '|' +
               link.toLatin1());
}

// The tag of a seal whose test the program deleted from the archive: only the key can make it, so a test
// deleted by hand cannot pass for one the program deleted.
QByteArray purgeTagOf(Mac& mac, qint64 seq, const QString& serial, const QString& link) {
    return mac("P" + QByteArray::number(kLinkVersion) + '|' + QByteArray::number(seq) + '|' +
               serial.toUtf8() + '|' + link.toLatin1());
}

void writeHead(db::Connection& c, const QString& schema, Mac& mac, qint64 seq, const QString& link) {
    c.exec(QStringLiteral("DELETE FROM %1.sealhead").arg(schema));
    c.exec(QStringLiteral("INSERT INTO %1.sealhead (Seq, Link, Tag) VALUES (?, ?, ?)").arg(schema),
           {seq, link, QString::fromLatin1(headTagOf(mac, seq, link))});
}

enum class Head { Holds, Cut, Gone };

// The newest seal of the chain is the one its signed head names (a chain not begun yet: its signed
// beginning, Seq 0): no test was cut off the chain's end (the newest tests deleted with their seals). A
// station that signs its tests always has its head.
Head headState(db::Connection& main, Mac& mac, bool required) {
    const db::Row last = main.first(
        QStringLiteral("SELECT Seq, Link FROM main.testseal WHERE Ver > 0 ORDER BY Seq DESC LIMIT 1"));
    const db::Row head = main.hasTable(QStringLiteral("sealhead"))
                             ? main.first(QStringLiteral("SELECT Seq, Link, Tag FROM main.sealhead"))
                             : db::Row();
    if (head.isEmpty()) return required ? Head::Gone : last.isEmpty() ? Head::Holds : Head::Cut;
    const qint64 seq = last.isEmpty() ? 0 : last.value(0).toLongLong();
    const QString link = last.isEmpty() ? QString() : last.text(1);
    return head.value(0).toLongLong() == seq && head.text(1) == link &&
                   head.text(2).toLatin1() == headTagOf(mac, seq, link)
               ? Head::Holds
               : Head::Cut;
}

struct SealRow {
    qint64 seq = 0;
    QString serial;
    int ver = 0;
    QString link, tag;
    int place = 0; // SealPlace
};

SealRow sealRow(const db::Statement& st) {
    return {st.value(0).toLongLong(), st.value(1).toString(), st.value(2).toInt(),
            st.value(3).toString(),   st.value(4).toString(), st.value(5).toInt()};
}

SealRow sealRow(const db::Row& r) {
    return {r.value(0).toLongLong(), r.text(1), r.value(2).toInt(), r.text(3), r.text(4), r.value(5).toInt()};
}

constexpr const char* kSealColumns = "Seq, Serialno, Ver, Link, Tag, Archived";

// The rows of one serial number in a table of tests, read by one statement prepared once.
// A statement the connection keeps (one the storing step runs for every test).
template <typename MakeSql>
db::Statement& keptStatement(db::Connection& c, const QString& name, MakeSql sql) {
    if (db::Statement* st = c.kept(name)) return *st;
    return c.keep(name, sql());
}

class RowLookup {
public:
    RowLookup(db::Connection& c, const QString& schema)
        : m_own(c.prepare(selectSql(c, schema))), m_st(&*m_own) {}
    // The working database's, kept by the connection: the storing step signs every test through it.
    explicit RowLookup(db::Connection& main)
        : m_st(&keptStatement(main, QStringLiteral("seal.rows"),
                              [&] { return selectSql(main, QStringLiteral("main")); })) {}
    RowLookup(const RowLookup&) = delete;
    RowLookup& operator=(const RowLookup&) = delete;
    struct Found {
        int rows = 0;         // rows of that serial number
        bool matches = false; // one of them matches the seal
    };
    Found check(Mac& mac, const SealRow& s) {
        Found f;
        m_st->reset();
        m_st->bind(1, s.serial);
        const QByteArray serial = s.serial.toUtf8(), link = s.link.toLatin1(), tag = s.tag.toLatin1();
        while (m_st->step()) {
            ++f.rows;
            if (!f.matches)
                f.matches = tagOf(mac, s.ver, s.seq, serial, m_st->handle(), 0, link, m_message) == tag;
        }
        m_st->reset();
        return f;
    }
    // The tag under `version` of the first row of `serial` (a serial number without a row: the tag of no
    // values).
    QByteArray tag(Mac& mac, int version, qint64 seq, const QString& serial, const QString& link) {
        m_st->reset();
        m_st->bind(1, serial);
        const bool found = m_st->step();
        QByteArray t = tagOf(mac, version, seq, serial.toUtf8(), found ? m_st->handle() : nullptr, 0,
                             link.toLatin1(), m_message);
        m_st->reset();
        return t;
    }

private:
    std::optional<db::Statement> m_own;
    db::Statement* m_st;
    QByteArray m_message;
};

// A read transaction (the storing step's transactions wait only while one is open): the seals and the rows
// they are compared with are read as of one moment.
class ReadTransaction {
public:
    explicit ReadTransaction(db::Connection& c) : m_c(c), m_own(!c.inTransaction()) {
        if (m_own) m_c.exec(QStringLiteral("BEGIN"));
    }
    ~ReadTransaction() {
        if (m_own) m_c.tryExec(QStringLiteral("ROLLBACK"));
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    db::Connection& m_c;
    bool m_own;
};

bool hasTable(db::Connection& c, const QString& schema, const QString& table) {
    return !c.first(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ?")
                        .arg(schema),
                    {table})
                .isEmpty();
}

// A table of tests can be gone through by serial number in short steps only with an index on it (an older
// station's archive may lack one: it is then read in one go).
bool hasSerialIndex(db::Connection& c, const QString& schema) {
    for (const db::Row& idx : c.query(QStringLiteral("PRAGMA %1.index_list(reading)").arg(schema))) {
        const QVector<db::Row> cols =
            c.query(QStringLiteral("PRAGMA %1.index_info(%2)").arg(schema, db::quoteIdent(idx.text(1))));
        if (!cols.isEmpty() &&
            cols.first().text(2).compare(QLatin1String("Serialno"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Every row of a table of tests must be accounted for by one seal of its place: a row without one, a
// second row of a serial number and a row without a serial number were put in outside the program.
void checkCoverage(db::Connection& c, const QString& schema, SealPlace place, const ChainCheck& check,
                   ChainReport& rep) {
    const int chunk = hasSerialIndex(c, schema) ? check.chunk : std::numeric_limits<int>::max();
    const QString groups = QStringLiteral(
        "SELECT g.Serialno, g.n, count(s.Serialno), total(s.Ver = 0) FROM (SELECT Serialno, count(*) AS n "
        "FROM %1.reading WHERE %2 GROUP BY Serialno ORDER BY Serialno LIMIT ?) g LEFT JOIN main.testseal s "
        "ON s.Serialno = g.Serialno AND s.Archived = %3 GROUP BY g.Serialno ORDER BY g.Serialno");
    const QString p = QString::number(int(place));
    db::Statement first = c.prepare(groups.arg(schema, QStringLiteral("Serialno IS NOT NULL"), p));
    db::Statement next = c.prepare(groups.arg(schema, QStringLiteral("Serialno > ?"), p));
    QVariant after;
    for (bool more = true; more;) {
        int n = 0;
        {
            ReadTransaction rt(c);
            db::Statement& st = after.isValid() ? next : first;
            if (after.isValid()) st.bind(1, after);
            st.bind(after.isValid() ? 2 : 1, chunk);
            while (st.step()) {
                ++n;
                after = st.value(0);
                const qint64 rows = st.value(1).toLongLong();
                const qint64 seals = st.value(2).toLongLong();
                if (place == SealPlace::Working)
                    rep.unsignedTests += int(std::min<qint64>(rows, qint64(st.value(3).toDouble())));
                for (qint64 i = seals; i < rows; ++i)
                    rep.inserted << after.toString();
            }
            st.reset();
        }
        more = n == chunk;
        if (more && check.betweenChunks) check.betweenChunks();
    }
    const int noSerial =
        c.first(QStringLiteral("SELECT count(*) FROM %1.reading WHERE Serialno IS NULL").arg(schema))
            .value(0)
            .toInt();
    for (int i = 0; i < noSerial; ++i)
        rep.inserted << NoSerialNumber();
}

} // namespace

const QStringList& SealedColumns(int version) {
    static const QStringList v1 = [] {
        QStringList c{
            QStringLiteral("Jobno"),       QStringLiteral("Serialno"), QStringLiteral("Customername"),
            QStringLiteral("VehicleNo"),   QStringLiteral("EngNo"),    QStringLiteral("Chassisno"),
            QStringLiteral("kmscovered"),  QStringLiteral("make"),     QStringLiteral("model"),
            QStringLiteral("vehicletype"), QStringLiteral("YrReg"),    QStringLiteral("vehiclecolor"),
            QStringLiteral("TestedBy"),    QStringLiteral("Testdate"), QStringLiteral("Testtime"),
            QStringLiteral("Validtill"),   QStringLiteral("Fee")};
        for (int i = 1; i <= 10; ++i)
            c << QStringLiteral("O%1").arg(i);
        for (int i = 1; i <= 10; ++i)
            c << QStringLiteral("K%1").arg(i);
        c << QStringLiteral("Oavg") << QStringLiteral("Kavg") << QStringLiteral("Result")
          << QStringLiteral("RecCount") << QStringLiteral("PrePrintedNo") << QStringLiteral("Remarks")
          << QStringLiteral("cancel") << QStringLiteral("OLIMIT") << QStringLiteral("KLIMIT")
          << QStringLiteral("OwnerMobile");
        // Every trial's speeds, time and oil temperature and the engine's limits are evidence as much as the
        // smoke values.
        c << QStringLiteral("EngType");
        for (const char* prefix : {"ir", "mr", "tm", "OT"})
            for (int i = 1; i <= 10; ++i)
                c << QLatin1String(prefix) + QString::number(i);
        c << QStringLiteral("SpecOT") << QStringLiteral("SpecIr") << QStringLiteral("SpecMr")
          << QStringLiteral("RPMLIMITS") << QStringLiteral("Grade") << QStringLiteral("Catalyst")
          << QStringLiteral("VHMODE") << QStringLiteral("BHAddress1") << QStringLiteral("BHAddress2")
          << QStringLiteral("BHAddress3");
        return c;
    }();
    // The meter that identified itself, the calibration in force and when ENTER started the test.
    static const QStringList v2 = v1 + QStringList{QStringLiteral("MeterModel"), QStringLiteral("CalibId"),
                                                   QStringLiteral("Startdate"), QStringLiteral("Starttime")};
    static const QStringList none;
    return version == 1 ? v1 : version == 2 ? v2 : none;
}

QString NewSealKey() {
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 8);
    return QString::fromLatin1(bytes.toHex());
}

void EnsureSealTables(db::Connection& main) {
    const bool existed = main.hasTable(QStringLiteral("testseal"));
    // Its own transaction, or the caller's (creating a station).
    std::optional<db::Transaction> t;
    if (!main.inTransaction()) t.emplace(main);
    if (!existed) {
        main.exec(schema::createSql(schema::table(QStringLiteral("testseal"))));
        // Tests stored before signing existed stay unsigned, never altered.
        main.exec(QStringLiteral(
            "INSERT INTO testseal (Seq, Serialno, Ver, Archived) SELECT 0, Serialno, 0, 0 FROM reading"));
    }
    if (!main.hasTable(QStringLiteral("sealstate")))
        main.exec(schema::createSql(schema::table(QStringLiteral("sealstate"))));
    if (!main.hasTable(QStringLiteral("sealhead")))
        main.exec(schema::createSql(schema::table(QStringLiteral("sealhead"))));
    main.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS testseal_serialno ON testseal (Serialno)"));
    main.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS testseal_seq ON testseal (Seq)"));
    if (t) t->commit();
}

bool BeginSigning(db::Connection& main, const QString& key, const QString& archiveSchema) {
    if (key.isEmpty() || !main.hasTable(QStringLiteral("testseal")) ||
        !main.hasTable(QStringLiteral("sealhead")))
        return false;
    Mac mac(key);
    db::Transaction t(main);
    // An earlier version marked the tests it deleted from the archive without signing that: they are
    // taken as they stand, once, as the station's own deletions.
    QVector<SealRow> purged;
    for (const db::Row& r :
         main.query(QStringLiteral("SELECT %1 FROM main.testseal WHERE Ver > 0 AND Archived = ?")
                        .arg(QLatin1String(kSealColumns)),
                    {int(SealPlace::Purged)}))
        purged << sealRow(r);
    for (const SealRow& s : purged)
        main.exec(
            QStringLiteral("UPDATE main.testseal SET Tag = ? WHERE Seq = ? AND Ver > 0 AND Archived = ?"),
            {QString::fromLatin1(purgeTagOf(mac, s.seq, s.serial, s.link)), s.seq, int(SealPlace::Purged)});
    if (!archiveSchema.isEmpty()) MarkArchivedBeforeSigning(main, archiveSchema);
    const bool headless = main.first(QStringLiteral("SELECT 1 FROM main.sealhead")).isEmpty();
    const bool signedAny =
        !main.first(QStringLiteral("SELECT 1 FROM main.testseal WHERE Ver > 0 LIMIT 1")).isEmpty();
    // A chain not begun yet gets its signed beginning; a chain whose head is already gone stays reported.
    if (headless && !signedAny) writeHead(main, QStringLiteral("main"), mac, 0, QString());
    t.commit();
    return true;
}

void SealTest(db::Connection& main, const QString& key, const QString& serialNo) {
    SealTests(main, key, {serialNo});
}

void SealTests(db::Connection& main, const QString& key, const QStringList& serials) {
    if (key.isEmpty() || serials.isEmpty()) return;
    // Every statement here is kept by the connection: the storing step signs each test it stores.
    db::Statement* last = main.kept(QStringLiteral("seal.last"));
    if (!last) {
        // A station whose seal tables could not be made yet: the tests stay unsigned.
        if (!main.hasTable(QStringLiteral("testseal"))) return;
        last = &main.keep(
            QStringLiteral("seal.last"),
            QStringLiteral("SELECT Seq, Link FROM testseal WHERE Ver > 0 ORDER BY Seq DESC LIMIT 1"));
    }
    Mac mac(key);
    qint64 seq = 0;
    QString link;
    last->reset(); // a kept statement may be left where a failed storing step stopped
    if (last->step()) {
        seq = last->value(0).toLongLong();
        link = last->value(1).toString();
    }
    last->reset();
    RowLookup rows(main);
    db::Statement& insert = keptStatement(main, QStringLiteral("seal.insert"), [] {
        return QStringLiteral(
            "INSERT INTO testseal (Seq, Serialno, Ver, Link, Tag, Archived) VALUES (?, ?, ?, ?, ?, 0)");
    });
    insert.reset();
    for (const QString& serialNo : serials) {
        ++seq;
        link = QString::fromLatin1(linkOf(mac, seq, serialNo, link));
        const QString tag = QString::fromLatin1(rows.tag(mac, kSealVersion, seq, serialNo, link));
        insert.bindAll({seq, serialNo, kSealVersion, link, tag});
        while (insert.step()) {
        }
        insert.reset();
    }
    // The signed head names the newest seal (as writeHead writes it).
    db::Statement* clearHead = main.kept(QStringLiteral("seal.clearHead"));
    if (!clearHead) {
        if (!main.hasTable(QStringLiteral("sealhead"))) return;
        clearHead = &main.keep(QStringLiteral("seal.clearHead"), QStringLiteral("DELETE FROM main.sealhead"));
    }
    db::Statement& head = keptStatement(main, QStringLiteral("seal.head"), [] {
        return QStringLiteral("INSERT INTO main.sealhead (Seq, Link, Tag) VALUES (?, ?, ?)");
    });
    clearHead->reset();
    while (clearHead->step()) {
    }
    clearHead->reset();
    head.reset();
    head.bindAll({seq, link, QString::fromLatin1(headTagOf(mac, seq, link))});
    while (head.step()) {
    }
    head.reset();
}

void ResealTest(db::Connection& main, const QString& key, const QString& serialNo) {
    // A test without a seal has no tag that tells the register's sync it changed: the record of what the
    // register holds of it goes, so the change is sent as its next version.
    const auto sendAgain = [&] {
        if (main.hasTable(QStringLiteral("registersync")))
            main.exec(QStringLiteral("DELETE FROM registersync WHERE Serialno = ?"), {serialNo});
    };
    if (key.isEmpty() || !main.hasTable(QStringLiteral("testseal"))) return sendAgain();
    Mac mac(key);
    const db::Row s = main.first(
        QStringLiteral("SELECT Seq, Link, Ver FROM testseal WHERE Serialno = ? AND Ver > 0"), {serialNo});
    if (s.isEmpty()) return sendAgain(); // stored before signing existed: it stays unsigned
    // The seal keeps its version: a test stored under an older one covers what that one covered.
    const QByteArray tag =
        RowLookup(main).tag(mac, s.value(2).toInt(), s.value(0).toLongLong(), serialNo, s.text(1));
    main.exec(QStringLiteral("UPDATE testseal SET Tag = ? WHERE Serialno = ? AND Ver > 0"),
              {QString::fromLatin1(tag), serialNo});
}

void SetSealPlace(db::Connection& c, const QString& schema, const QString& serialNo, SealPlace place) {
    c.exec(QStringLiteral("UPDATE %1.testseal SET Archived = ? WHERE Serialno = ?").arg(schema),
           {int(place), serialNo});
}

namespace {

// Turns the archived seals `where` selects into signed deletion records.
void purge(db::Connection& c, const QString& schema, const QString& key, const QString& where,
           const db::Params& params) {
    db::Params all = params;
    all.prepend(int(SealPlace::Archive));
    if (!key.isEmpty()) {
        Mac mac(key);
        QVector<SealRow> seals;
        for (const db::Row& r :
             c.query(QStringLiteral("SELECT %1 FROM %2.testseal WHERE Ver > 0 AND Archived = ?%3")
                         .arg(QLatin1String(kSealColumns), schema, where),
                     all))
            seals << sealRow(r);
        db::Statement up = c.prepare(
            QStringLiteral("UPDATE %1.testseal SET Archived = ?, Tag = ? WHERE Seq = ? AND Ver > 0 AND "
                           "Archived = ?")
                .arg(schema));
        for (const SealRow& s : seals) {
            up.bindAll({int(SealPlace::Purged), QString::fromLatin1(purgeTagOf(mac, s.seq, s.serial, s.link)),
                        s.seq, int(SealPlace::Archive)});
            while (up.step()) {
            }
            up.reset();
        }
    }
    // Tests from before signing (and a station without a key) have nothing to sign: they are marked.
    db::Params mark = all;
    mark.prepend(int(SealPlace::Purged));
    c.exec(QStringLiteral("UPDATE %1.testseal SET Archived = ? WHERE Archived = ?%2").arg(schema, where),
           mark);
}

} // namespace

void RecordPurge(db::Connection& c, const QString& schema, const QString& key, const QString& serialNo) {
    purge(c, schema, key, QStringLiteral(" AND Serialno = ?"), {serialNo});
}

void RecordArchivePurge(db::Connection& c, const QString& schema, const QString& key) {
    purge(c, schema, key, QString(), {});
}

void StartNewChain(db::Connection& c, const QString& schema, const QString& key) {
    // The chain's register keeps the history that ends here apart from the one that starts (its serial
    // numbers start again): a run of its own, of which the register has confirmed nothing yet.
    if (hasTable(c, schema, QStringLiteral("registersync"))) {
        c.exec(QStringLiteral("DELETE FROM %1.registersync").arg(schema));
        if (!hasTable(c, schema, QStringLiteral("registerrun")))
            c.exec(schema::createSql(schema::table(QStringLiteral("registerrun")))
                       .replace(QStringLiteral("CREATE TABLE "),
                                QStringLiteral("CREATE TABLE %1.").arg(schema)));
        c.exec(QStringLiteral("DELETE FROM %1.registerrun").arg(schema));
        c.exec(QStringLiteral("INSERT INTO %1.registerrun (Run) VALUES (?)").arg(schema),
               {QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'-")) +
                QString::number(QRandomGenerator::system()->generate(), 16)});
    }
    if (!hasTable(c, schema, QStringLiteral("testseal"))) return;
    c.exec(QStringLiteral("DELETE FROM %1.testseal").arg(schema));
    if (hasTable(c, schema, QStringLiteral("sealstate")))
        c.exec(QStringLiteral("DELETE FROM %1.sealstate").arg(schema));
    if (!hasTable(c, schema, QStringLiteral("sealhead"))) return;
    c.exec(QStringLiteral("DELETE FROM %1.sealhead").arg(schema));
    if (key.isEmpty()) return;
    Mac mac(key);
    writeHead(c, schema, mac, 0, QString());
}

void MarkArchivedBeforeSigning(db::Connection& main, const QString& archiveSchema) {
    if (!hasTable(main, archiveSchema, QStringLiteral("reading"))) return;
    main.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1.reading_serialno ON reading (Serialno)")
                  .arg(archiveSchema));
    // Tests moved to the archive before signing existed have no seal: they stay unsigned.
    main.exec(QStringLiteral("INSERT INTO main.testseal (Seq, Serialno, Ver, Archived) SELECT 0, "
                             "Serialno, 0, ? FROM %1.reading WHERE Serialno IS NOT NULL AND Serialno NOT "
                             "IN (SELECT Serialno FROM main.testseal WHERE Archived = ? AND Serialno IS "
                             "NOT NULL)")
                  .arg(archiveSchema),
              {int(SealPlace::Archive), int(SealPlace::Archive)});
}

void MarkStoredBeforeSigning(db::Connection& main) {
    main.exec(QStringLiteral(
        "INSERT INTO testseal (Seq, Serialno, Ver, Archived) SELECT 0, Serialno, 0, 0 FROM reading "
        "WHERE Serialno NOT IN (SELECT Serialno FROM testseal WHERE Serialno IS NOT NULL)"));
}

namespace {

// The values of a calibration row a tag covers, after its id.
constexpr auto kCalibrationSelect =
    "SELECT rowid, Calibdate, SetOpacity, SetK, MeasuredOpacity, MeasuredK, MeterModel, MeterSerial, "
    "Engineer, Duedate, Tag FROM main.calibration";
constexpr int kCalibrationValues = 9;

QByteArray calibrationTagOf(Mac& mac, sqlite3_stmt* st) {
    QByteArray m = "C1|";
    appendNumber(m, sqlite3_column_int64(st, 0));
    m += '|';
    for (int i = 1; i <= kCalibrationValues; ++i)
        appendColumn(m, st, i);
    return mac(m);
}

bool signsCalibrations(db::Connection& main) {
    return main.probe(QStringLiteral("calibration"), QStringLiteral("Tag")) == db::ErrorKind::None;
}

} // namespace

void SealCalibration(db::Connection& main, const QString& key, qint64 id) {
    if (key.isEmpty() || !signsCalibrations(main)) return;
    Mac mac(key);
    db::Statement st = main.prepare(QLatin1String(kCalibrationSelect) + QStringLiteral(" WHERE rowid = ?"));
    st.bind(1, id);
    if (!st.step()) return;
    const QString tag = QString::fromLatin1(calibrationTagOf(mac, st.handle()));
    st.reset();
    main.exec(QStringLiteral("UPDATE calibration SET Tag = ? WHERE rowid = ?"), {tag, id});
}

CalibrationReport CheckCalibrations(db::Connection& main, const QString& key, bool namedByTests) {
    CalibrationReport rep;
    if (!signsCalibrations(main)) return rep;
    Mac mac(key);
    const auto describe = [](sqlite3_stmt* st) {
        const auto* due = reinterpret_cast<const char*>(sqlite3_column_text(st, kCalibrationValues));
        return QStringLiteral("calibration %1 (due %2)")
            .arg(sqlite3_column_int64(st, 0))
            .arg(due ? QString::fromUtf8(due) : QStringLiteral("-"));
    };
    // Rows are written in rowid order: an unsigned row after the first signed one was not written by the
    // program (a row from before signing began comes before every signed one).
    bool signedSeen = false;
    db::Statement st = main.prepare(QLatin1String(kCalibrationSelect) + QStringLiteral(" ORDER BY rowid"));
    while (st.step()) {
        sqlite3_stmt* h = st.handle();
        if (sqlite3_column_type(h, kCalibrationValues + 1) == SQLITE_NULL) {
            if (signedSeen)
                rep.altered << describe(h);
            else
                ++rep.unsignedRows;
            continue;
        }
        signedSeen = true;
        const QByteArrayView tag(
            reinterpret_cast<const char*>(sqlite3_column_text(h, kCalibrationValues + 1)),
            sqlite3_column_bytes(h, kCalibrationValues + 1));
        if (calibrationTagOf(mac, h) != tag) rep.altered << describe(h);
    }
    st.reset();
    if (!namedByTests ||
        main.probe(QStringLiteral("reading"), QStringLiteral("CalibId")) != db::ErrorKind::None)
        return rep;
    // The calibrations the tests name, read a range of rows per short read transaction: the whole history
    // in one read would keep a test from being stored meanwhile.
    constexpr qint64 kRowsPerRead = 20000;
    std::set<qint64> named;
    const qint64 end =
        main.first(QStringLiteral("SELECT max(rowid) FROM main.reading")).value(0).toLongLong();
    db::Statement names = main.prepare(QStringLiteral(
        "SELECT DISTINCT CalibId FROM main.reading WHERE rowid > ? AND rowid <= ? AND CalibId IS NOT NULL"));
    for (qint64 from = 0; from < end; from += kRowsPerRead) {
        ReadTransaction rt(main);
        names.bind(1, from).bind(2, from + kRowsPerRead);
        while (names.step())
            named.insert(names.value(0).toLongLong());
        names.reset();
    }
    db::Statement exists = main.prepare(QStringLiteral("SELECT 1 FROM main.calibration WHERE rowid = ?"));
    for (const qint64 id : named) {
        exists.bind(1, id);
        if (!exists.step()) rep.missing << QStringLiteral("calibration %1").arg(id);
        exists.reset();
    }
    return rep;
}

QString NoSerialNumber() {
    return QStringLiteral("(no serial number)");
}

SealState CheckTest(db::Connection& main, const QString& key, const QString& serialNo) {
    const db::Row r = main.first(
        QStringLiteral("SELECT %1 FROM testseal WHERE Serialno = ?").arg(QLatin1String(kSealColumns)),
        {serialNo});
    if (r.isEmpty()) return SealState::Altered; // in the table without ever being stored by the program
    const SealRow s = sealRow(r);
    if (s.ver == 0) return SealState::Unsigned;
    Mac mac(key);
    const RowLookup::Found f = RowLookup(main).check(mac, s);
    return f.matches && f.rows == 1 ? SealState::Valid : SealState::Altered;
}

ChainReport VerifyChain(db::Connection& main, const QString& key, const ChainCheck& check) {
    ChainReport rep;
    Mac mac(key);
    const bool withArchive = !check.archiveSchema.isEmpty();
    RowLookup working(main, QStringLiteral("main"));
    std::optional<RowLookup> archive;
    if (withArchive) archive.emplace(main, check.archiveSchema);
    db::Statement st =
        main.prepare(QStringLiteral("SELECT %1, rowid FROM main.testseal WHERE Ver > 0 AND Seq >= ?1 AND "
                                    "(Seq > ?1 OR rowid > ?2) ORDER BY Seq, rowid LIMIT ?3")
                         .arg(QLatin1String(kSealColumns)));
    qint64 expectSeq = 1;
    QString previous;
    // Each step goes on after the last seal read, by its place in the order (a seal copied with its Seq is
    // read too, and breaks the chain).
    qint64 lastSeq = 0, lastRowid = 0;
    for (bool more = true; more;) {
        int n = 0;
        {
            ReadTransaction rt(main);
            st.bind(1, lastSeq).bind(2, lastRowid).bind(3, check.chunk);
            while (st.step()) {
                ++n;
                const SealRow s = sealRow(st);
                lastSeq = s.seq;
                lastRowid = st.value(6).toLongLong();
                if (s.seq != expectSeq || linkOf(mac, s.seq, s.serial, previous) != s.link.toLatin1())
                    rep.breaks << s.serial;
                expectSeq = s.seq + 1;
                previous = s.link;
                if (s.place == int(SealPlace::Purged)) {
                    ++rep.purged;
                    // Only the program's own deletion carries a deletion record the key signed (an earlier
                    // version's deletions get theirs at the station's first start by this one).
                    if (check.signingBegan && purgeTagOf(mac, s.seq, s.serial, s.link) != s.tag.toLatin1())
                        rep.missing << s.serial;
                    continue;
                }
                RowLookup* lookup = &working;
                if (s.place == int(SealPlace::Archive)) {
                    ++rep.archived;
                    if (!archive) continue;
                    lookup = &*archive;
                }
                const RowLookup::Found f = lookup->check(mac, s);
                if (!f.matches) (f.rows > 0 ? rep.altered : rep.missing) << s.serial;
            }
            st.reset();
        }
        more = n == check.chunk;
        if (more && check.betweenChunks) check.betweenChunks();
    }
    rep.tests = main.first(QStringLiteral("SELECT count(*) FROM main.reading")).value(0).toInt();
    checkCoverage(main, QStringLiteral("main"), SealPlace::Working, check, rep);
    if (withArchive) checkCoverage(main, check.archiveSchema, SealPlace::Archive, check, rep);
    {
        ReadTransaction rt(main);
        const Head head = headState(main, mac, check.signingBegan);
        rep.endCut = head == Head::Cut;
        rep.headGone = head == Head::Gone;
    }
    rep.calibrations = CheckCalibrations(main, key);
    return rep;
}

int VerifyNewSeals(db::Connection& main, const QString& key, bool signingBegan) {
    if (key.isEmpty()) return 0;
    Mac mac(key);
    const db::Row state = main.first(QStringLiteral("SELECT CheckedSeq, CheckedLink FROM sealstate"));
    const qint64 from = state.isEmpty() ? 0 : state.value(0).toLongLong();
    qint64 checked = from;
    QString previous = state.isEmpty() ? QString() : state.text(1);
    int bad = 0;
    // The seals added since, in the order of the chain, each with the rows of its test in the working
    // database (none for a test moved elsewhere): one statement read straight through.
    constexpr int kFirstValue = 8;
    db::Statement st = main.prepare(
        QStringLiteral("SELECT s.Seq, s.Serialno, s.Ver, s.Link, s.Tag, s.Archived, s.rowid, r.rowid, %1 "
                       "FROM main.testseal s LEFT JOIN main.reading r ON s.Archived = %2 AND r.Serialno = "
                       "s.Serialno WHERE s.Ver > 0 AND s.Seq > ? ORDER BY s.Seq, s.rowid")
            .arg(sealedColumnList(main, QStringLiteral("main"), QStringLiteral("r.")))
            .arg(int(SealPlace::Working)));
    st.bind(1, from);
    SealRow s;
    QByteArray serial, link, tag, message;
    qint64 sealRowid = 0;
    int rows = 0;
    bool matches = false, any = false;
    const auto settle = [&] {
        const bool linked =
            s.seq == checked + 1 && linkOf(mac, s.seq, s.serial, previous) == s.link.toLatin1();
        bool sound = true;
        if (s.place == int(SealPlace::Working)) {
            sound = matches;
            if (rows > 1) bad += rows - 1; // a second row of its serial number, put in outside
        } else if (s.place == int(SealPlace::Purged) && signingBegan) {
            sound = purgeTagOf(mac, s.seq, s.serial, s.link) == s.tag.toLatin1();
        }
        if (!linked || !sound) ++bad;
        checked = s.seq;
        previous = s.link;
    };
    while (st.step()) {
        const qint64 rowid = sqlite3_column_int64(st.handle(), 6);
        if (!any || rowid != sealRowid) {
            if (any) settle();
            any = true;
            sealRowid = rowid;
            s = sealRow(st);
            serial = s.serial.toUtf8();
            link = s.link.toLatin1();
            tag = s.tag.toLatin1();
            rows = 0;
            matches = false;
        }
        if (sqlite3_column_type(st.handle(), 7) == SQLITE_NULL) continue; // no row of its test
        ++rows;
        if (!matches)
            matches = tagOf(mac, s.ver, s.seq, serial, st.handle(), kFirstValue, link, message) == tag;
    }
    if (any) settle();
    st.reset();
    // A test without a serial number counts in every summary and was never stored by the program.
    bad += main.first(QStringLiteral("SELECT count(*) FROM reading WHERE Serialno IS NULL")).value(0).toInt();
    // Tests cut off the chain's end are told at every start, until the chain is whole again.
    if (headState(main, mac, signingBegan) != Head::Holds) ++bad;
    // So is a calibration changed or put in by hand (a due date moved past the lockout).
    bad += int(CheckCalibrations(main, key, false).altered.size());
    if (any) {
        db::Transaction t(main);
        main.exec(QStringLiteral("DELETE FROM sealstate"));
        main.exec(QStringLiteral("INSERT INTO sealstate (CheckedSeq, CheckedLink) VALUES (?, ?)"),
                  {checked, previous});
        t.commit();
    }
    return bad;
}

} // namespace fx::seal
