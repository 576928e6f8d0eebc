// What a station of an older release lacks, for the tests that build one: the columns each table has gained
// since, and the tables added since. The upgrade tests and the import's old-layout station both start here.
#pragma once

#include "platform/db/Database.h"
#include "store/Schema.h"

#include <QStringList>

#include <functional>

namespace fx::test::older {

// Table names are matched with exact case. A table not listed gives an empty list and so keeps all
// its columns.
inline QStringList droppedColumns(const QString& table) {
    static const QStringList reading = [] {
        QStringList l{
            QStringLiteral("Grade"),      QStringLiteral("Catalyst"),   QStringLiteral("cancel"),
            QStringLiteral("VHMODE"),     QStringLiteral("BHAddress1"), QStringLiteral("BHAddress2"),
            QStringLiteral("BHAddress3"), QStringLiteral("OLIMIT"),     QStringLiteral("KLIMIT"),
            QStringLiteral("RPMLIMITS"),  QStringLiteral("MeterModel"), QStringLiteral("CalibId"),
            QStringLiteral("Startdate"),  QStringLiteral("Starttime")};
        // Adds OT1 to OT10. The lambda runs once, on the first call, and later calls share the
        // finished list.
        for (int n = 1; n <= 10; ++n)
            l << QStringLiteral("OT%1").arg(n);
        return l;
    }();
    // The serialno here is a column of customer; the table of that name stays in the older layout.
    static const QStringList customer{
        QStringLiteral("Centervalidity"), QStringLiteral("Madurai"),  QStringLiteral("baudrate"),
        QStringLiteral("bmtc"),           QStringLiteral("jobcount"), QStringLiteral("DteFormat"),
        QStringLiteral("serialno"),       QStringLiteral("Licdate"),  QStringLiteral("License_Number")};
    static const QStringList positions{
        QStringLiteral("Addressx"), QStringLiteral("Addressy"), QStringLiteral("ChkAddress"),
        QStringLiteral("Statex"),   QStringLiteral("Statey"),   QStringLiteral("ChkState"),
        QStringLiteral("OTX"),      QStringLiteral("OTY"),      QStringLiteral("ChkOT")};
    // Must follow positions, which it copies. printersetting thus loses these seven columns on top
    // of the nine shared ones, while rejprintersetting loses the nine only.
    static const QStringList printer =
        positions + QStringList{QStringLiteral("RPMLIMITX"),        QStringLiteral("RPMLIMITY"),
                                QStringLiteral("ChkRPMLIMIT"),      QStringLiteral("PUCBACKGROUND"),
                                QStringLiteral("PUCFOREGROUND"),    QStringLiteral("FITNESSBACKGROUND"),
                                QStringLiteral("FITNESSFOREGROUND")};
    static const QStringList delhi{QStringLiteral("OthersTOT"), QStringLiteral("OthersPass"),
                                   QStringLiteral("OthersFail")};
    if (table == QLatin1String("reading")) return reading;
    if (table == QLatin1String("customer")) return customer;
    if (table == QLatin1String("printersetting")) return printer;
    if (table == QLatin1String("rejprintersetting")) return positions;
    if (table == QLatin1String("DelhiSummary")) return delhi;
    return {};
}

// The reference is to a static list and stays valid, so a caller can build a longer list from it,
// as the old-layout station does.
inline const QStringList& absentTables() {
    static const QStringList tables{QStringLiteral("Fitness"),     QStringLiteral("version"),
                                    QStringLiteral("GJ_SUM"),      QStringLiteral("repmad"),
                                    QStringLiteral("vehicletype"), QStringLiteral("feesummary"),
                                    QStringLiteral("calibration"), QStringLiteral("testflags")};
    return tables;
}

// The older layout's column definitions of one of our tables, each declared with the type `typeOf` gives.
inline QStringList columnDefinitions(const schema::Table& t,
                                     const std::function<QString(const schema::Column&)>& typeOf) {
    // Surviving columns keep the schema's order. Each definition is just a quoted name, a space
    // and what typeOf returns, ready to be joined with commas in CREATE TABLE; no key or
    // constraint is added here.
    const QStringList drop = droppedColumns(t.name);
    QStringList cols;
    for (const schema::Column& col : t.columns)
        if (!drop.contains(col.name, Qt::CaseInsensitive))
            cols << db::quoteIdent(col.name) + QLatin1Char(' ') + typeOf(col);
    return cols;
}

// Inserts one row. Names and values pair up by position, so both lists need the same length, and
// each name must be a column the older layout still has.
inline void insert(db::Connection& c, const QString& table, const QStringList& cols,
                   const db::Params& values) {
    c.exec(db::insertSql(table, cols), values);
}

} // namespace fx::test::older
