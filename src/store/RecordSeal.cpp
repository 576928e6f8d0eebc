#include "store/RecordSeal.h"

#include "store/Schema.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSet>

#include <optional>

namespace fx::seal {

namespace {

constexpr int kVersion = 1;

QByteArray hmac(const QString& key, const QByteArray& message) {
    return QMessageAuthenticationCode::hash(message, QByteArray::fromHex(key.toLatin1()),
                                            QCryptographicHash::Sha256)
        .toHex();
}

// Each value with its kind and length, so that no two different rows give the same text.
void appendValue(QByteArray& out, const QVariant& v) {
    QByteArray text;
    char kind = 'N';
    if (!v.isNull()) {
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
            kind = 'I';
            text = QByteArray::number(v.toLongLong());
            break;
        case QMetaType::Double:
            kind = 'R';
            text = QByteArray::number(v.toDouble(), 'g', 17);
            break;
        case QMetaType::QByteArray:
            kind = 'B';
            text = v.toByteArray().toHex();
            break;
        default:
            kind = 'T';
            text = v.toString().toUtf8();
        }
    }
    out += kind;
    out += QByteArray::number(text.size());
    out += ':';
    out += text;
}

QString selectSql(db::Connection& c, const QString& schema) {
    const QStringList present = c.columns(QStringLiteral("reading"));
    QStringList cols;
    for (const QString& name : SealedColumns()) {
        const bool has = std::any_of(present.begin(), present.end(), [&name](const QString& p) {
            return p.compare(name, Qt::CaseInsensitive) == 0;
        });
        cols << (has ? db::quoteIdent(name) : QStringLiteral("NULL"));
    }
    return QStringLiteral("SELECT %1 FROM %2.reading WHERE Serialno = ?")
        .arg(cols.join(QLatin1Char(',')), schema);
}

QByteArray linkOf(const QString& key, qint64 seq, const QString& serial, const QString& previous) {
    return hmac(key, "L" + QByteArray::number(kVersion) + '|' + QByteArray::number(seq) + '|' +
                         serial.toUtf8() + '|' + previous.toLatin1());
}

QByteArray tagOf(const QString& key, qint64 seq, const QString& serial, const db::Row& row,
                 const QString& link) {
    QByteArray m =
        "T" + QByteArray::number(kVersion) + '|' + QByteArray::number(seq) + '|' + serial.toUtf8() + '|';
    for (const QVariant& v : row.values())
        appendValue(m, v);
    m += '|' + link.toLatin1();
    return hmac(key, m);
}

QByteArray headTagOf(const QString& key, qint64 seq, const QString& link) {
    return hmac(key,
                "H" + QByteArray::number(kVersion) + '|' + QByteArray::number(seq) + '|' + link.toLatin1());
}

// The newest seal of the chain is the one its signed head names: no test was cut off the chain's end (the
// newest tests deleted with their seals).
bool headHolds(db::Connection& main, const QString& key) {
    const db::Row last =
        main.first(QStringLiteral("SELECT Seq, Link FROM testseal WHERE Ver > 0 ORDER BY Seq DESC LIMIT 1"));
    const db::Row head = main.hasTable(QStringLiteral("sealhead"))
                             ? main.first(QStringLiteral("SELECT Seq, Link, Tag FROM sealhead"))
                             : db::Row();
    if (head.isEmpty() || last.isEmpty()) return head.isEmpty() && last.isEmpty();
    const qint64 seq = last.value(0).toLongLong();
    const QString link = last.text(1);
    return head.value(0).toLongLong() == seq && head.text(1) == link &&
           head.text(2).toLatin1() == headTagOf(key, seq, link);
}

struct SealRow {
    qint64 seq = 0;
    QString serial;
    int ver = 0;
    QString link, tag;
    int place = 0; // SealPlace
};

SealRow sealRow(const db::Row& r) {
    return {r.value(0).toLongLong(), r.text(1), r.value(2).toInt(), r.text(3), r.text(4), r.value(5).toInt()};
}

constexpr const char* kSealColumns = "Seq, Serialno, Ver, Link, Tag, Archived";

bool tagMatches(db::Connection& c, const QString& schema, const QString& key, const SealRow& s, bool* found) {
    const db::Row row = c.first(selectSql(c, schema), {s.serial});
    *found = !row.isEmpty();
    return *found && tagOf(key, s.seq, s.serial, row, s.link) == s.tag.toLatin1();
}

} // namespace

const QStringList& SealedColumns() {
    static const QStringList cols = [] {
        QStringList c{"Jobno",      "Serialno", "Customername", "VehicleNo",   "EngNo", "Chassisno",
                      "kmscovered", "make",     "model",        "vehicletype", "YrReg", "vehiclecolor",
                      "TestedBy",   "Testdate", "Testtime",     "Validtill",   "Fee"};
        for (int i = 1; i <= 10; ++i)
            c << QStringLiteral("O%1").arg(i);
        for (int i = 1; i <= 10; ++i)
            c << QStringLiteral("K%1").arg(i);
        c << "Oavg"
          << "Kavg"
          << "Result"
          << "RecCount"
          << "PrePrintedNo"
          << "Remarks"
          << "cancel"
          << "OLIMIT"
          << "KLIMIT"
          << "OwnerMobile";
        // Every trial's speeds, time and oil temperature and the engine's limits are evidence as much as the
        // smoke values.
        c << "EngType";
        for (const char* prefix : {"ir", "mr", "tm", "OT"})
            for (int i = 1; i <= 10; ++i)
                c << QLatin1String(prefix) + QString::number(i);
        c << "SpecOT"
          << "SpecIr"
          << "SpecMr"
          << "RPMLIMITS"
          << "Grade"
          << "Catalyst"
          << "VHMODE"
          << "BHAddress1"
          << "BHAddress2"
          << "BHAddress3";
        return c;
    }();
    return cols;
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

void SealTest(db::Connection& main, const QString& key, const QString& serialNo) {
    // No key, or a station whose seal tables could not be made yet: the test stays unsigned.
    if (key.isEmpty() || !main.hasTable(QStringLiteral("testseal"))) return;
    const db::Row last =
        main.first(QStringLiteral("SELECT Seq, Link FROM testseal WHERE Ver > 0 ORDER BY Seq DESC LIMIT 1"));
    const qint64 seq = last.isEmpty() ? 1 : last.value(0).toLongLong() + 1;
    const QString previous = last.isEmpty() ? QString() : last.text(1);
    const QString link = QString::fromLatin1(linkOf(key, seq, serialNo, previous));
    const db::Row row = main.first(selectSql(main, QStringLiteral("main")), {serialNo});
    const QString tag = QString::fromLatin1(tagOf(key, seq, serialNo, row, link));
    main.exec(QStringLiteral(
                  "INSERT INTO testseal (Seq, Serialno, Ver, Link, Tag, Archived) VALUES (?, ?, ?, ?, ?, 0)"),
              {seq, serialNo, kVersion, link, tag});
    if (!main.hasTable(QStringLiteral("sealhead"))) return;
    main.exec(QStringLiteral("DELETE FROM sealhead"));
    main.exec(QStringLiteral("INSERT INTO sealhead (Seq, Link, Tag) VALUES (?, ?, ?)"),
              {seq, link, QString::fromLatin1(headTagOf(key, seq, link))});
}

void ResealTest(db::Connection& main, const QString& key, const QString& serialNo) {
    if (key.isEmpty() || !main.hasTable(QStringLiteral("testseal"))) return;
    const db::Row s = main.first(
        QStringLiteral("SELECT Seq, Link FROM testseal WHERE Serialno = ? AND Ver > 0"), {serialNo});
    if (s.isEmpty()) return; // stored before signing existed: it stays unsigned
    const db::Row row = main.first(selectSql(main, QStringLiteral("main")), {serialNo});
    main.exec(QStringLiteral("UPDATE testseal SET Tag = ? WHERE Serialno = ? AND Ver > 0"),
              {QString::fromLatin1(tagOf(key, s.value(0).toLongLong(), serialNo, row, s.text(1))), serialNo});
}

void SetSealPlace(db::Connection& c, const QString& schema, const QString& serialNo, SealPlace place) {
    c.exec(QStringLiteral("UPDATE %1.testseal SET Archived = ? WHERE Serialno = ?").arg(schema),
           {int(place), serialNo});
}

void MarkStoredBeforeSigning(db::Connection& main) {
    main.exec(QStringLiteral(
        "INSERT INTO testseal (Seq, Serialno, Ver, Archived) SELECT 0, Serialno, 0, 0 FROM reading "
        "WHERE Serialno NOT IN (SELECT Serialno FROM testseal WHERE Serialno IS NOT NULL)"));
}

SealState CheckTest(db::Connection& main, const QString& key, const QString& serialNo) {
    const db::Row r = main.first(
        QStringLiteral("SELECT %1 FROM testseal WHERE Serialno = ?").arg(QLatin1String(kSealColumns)),
        {serialNo});
    if (r.isEmpty()) return SealState::Altered; // in the table without ever being stored by the program
    const SealRow s = sealRow(r);
    if (s.ver == 0) return SealState::Unsigned;
    bool found = false;
    return tagMatches(main, QStringLiteral("main"), key, s, &found) ? SealState::Valid : SealState::Altered;
}

ChainReport VerifyChain(db::Connection& main, db::Connection* archive, const QString& key) {
    ChainReport rep;
    rep.tests = main.first(QStringLiteral("SELECT count(*) FROM reading")).value(0).toInt();
    // Tests in the table that the program never stored.
    for (const db::Row& r :
         main.query(QStringLiteral("SELECT Serialno FROM reading WHERE Serialno NOT IN (SELECT Serialno FROM "
                                   "testseal WHERE Serialno IS NOT NULL)")))
        rep.inserted << r.text(0);
    rep.unsignedTests =
        main.first(QStringLiteral("SELECT count(*) FROM testseal WHERE Ver = 0 AND Serialno IN "
                                  "(SELECT Serialno FROM reading)"))
            .value(0)
            .toInt();
    db::Statement st = main.prepare(QStringLiteral("SELECT %1 FROM testseal WHERE Ver > 0 ORDER BY Seq")
                                        .arg(QLatin1String(kSealColumns)));
    qint64 expectSeq = 1;
    QString previous;
    while (st.step()) {
        const SealRow s = sealRow(st.row());
        if (s.seq != expectSeq || linkOf(key, s.seq, s.serial, previous) != s.link.toLatin1())
            rep.breaks << s.serial;
        expectSeq = s.seq + 1;
        previous = s.link;
        bool found = false;
        if (s.place == int(SealPlace::Purged)) {
            ++rep.purged;
            continue;
        }
        if (s.place == int(SealPlace::Archive)) {
            ++rep.archived;
            if (archive && !tagMatches(*archive, QStringLiteral("main"), key, s, &found))
                (found ? rep.altered : rep.missing) << s.serial;
            continue;
        }
        if (!tagMatches(main, QStringLiteral("main"), key, s, &found))
            (found ? rep.altered : rep.missing) << s.serial;
    }
    rep.endCut = !headHolds(main, key);
    return rep;
}

int VerifyNewSeals(db::Connection& main, const QString& key) {
    if (key.isEmpty()) return 0;
    const db::Row state = main.first(QStringLiteral("SELECT CheckedSeq, CheckedLink FROM sealstate"));
    qint64 checked = state.isEmpty() ? 0 : state.value(0).toLongLong();
    QString previous = state.isEmpty() ? QString() : state.text(1);
    int bad = 0;
    db::Statement st =
        main.prepare(QStringLiteral("SELECT %1 FROM testseal WHERE Ver > 0 AND Seq > ? ORDER BY Seq")
                         .arg(QLatin1String(kSealColumns)));
    st.bind(1, checked);
    QVector<SealRow> fresh;
    while (st.step())
        fresh.push_back(sealRow(st.row()));
    for (const SealRow& s : fresh) {
        bool found = false;
        const bool linked =
            s.seq == checked + 1 && linkOf(key, s.seq, s.serial, previous) == s.link.toLatin1();
        const bool sound =
            s.place != int(SealPlace::Working) || tagMatches(main, QStringLiteral("main"), key, s, &found);
        if (!linked || !sound) ++bad;
        checked = s.seq;
        previous = s.link;
    }
    // Tests cut off the chain's end are told at every start, until the chain is whole again.
    if (!headHolds(main, key)) ++bad;
    if (!fresh.isEmpty()) {
        db::Transaction t(main);
        main.exec(QStringLiteral("DELETE FROM sealstate"));
        main.exec(QStringLiteral("INSERT INTO sealstate (CheckedSeq, CheckedLink) VALUES (?, ?)"),
                  {checked, previous});
        t.commit();
    }
    return bad;
}

} // namespace fx::seal
