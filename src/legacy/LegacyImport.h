// Importing an old station: a new station folder filled from the old program folder, each table of its four
// databases copied as it stands (old column order and names), then brought to the current layout by the
// start-up upgrade. The old files are only read.
#pragma once

#include "platform/db/Database.h"
#include "platform/jet/JetReader.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>

namespace fx::legacy {

// Where the copy is: called at the start of each table, every few hundred rows and at its end.
struct Progress {
    QString database; // "data/Fumetrix.mdb"
    QString table;
    int tableIndex = 0; // 1-based, of tableCount in this database
    int tableCount = 0;
    qint64 rows = 0;     // rows copied so far
    qint64 rowCount = 0; // rows the old table holds
    bool tableDone = false;
};
using ProgressFn = std::function<void(const Progress&)>;

// A row kept with a value that could not be converted as it was (or, with no column, rows of a table that
// could not be read from `row` on).
struct RowProblem {
    QString database, table;
    qint64 row = 0; // 1-based, in the old table's order
    QString key;    // the row's first column, "Jobno 1234"
    QString column;
    QString problem;
};

struct DatabaseSummary {
    QString name;    // "data/Fumetrix.mdb"
    QString oldPath; // empty when the old folder does not have it
    int tables = 0;
    qint64 rows = 0;
    qint64 photos = 0;   // long binary values copied
    qint64 warnings = 0; // written by the reading library, counted
};

struct ImportSummary {
    QString oldFolder, station;
    QVector<DatabaseSummary> databases; // main, image, trash main, trash image
    QVector<RowProblem> problems;
    QStringList notes; // what the upgrade reported
    // Every problem is listed unless maxProblems is set; the rest are then counted.
    QString text(int maxProblems = -1) const;
};

using Opener = std::function<std::unique_ptr<jet::Database>(const QString& path)>;

// The old files are read in a reader process of their own (see jet::openMdbInReader).
std::unique_ptr<jet::Database> OpenInReader(const QString& path);

// Makes the station DIR (as a new station is made; refused when DIR holds one already) and fills it from
// the old program folder, whose data/Fumetrix.mdb must exist (the other three files are copied when there).
// Writes the summary into DIR/legacy-import.txt too. Throws std::runtime_error, leaving no station behind;
// a damaged old file is named, with where its reading stopped.
ImportSummary ImportLegacyStation(const QString& oldFolder, const QString& stationDir,
                                  const ProgressFn& progress = {}, const Opener& open = OpenInReader);

// Removes the hidden working folders (.fumetrix-import-*) in `parent` of imports that died; one of an
// import running now stays.
void RemoveStaleImportFolders(const QString& parent);

// Copies one old table into `dst` in place of the new station's table of that name: its columns in their
// order, every row. An old `reading` gets the columns the upgrade adds at once, filled as the upgrade fills
// them, so the upgrade has no pass over the history left to make.
void CopyTable(jet::Table& src, db::Connection& dst, const Progress& base, DatabaseSummary& sum,
               QVector<RowProblem>& problems, const ProgressFn& progress = {});

} // namespace fx::legacy
