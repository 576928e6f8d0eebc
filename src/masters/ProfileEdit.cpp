/*
 * Saves station settings into the customer table with UPDATE statements that carry no WHERE, so a
 * row must exist before they run; ensureRow sees to that inside the same transaction. Columns
 * whose names may differ between databases are found by position, the rest by name. An exception
 * on the way skips the commit, which is why a save is written whole or not at all. The test count
 * has its own guarded write, and the date pattern helpers at the end touch no table.
 */
#include "masters/ProfileEdit.h"

#include "platform/report/DisplayFormat.h"
#include "store/StationProfile.h"

#include <QDate>
#include <QStringList>

namespace fx::masters {

namespace {

// Customer columns 0–12 are addressed by position: an upgraded station may name them otherwise.
QString positional(const QStringList& cols, int pos) {
    // Positions count from 0 but the message counts from 1: a missing position 8 is reported as
    // column 9.
    if (pos >= cols.size())
        throw db::DbError(db::ErrorKind::NoSuchColumn,
                          QStringLiteral("customer has no column %1").arg(pos + 1));
    return db::quoteIdent(cols[pos]);
}

void ensureRow(db::Connection& main) {
    if (main.first(QStringLiteral("SELECT 1 FROM customer LIMIT 1")).isEmpty())
        main.exec(QStringLiteral("INSERT INTO customer DEFAULT VALUES"));
}

// The n-th "?" in `sets` takes the n-th entry of `values`, so both lists must be built in the same
// order.
void update(db::Connection& main, const QStringList& sets, const db::Params& values) {
    main.exec(QStringLiteral("UPDATE customer SET ") + sets.join(QStringLiteral(", ")), values);
}

} // namespace

void SaveProfileEdit(db::Connection& main, const ProfileEdit& e) {
    db::Transaction t(main);
    ensureRow(main);
    const QStringList cols = main.columns(QStringLiteral("customer"));
    QStringList sets;
    db::Params values;
    // Appends the assignment and its value together, which keeps placeholders and values in step
    // even when an optional field is skipped.
    auto set = [&](const QString& column, const QVariant& v) {
        sets << column + QStringLiteral(" = ?");
        values << v;
    };
    const QString name = e.stationName.trimmed();
    set(positional(cols, 0), name.isEmpty() ? QStringLiteral(" ") : name);
    set(positional(cols, 1), e.address1.trimmed());
    set(positional(cols, 2), e.centreCode.trimmed());
    // An unset optional adds no assignment at all, so the UPDATE does not touch that column.
    if (e.commPort) set(positional(cols, 3), *e.commPort);
    set(positional(cols, 4), e.address2.trimmed());
    set(positional(cols, 5), e.stateName.trimmed());
    set(positional(cols, 7), e.stateCode.trimmed());
    set(positional(cols, 10), e.phoneNo.trimmed());
    if (e.passwordHash) set(positional(cols, 9), *e.passwordHash);
    set(QStringLiteral("authorisationno"), e.authorisationNo.trimmed());
    if (e.validityBs3) set(QStringLiteral("VALIDITYPERIOD"), *e.validityBs3);
    if (e.validityBs4) set(QStringLiteral("BSIV_VALIDITY"), *e.validityBs4);
    set(QStringLiteral("DteFormat"), e.dateFormat);
    set(QStringLiteral("License_Number"), e.licenceNumber.trimmed());
    set(QStringLiteral("Licdate"), e.licenceValidity.trimmed());
    set(QStringLiteral("Madurai"), e.madurai);
    set(QStringLiteral("baudrate"), e.baud9600);
    set(QStringLiteral("bmtc"), e.bmtc);
    set(QStringLiteral("PREVIOUSJOB"), 0);
    update(main, sets, values);
    t.commit();
}

void SaveMaduraiChoice(db::Connection& main, int madurai) {
    db::Transaction t(main);
    ensureRow(main);
    update(main, {QStringLiteral("Madurai = ?")}, {madurai});
    t.commit();
}

void SaveTesterName(db::Connection& main, const QString& name) {
    db::Transaction t(main);
    ensureRow(main);
    // Read after ensureRow and inside the transaction; the name found at position 8 goes into the
    // SQL quoted, the tester's name as a bound value.
    const QStringList cols = main.columns(QStringLiteral("customer"));
    update(main, {positional(cols, 8) + QStringLiteral(" = ?")}, {name.trimmed()});
    t.commit();
}

qint64 lastTestCount(db::Connection& main) {
    const db::Row c = main.first(QStringLiteral("SELECT testcount FROM customer"));
    // A missing row and a NULL count both give 0.
    return c.isEmpty() ? 0 : c.value(0).toLongLong();
}

bool setLastTestCount(db::Connection& main, qint64 count) {
    // Opened before the checks so that no test can be stored between them and the write. Each
    // early return leaves without a commit, and nothing has been written by then. The two seal
    // tables are looked up first because querying an absent table would throw.
    db::Transaction t(main);
    if (!main.first(QStringLiteral("SELECT 1 FROM reading LIMIT 1")).isEmpty()) return false;
    // A test moved to the archive or deleted there keeps its seal, and the chain's register keeps what it
    // received: their numbers were given, and giving them again would make two tests of one number (the
    // job-number reset, which begins a new chain, lets the count start again).
    for (const QString& given : {QStringLiteral("testseal"), QStringLiteral("registersync")})
        if (main.hasTable(given) &&
            !main.first(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(given)).isEmpty())
            return false;
    if (main.first(QStringLiteral("SELECT 1 FROM customer LIMIT 1")).isEmpty())
        main.exec(QStringLiteral("INSERT INTO customer (testcount) VALUES (?)"), {count});
    else
        main.exec(QStringLiteral("UPDATE customer SET testcount = ?"), {count});
    t.commit();
    return true;
}

QString DateInPattern(const QDate& date, const QString& pattern) {
    return date.toString(report::qtDatePattern(pattern));
}

int DateFormatIndex(const QString& pattern) {
    const QString p = pattern.trimmed();
    if (p.isEmpty()) return -1;
    // The list has no count of its own: DateFormatOf must return an empty string past its last
    // pattern, or the loop would not end for an unknown one.
    for (int i = 0; !DateFormatOf(i).isEmpty(); ++i)
        if (DateFormatOf(i).compare(p, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace fx::masters
