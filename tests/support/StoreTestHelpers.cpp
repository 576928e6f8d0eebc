/*
 * Sets up a main database in an older layout, runs the start-up's store steps on a database, and
 * turns databases and files into values a test can compare. A test can build the old database,
 * call runStart() on it, and take dump() before and after to see what changed. The old layout
 * comes from the current schema tables, filtered through the helpers in the older namespace.
 */
#include "StoreTestHelpers.h"

#include "OlderLayout.h"
#include "ScriptedPrompter.h"
#include "store/Schema.h"
#include "store/Upgrade.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace fx::test {

using older::insert;

// The station's connections are closed before the file is replaced and opened again at the end, so
// a reference to the old connection must not be used afterwards. The new file takes the station's
// own password, or reopen() could not read it.
void makeOldMainDatabase(TempStation& st) {
    st.close();
    QFile::remove(st.folder().mainDb());
    auto c = db::Connection::create(st.folder().mainDb(), st.settings().databasePassword);
    for (const schema::Table& t : schema::tables()) {
        if (t.db != schema::Db::Main || older::absentTables().contains(t.name)) continue;
        const QStringList cols =
            older::columnDefinitions(t, [](const schema::Column& col) { return col.type; });
        c->exec(QStringLiteral("CREATE TABLE %1 (%2)")
                    .arg(db::quoteIdent(t.name), cols.join(QStringLiteral(", "))));
    }
    insert(*c, QStringLiteral("customer"),
           {u"StationName"_s, u"CommPort"_s, u"testcount"_s, u"StateCode"_s, u"Password"_s, u"PREVIOUSJOB"_s,
            u"VALIDITYPERIOD"_s, u"BSIV_VALIDITY"_s},
           {QStringLiteral("OLD STATION"), 2, 41.0, QStringLiteral("KA"), QStringLiteral("SECRET"), 0, 6.0,
            12.0});
    // Job 1 becomes serial KA1, vehicle KA01X1, SpecOT 60; job 2 becomes KA2, KA01X2, SpecOT 75.
    // Job and SpecOT go in as text.
    for (const auto& [job, ot] : {std::pair{"1", "60"}, std::pair{"2", "75"}})
        insert(*c, QStringLiteral("reading"),
               {u"Jobno"_s, u"Serialno"_s, u"VehicleNo"_s, u"Result"_s, u"SpecOT"_s},
               {QLatin1String(job), QStringLiteral("KA%1").arg(QLatin1String(job)),
                QStringLiteral("KA01X%1").arg(QLatin1String(job)), QStringLiteral("PASS"),
                QLatin1String(ot)});
    insert(*c, QStringLiteral("printersetting"), {u"Jobnox"_s, u"Orientation"_s}, {1000, 1});
    insert(*c, QStringLiteral("rejprintersetting"), {u"Jobnox"_s, u"Orientation"_s}, {1200, 1});
    insert(*c, QStringLiteral("DelhiSummary"), {u"BUSTOT"_s}, {3.0});
    insert(*c, QStringLiteral("fee"), {u"Fee2W"_s, u"Fee3W"_s, u"Fee4W"_s, u"FeeOther"_s, u"FeeBus"_s},
           {50.0, 60.0, 70.0, 0.0, 90.0});
    // Lets go of the building connection before the station opens the same file.
    c.reset();
    st.reopen();
}

// The script is empty and messages are not allowed, so a prompt from the upgrade fails the test.
// The fee totals are loaded for the work this does on the database and then dropped.
void runStart(db::Connection& main, StationProfile& profile, VehicleCategories& cats) {
    ScriptedPrompter prompter; // no message is expected
    RunStartupUpgrade(main, prompter, profile);
    LoadStationProfile(main, profile);
    // The serial-format load adds its column on any failed probe.
    if (main.probe(QStringLiteral("customer"), QStringLiteral("serialno")) != db::ErrorKind::None)
        AddColumnUpgrade(main, QStringLiteral("SERIALNO"));
    FeeRow fees;
    LoadFeeTotals(main, fees);
    EnsurePositionColumns(main);
    RunWelcomeUpgrade(main);
    LoadVehicleCategories(main, cats);
}

// Two dumps are equal when the definitions, rowids and values are. The Qt type stands before a
// value, so a QString 5 and a qlonglong 5 differ, and NULL differs from an empty text.
QStringList dump(db::Connection& c) {
    QStringList out;
    const auto defs =
        c.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    for (const db::Row& d : defs) {
        out << d.text(0) + QLatin1Char(' ') + d.text(1) + QLatin1Char(' ') + d.text(2);
        if (d.text(0) != QLatin1String("table")) continue;
        for (const db::Row& r : c.query(
                 QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(db::quoteIdent(d.text(1))))) {
            QStringList cells;
            for (const QVariant& v : r.values())
                cells << (v.isNull() ? QStringLiteral("<null>")
                                     : QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString());
            out << QStringLiteral("  ") + cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

// Empty both for an empty file and for one that cannot be opened.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Names are lowered before sorting, so case does not affect the order; compare the result with
// lower-case names.
QStringList sortedColumns(db::Connection& c, const QString& table) {
    QStringList cols = c.columns(table);
    for (QString& s : cols)
        s = s.toLower();
    cols.sort();
    return cols;
}

} // namespace fx::test
