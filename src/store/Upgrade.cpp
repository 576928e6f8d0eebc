#include "store/Upgrade.h"

#include "platform/ui/Prompter.h"
#include "store/RecordSeal.h"
#include "store/Schema.h"
#include "store/StationProfile.h"
#include "store/TestFlags.h"

#include <QLoggingCategory>
#include <QStringList>

namespace fx {

namespace {
Q_LOGGING_CATEGORY(lcUpgrade, "fx.store.upgrade")

using db::ErrorKind;

// What a missing column gets in the rows that already exist: a value, the row's own column, or nothing.
struct Fill {
    enum Kind { None, Value, FromColumn } kind = None;
    QVariant value;
    QString column;
};

Fill value(const QVariant& v) {
    return {Fill::Value, v, {}};
}
Fill fromColumn(const QString& c) {
    return {Fill::FromColumn, {}, c};
}
const Fill kNoFill{};

struct NewColumn {
    QString name;
    Fill fill;
};

// Adds each column of the group that the table lacks (type from the schema description, appended at the
// end of the table) and writes its fill into the existing rows. Only the columns added here are filled, so
// a repeated or mistaken call never overwrites what a station has stored. Each group is one transaction:
// a column is never left added without its default. Errors are ignored: the next start tries again.
void addColumns(db::Connection& c, const QString& table, const QVector<NewColumn>& group) {
    QVector<NewColumn> missing;
    for (const NewColumn& col : group)
        if (c.probe(table, col.name) == ErrorKind::NoSuchColumn) missing.push_back(col);
    if (missing.isEmpty()) return; // the usual case: nothing is written

    const bool own = !c.inTransaction();
    if (own && c.tryExec(QStringLiteral("BEGIN IMMEDIATE")) != ErrorKind::None) return;
    QStringList sets;
    db::Params params;
    for (const NewColumn& col : missing) {
        if (c.tryExec(schema::addColumnSql(table, col.name)) != ErrorKind::None) continue;
        if (col.fill.kind == Fill::Value) {
            sets << db::quoteIdent(col.name) + QStringLiteral(" = ?");
            params << col.fill.value;
        } else if (col.fill.kind == Fill::FromColumn && c.probe(table, col.fill.column) == ErrorKind::None) {
            sets << db::quoteIdent(col.name) + QStringLiteral(" = ") + db::quoteIdent(col.fill.column);
        }
    }
    bool ok = true;
    if (!sets.isEmpty())
        ok = c.tryExec(QStringLiteral("UPDATE %1 SET %2")
                           .arg(db::quoteIdent(table), sets.join(QStringLiteral(", "))),
                       params) == ErrorKind::None;
    if (!own) return;
    if (!ok || c.tryExec(QStringLiteral("COMMIT")) != ErrorKind::None) c.rollback();
}

void addColumn(db::Connection& c, const QString& table, const QString& column, const Fill& fill) {
    addColumns(c, table, {{column, fill}});
}

QVector<NewColumn> zeroed(std::initializer_list<const char*> names) {
    QVector<NewColumn> out;
    for (const char* n : names)
        out.push_back({QString::fromLatin1(n), value(0)});
    return out;
}

// The position-table triples both certificate tables share.
bool addPositionTriple(db::Connection& c, const QString& table, const QString& tag) {
    if (tag == QLatin1String("Addressx"))
        addColumns(c, table, zeroed({"Addressx", "Addressy", "ChkAddress"}));
    else if (tag == QLatin1String("Statex"))
        addColumns(c, table, zeroed({"Statex", "Statey", "ChkState"}));
    else if (tag == QLatin1String("OTX"))
        addColumns(c, table, zeroed({"OTX", "OTY", "ChkOT"}));
    else
        return false;
    return true;
}

// Reads a number of the customer row into a profile field; a Null or unreadable value leaves it.
void readFlag(db::Connection& c, const QString& column, int& field) {
    try {
        const db::Row r = c.first(QStringLiteral("SELECT %1 FROM customer").arg(db::quoteIdent(column)));
        if (r.isEmpty() || r.isNull(0)) return;
        bool ok = false;
        const double d = r.value(0).toDouble(&ok);
        if (ok) field = static_cast<int>(d);
    } catch (const db::DbError& e) {
        qCWarning(lcUpgrade).noquote()
            << QStringLiteral("customer.") + column << "could not be read:" << e.message();
    }
}

// A flag column of the customer row: added with 0 when missing, else read into the profile.
void customerFlag(db::Connection& c, const QString& column, int& field, bool zeroWhenAdded) {
    const ErrorKind k = c.probe(QStringLiteral("customer"), column);
    if (k == ErrorKind::NoSuchColumn) {
        addColumn(c, QStringLiteral("customer"), column, value(0));
        if (zeroWhenAdded) field = 0;
    } else if (k == ErrorKind::None) {
        readFlag(c, column, field);
    }
}

void createTable(db::Connection& c, const QString& table) {
    c.tryExec(schema::createSql(schema::table(table)));
}

// The version table is made once; the start that makes it also drops the old GJ_SUM (rebuilt just after).
void ensureVersionTable(db::Connection& c) {
    if (c.probe(QStringLiteral("version")) == ErrorKind::None) return;
    if (c.tryExec(QStringLiteral("BEGIN IMMEDIATE")) != ErrorKind::None) return;
    bool ok = c.tryExec(schema::createSql(schema::table(QStringLiteral("version")))) == ErrorKind::None;
    ok = ok && c.tryExec(QStringLiteral("INSERT INTO `version` (`ver`) VALUES ('1.09')")) == ErrorKind::None;
    if (ok) c.tryExec(QStringLiteral("DROP TABLE `GJ_SUM`"));
    if (!ok || c.tryExec(QStringLiteral("COMMIT")) != ErrorKind::None) c.rollback();
}

// The Gujarat summary is a work table: an old layout loses its rows when it gains columns.
void ensureGujaratSummary(db::Connection& c) {
    const QString t = QStringLiteral("GJ_SUM");
    if (c.probe(t) != ErrorKind::None) {
        createTable(c, t);
        return;
    }
    if (c.probe(t, QStringLiteral("Pass10W")) == ErrorKind::NoSuchColumn) {
        c.tryExec(QStringLiteral("DELETE FROM `GJ_SUM`"));
        addColumns(c, t,
                   {{QStringLiteral("Tot10W"), kNoFill},
                    {QStringLiteral("Rej10W"), kNoFill},
                    {QStringLiteral("Pass10W"), kNoFill}});
    }
    if (c.probe(t, QStringLiteral("Can10W")) == ErrorKind::NoSuchColumn) {
        c.tryExec(QStringLiteral("DELETE FROM `GJ_SUM`"));
        addColumns(c, t,
                   {{QStringLiteral("Can2W"), kNoFill},
                    {QStringLiteral("Can3W"), kNoFill},
                    {QStringLiteral("Can4W"), kNoFill},
                    {QStringLiteral("Can6W"), kNoFill},
                    {QStringLiteral("Can10W"), kNoFill},
                    {QStringLiteral("Cantrailor"), kNoFill}});
    }
}

// Every column the steps below add to `reading` (the main screen's RPMLIMITS too), in their order: added
// in one transaction with one UPDATE, so the history is rewritten once rather than once per step.
void addReadingColumns(db::Connection& c) {
    QVector<NewColumn> group;
    for (const AddedColumn& a : ReadingColumnsAdded())
        group.push_back({a.name, a.value.isValid()         ? value(a.value)
                                 : !a.fromColumn.isEmpty() ? fromColumn(a.fromColumn)
                                                           : kNoFill});
    addColumns(c, QStringLiteral("reading"), group);
}

// Category rows without a usable name (Null, empty or "0") are dropped.
void cleanVehicleCategories(db::Connection& c) {
    const QStringList cols = c.columns(QStringLiteral("vehicletype"));
    if (cols.isEmpty()) return;
    const QString name = db::quoteIdent(cols.first());
    c.tryExec(QStringLiteral("DELETE FROM `vehicletype` WHERE %1 IS NULL OR %1 = '' OR %1 = '0' OR %1 = 0")
                  .arg(name));
}

} // namespace

const QVector<AddedColumn>& ReadingColumnsAdded() {
    static const QVector<AddedColumn> columns = [] {
        const QVariant zero = QStringLiteral("0");
        QVector<AddedColumn> out{{QStringLiteral("Grade"), zero, {}}, {QStringLiteral("Catalyst"), {}, {}}};
        // Old rows had one oil temperature for the test: each trial gets it.
        for (int n = 1; n <= 10; ++n)
            out.push_back({QStringLiteral("OT%1").arg(n), {}, QStringLiteral("SpecOT")});
        out.push_back({QStringLiteral("cancel"), zero, {}});
        out.push_back({QStringLiteral("VHMODE"), 0, {}});
        for (const char* c : {"BHAddress1", "BHAddress2", "BHAddress3", "OLIMIT", "KLIMIT"})
            out.push_back({QString::fromLatin1(c), zero, {}});
        // The owner's mobile number of the uniform certificate: tests from before have none.
        out.push_back({QStringLiteral("OwnerMobile"), QString(), {}});
        out.push_back({QStringLiteral("RPMLIMITS"), QStringLiteral("-"), {}});
        // The meter, calibration and start of a test, recorded since this version: tests from before have
        // none of them.
        for (const char* c : {"MeterModel", "CalibId", "Startdate", "Starttime"})
            out.push_back({QString::fromLatin1(c), {}, {}});
        return out;
    }();
    return columns;
}

void AddColumnUpgrade(db::Connection& main, const QString& tag) {
    const QString reading = QStringLiteral("reading");
    const QString customer = QStringLiteral("customer");
    const QString printer = QStringLiteral("printersetting");
    const QString fitness = QStringLiteral("Fitness");
    const QString zero = QStringLiteral("0");

    if (tag == QLatin1String("OT")) {
        // Old rows had one oil temperature for the test: each trial gets it.
        QVector<NewColumn> ot;
        for (int n = 1; n <= 10; ++n)
            ot.push_back({QStringLiteral("OT%1").arg(n), fromColumn(QStringLiteral("SpecOT"))});
        addColumns(main, reading, ot);
    } else if (tag == QLatin1String("CNL")) {
        addColumn(main, reading, QStringLiteral("cancel"), value(zero));
    } else if (tag == QLatin1String("RPMLIMIT")) {
        addColumns(main, printer, zeroed({"RPMLIMITX", "RPMLIMITY", "ChkRPMLIMIT"}));
    } else if (tag == QLatin1String("LetterNo") || tag == QLatin1String("LetterValid")) {
        addColumn(main, fitness, tag, value(zero));
    } else if (tag == QLatin1String("BHAddress1") || tag == QLatin1String("BHAddress2") ||
               tag == QLatin1String("BHAddress3")) {
        // Widening the fitness remarks to 250 characters needs nothing here: text columns have no length.
        addColumn(main, reading, tag, value(zero));
    } else if (tag == QLatin1String("OLIMIT") || tag == QLatin1String("KLIMIT")) {
        addColumn(main, reading, tag, value(zero));
    } else if (tag == QLatin1String("DteFormat")) {
        addColumn(main, customer, tag, value(QStringLiteral("dd/MM/YYYY")));
    } else if (tag == QLatin1String("SERIALNO")) {
        addColumn(main, customer, QStringLiteral("serialno"), value(QStringLiteral("-")));
    } else if (tag == QLatin1String("OthersTOT")) {
        addColumns(main, QStringLiteral("DelhiSummary"), zeroed({"OthersTOT", "OthersPass", "OthersFail"}));
    } else if (tag == QLatin1String("Licdate") || tag == QLatin1String("License_Number")) {
        addColumn(main, customer, tag, value(zero));
    } else if (addPositionTriple(main, printer, tag)) {
    } else if (tag == QLatin1String("PUCBACKGROUND") || tag == QLatin1String("PUCFOREGROUND") ||
               tag == QLatin1String("FITNESSBACKGROUND") || tag == QLatin1String("FITNESSFOREGROUND")) {
        addColumn(main, printer, tag, value(zero));
    }
}

void AddRejColumnUpgrade(db::Connection& main, const QString& tag) {
    addPositionTriple(main, QStringLiteral("rejprintersetting"), tag);
}

void RunStartupUpgrade(db::Connection& main, Prompter& prompter, StationProfile& profile) {
    const QString reading = QStringLiteral("reading");
    const QString customer = QStringLiteral("customer");
    const QString zero = QStringLiteral("0");

    if (main.probe(QStringLiteral("Fitness")) == ErrorKind::NoSuchTable) {
        try {
            main.exec(schema::createSql(schema::table(QStringLiteral("Fitness"))));
        } catch (const db::DbError& e) {
            prompter.message(e.message(), PromptIcon::Error);
        }
    }
    addReadingColumns(main);
    addColumn(main, reading, QStringLiteral("Grade"), value(zero));
    addColumn(main, customer, QStringLiteral("Centervalidity"), value(zero));
    addColumn(main, reading, QStringLiteral("Catalyst"), kNoFill);
    if (main.probe(reading, QStringLiteral("OT1")) != ErrorKind::None)
        AddColumnUpgrade(main, QStringLiteral("OT"));
    AddColumnUpgrade(main, QStringLiteral("CNL"));
    ensureVersionTable(main);
    ensureGujaratSummary(main);
    customerFlag(main, QStringLiteral("Madurai"), profile.MaduraiStatement, false);
    if (main.probe(QStringLiteral("repmad")) != ErrorKind::None) createTable(main, QStringLiteral("repmad"));
    if (main.probe(QStringLiteral("printersetting"), QStringLiteral("RPMLIMITX")) != ErrorKind::None)
        AddColumnUpgrade(main, QStringLiteral("RPMLIMIT"));
    cleanVehicleCategories(main);
    customerFlag(main, QStringLiteral("baudrate"), profile.Baud9600, true);
    customerFlag(main, QStringLiteral("bmtc"), profile.BmtcAfterTest, true);
    addColumn(main, customer, QStringLiteral("jobcount"), value(0));
    addColumn(main, reading, QStringLiteral("VHMODE"), value(0));
    for (const char* tag :
         {"LetterNo", "LetterValid", "BHAddress1", "BHAddress2", "BHAddress3", "OLIMIT", "KLIMIT"})
        AddColumnUpgrade(main, QString::fromLatin1(tag));
    // The owner's mobile number of the uniform certificate: tests from before have none.
    addColumn(main, reading, QStringLiteral("OwnerMobile"), value(QString()));
    // Delhi's rejection series goes on from the highest number it has given; a station from before starts
    // from its count.
    addColumn(main, QStringLiteral("customer"), QStringLiteral("RejCount"), value(0));
    // The meter's calibrations, kept since this version: older stations start with none.
    if (main.probe(QStringLiteral("calibration")) == ErrorKind::NoSuchTable)
        createTable(main, QStringLiteral("calibration"));
    // Calibrations are signed since the version after: the rows from before stay unsigned.
    addColumn(main, QStringLiteral("calibration"), QStringLiteral("Tag"), kNoFill);
    EnsureLookupIndexes(main, false);
    try {
        seal::EnsureSealTables(main);
    } catch (const db::DbError& e) {
        // The next start tries again; tests stored meanwhile stay unsigned.
        qCWarning(lcUpgrade).noquote()
            << "the seal tables could not be made, tests stay unsigned until a start "
               "makes them:"
            << e.message();
    }
    try {
        flags::ensureFlagTable(main);
    } catch (const db::DbError&) {
        // The next start tries again; tests stored meanwhile keep no flags.
    }
}

void EnsureLookupIndexes(db::Connection& c, bool imageDatabase) {
    // The period look-ups of the lists and summaries read the result, class, cancel flag, fee and serial
    // number from the date index itself (the viewer's list of a date range reads no rows at all). An older
    // station's plain date index, and its date index without the serial number, give way to it. No index
    // starts with Result: without statistics SQLite 3.15 would pick it for every "Result = ?" and scan most
    // of the table.
    static const char* const kMain[] = {
        "CREATE INDEX IF NOT EXISTS reading_serialno ON reading (Serialno)",
        "DROP INDEX IF EXISTS reading_testdate",
        "DROP INDEX IF EXISTS reading_period",
        "CREATE INDEX IF NOT EXISTS reading_dated ON reading (Testdate, Result, vehicletype, cancel, Fee, "
        "Serialno)",
        "CREATE INDEX IF NOT EXISTS reading_vehicleno ON reading (VehicleNo)",
        // The entry screen's pick lists of earlier customers and colours.
        "CREATE INDEX IF NOT EXISTS reading_customername ON reading (Customername)",
        "CREATE INDEX IF NOT EXISTS reading_vehiclecolor ON reading (vehiclecolor)",
        // Delhi numbers its rejections by counting them. Only the rejected rows are indexed: a plain index on
        // Result would be picked, without statistics, by list queries it slows down.
        "CREATE INDEX IF NOT EXISTS reading_rejected ON reading (Result) WHERE Result <> 'PASS'",
        // Bihar's sheets read the fitness checklist of a test.
        "CREATE INDEX IF NOT EXISTS fitness_jobno ON Fitness (jobno)",
    };
    static const char* const kImage[] = {"CREATE INDEX IF NOT EXISTS image1_jobno ON image1 (Jobno)"};
    if (imageDatabase) {
        for (const char* sql : kImage)
            c.tryExec(QString::fromLatin1(sql));
    } else {
        for (const char* sql : kMain)
            c.tryExec(QString::fromLatin1(sql));
    }
}

void EnsurePositionColumns(db::Connection& main) {
    for (const char* tag : {"Addressx", "Statex", "OTX", "PUCBACKGROUND", "PUCFOREGROUND",
                            "FITNESSBACKGROUND", "FITNESSFOREGROUND"}) {
        const QString column = QString::fromLatin1(tag);
        if (main.probe(QStringLiteral("printersetting"), column) != ErrorKind::None)
            AddColumnUpgrade(main, column);
    }
    for (const char* tag : {"Addressx", "Statex", "OTX"}) {
        const QString column = QString::fromLatin1(tag);
        if (main.probe(QStringLiteral("rejprintersetting"), column) != ErrorKind::None)
            AddRejColumnUpgrade(main, column);
    }
}

void RunWelcomeUpgrade(db::Connection& main) {
    // Declaring YrReg as 20 characters changes nothing here: text columns have no length.
    addColumn(main, QStringLiteral("reading"), QStringLiteral("RPMLIMITS"), value(QStringLiteral("-")));
    if (main.probe(QStringLiteral("DelhiSummary"), QStringLiteral("OthersTOT")) == ErrorKind::NoSuchColumn)
        AddColumnUpgrade(main, QStringLiteral("OthersTOT"));
    AddColumnUpgrade(main, QStringLiteral("Licdate"));
    AddColumnUpgrade(main, QStringLiteral("License_Number"));
}

} // namespace fx
