/*
 * Builds a new station on the disk: the folders, the two encrypted databases, the archive pair and
 * the settings, in that order. createStation drives the steps; the two createEmpty functions fill
 * one open database each, inside a single transaction. The table layouts come from the schema
 * description, so the code here supplies just the values of the first rows. Failures leave as
 * exceptions, and the settings file is written last, once the databases are in place.
 */
#include "store/StationCreation.h"

#include "store/RecordSeal.h"
#include "store/Schema.h"
#include "store/TestFlags.h"
#include "store/Upgrade.h"

#include "platform/files/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <stdexcept>

namespace fx {

namespace {

using Values = QHash<QString, QVariant>;

// One row into a table of the description; columns not given stay Null.
void insertRow(db::Connection& c, const QString& tableName, const Values& values) {
    // The loop follows the table's own columns and looks each one up by its exact, case-sensitive
    // name. A key in `values` that matches no column is therefore dropped without an error, so a
    // misspelt name shows up only as a Null in the row.
    const schema::Table& t = schema::table(tableName);
    QStringList cols;
    db::Params params;
    for (const schema::Column& col : t.columns) {
        const auto it = values.constFind(col.name);
        if (it == values.constEnd()) continue;
        // Name and value are appended together, so the parameters stay in the order of the column
        // list the statement is built from.
        cols << col.name;
        params << *it;
    }
    c.exec(db::insertSql(t.name, cols), params);
}

// The profile's defaults, both counters at 0 and an empty password column (the installation default applies).
Values customerDefaults() {
    // Up to PREVIOUSJOB the profile fields hold what LoadStationProfile puts in for a Null. The
    // validity periods have no such fallback there, so they need real values here. With testcount
    // at 0, NextTestCount gives 1 for the first test.
    return {
        {QStringLiteral("StationName"), QStringLiteral(" ")},
        {QStringLiteral("Address1"), QStringLiteral(" ")},
        {QStringLiteral("CentreCode"), QString()},
        {QStringLiteral("CommPort"), 1},
        {QStringLiteral("Address2"), QStringLiteral(" ")},
        {QStringLiteral("StateName"), QString()},
        {QStringLiteral("testcount"), 0.0},
        {QStringLiteral("StateCode"), QStringLiteral("  ")},
        {QStringLiteral("TesterName"), QStringLiteral(" ")},
        {QStringLiteral("PhoneNo"), QStringLiteral("0")},
        {QStringLiteral("CertFormat"), 0},
        {QStringLiteral("Camera"), 0},
        {QStringLiteral("MeterSerialNo"), QStringLiteral(" ")},
        {QStringLiteral("authorisationno"), QStringLiteral(" ")},
        {QStringLiteral("PREVIOUSJOB"), 0},
        {QStringLiteral("VALIDITYPERIOD"), 6.0},
        {QStringLiteral("DteFormat"), QStringLiteral("dd/MM/YYYY")},
        {QStringLiteral("Licdate"), QStringLiteral("0")},
        {QStringLiteral("License_Number"), QStringLiteral("0")},
        {QStringLiteral("serialno"), QStringLiteral("-")},
        {QStringLiteral("Centervalidity"), QStringLiteral("0")},
        {QStringLiteral("Madurai"), 0.0},
        {QStringLiteral("baudrate"), 0.0},
        {QStringLiteral("bmtc"), 0.0},
        {QStringLiteral("jobcount"), 0.0},
        {QStringLiteral("BSIV_VALIDITY"), 12.0},
    };
}

// Every position 0 and unticked, portrait, with a usable trial-row gap and photo size.
Values positionDefaults(const QString& tableName) {
    // Goes through the table's columns, so both printer tables can use it: TEXT columns get the
    // string "0", the others the number 0.
    Values v;
    for (const schema::Column& c : schema::table(tableName).columns)
        v.insert(c.name, c.type == QLatin1String("TEXT") ? QVariant(QStringLiteral("0")) : QVariant(0));
    // These must follow the loop: insert replaces the value of a key already there, so set earlier
    // they would be overwritten with 0.
    v.insert(QStringLiteral("Orientation"), 1);
    v.insert(QStringLiteral("GAPY"), 220);
    v.insert(QStringLiteral("PHOTOWIDTH"), 4300);
    v.insert(QStringLiteral("PHOTOHEIGHT"), 2500);
    return v;
}

void createTables(db::Connection& c, schema::Db which) {
    for (const schema::Table& t : schema::tables())
        if (t.db == which) c.exec(schema::createSql(t));
    // The indexes come after the tables, since an index can only be made on a table that exists.
    EnsureLookupIndexes(c, which == schema::Db::Image);
    // The seal and flag tables go into the main database only; the image database ends with its
    // tables and indexes.
    if (which == schema::Db::Main) {
        seal::EnsureSealTables(c);
        flags::ensureFlagTable(c);
    }
}

// Creates one database file; a half-made file is removed so a retry starts clean.
template <typename Fill> void createFile(const QString& path, const QString& key, Fill fill) {
    // The connection lives inside the try block. It is gone when the function returns, and also
    // before the handler below removes the file.
    try {
        auto c = db::Connection::create(path, key);
        fill(*c);
    } catch (...) {
        QFile::remove(path);
        // Passes the first error on unchanged, so the caller learns why the file could not be
        // made.
        throw;
    }
}

} // namespace

void createEmptyMainDatabase(db::Connection& main) {
    // The tables and their first rows belong to one transaction, committed as the last step.
    db::Transaction t(main);
    createTables(main, schema::Db::Main);
    // The counters need this row: NextTestCount and NextJobNumber throw when customer is empty.
    insertRow(main, QStringLiteral("customer"), customerDefaults());
    insertRow(main, QStringLiteral("serialno"),
              {{QStringLiteral("ScodeFlag"), 0},
               {QStringLiteral("CcodeFlag"), 0},
               {QStringLiteral("YearFlag"), 0},
               {QStringLiteral("Digits"), 6.0}});
    // LoadFeeTotals returns early when fee has no row; with this one a new station loads zeros.
    insertRow(main, QStringLiteral("fee"),
              {{QStringLiteral("Fee2W"), 0.0},
               {QStringLiteral("Fee3W"), 0.0},
               {QStringLiteral("Fee4W"), 0.0},
               {QStringLiteral("FeeOther"), 0.0},
               {QStringLiteral("FeeBus"), 0.0}});
    // A station made here already has the newest tables, so the start-up has nothing to create or drop.
    insertRow(main, QStringLiteral("version"), {{QStringLiteral("ver"), QStringLiteral("1.09")}});
    insertRow(main, QStringLiteral("printersetting"), positionDefaults(QStringLiteral("printersetting")));
    insertRow(main, QStringLiteral("rejprintersetting"),
              positionDefaults(QStringLiteral("rejprintersetting")));
    t.commit();
}

void createEmptyImageDatabase(db::Connection& image) {
    db::Transaction t(image);
    createTables(image, schema::Db::Image);
    t.commit();
}

void createStation(const QString& dir, const StationSettings& settings) {
    const StationFolder folder(dir);
    // Any one of these five files is enough to refuse, and the check runs before anything is
    // created. A folder that exists without them is accepted.
    for (const QString& p :
         {folder.mainDb(), folder.imageDb(), folder.trashMainDb(), folder.trashImageDb(), folder.iniPath()}) {
        if (QFileInfo::exists(p))
            throw std::runtime_error(
                (QStringLiteral("a station already exists in ") + folder.root()).toStdString());
    }
    // The station's folders are its owner's only (a root folder that already existed keeps its mode).
    if (!QFileInfo::exists(folder.root()) && !files::MakeOwnerOnlyPath(folder.root()))
        throw std::runtime_error((QStringLiteral("cannot create folder ") + folder.root()).toStdString());
    for (const QString& d : {folder.dataDir(), folder.trashDir(), folder.photoDir()}) {
        if (!files::MakeOwnerOnlyPath(d))
            throw std::runtime_error((QStringLiteral("cannot create folder ") + d).toStdString());
    }
    // One key serves both databases, and through the file copies the archive pair too.
    const QString key = settings.databasePassword;
    const auto main = [](db::Connection& c) { createEmptyMainDatabase(c); };
    const auto image = [](db::Connection& c) { createEmptyImageDatabase(c); };
    // Both files must be finished and their connections gone before they are copied for the
    // archive.
    createFile(folder.mainDb(), key, main);
    createFile(folder.imageDb(), key, image);
    // The archive starts as the same two empty databases: copies of the files just made.
    if (!QFile::copy(folder.mainDb(), folder.trashMainDb()) ||
        !QFile::copy(folder.imageDb(), folder.trashImageDb()) ||
        !files::MakeOwnerOnly(folder.trashMainDb()) || !files::MakeOwnerOnly(folder.trashImageDb()))
        throw std::runtime_error(
            (QStringLiteral("cannot create the archive databases in ") + folder.trashDir()).toStdString());
    // Works on a copy because the caller's settings are const. A seal key made here reaches only
    // the file, so the caller gets it by loading the settings again.
    StationSettings saved = settings;
    if (saved.sealKey.isEmpty()) saved.sealKey = seal::NewSealKey();
    if (!saved.save(folder.iniPath()))
        throw std::runtime_error((QStringLiteral("cannot write ") + folder.iniPath()).toStdString());
}

} // namespace fx
