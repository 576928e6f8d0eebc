// An old station of our own making for the import's tests and benchmark: the old program folder's four
// databases in an older layout, as SQLite files named like the old ones whose declared column types are the
// Jet types (dates stored as day numbers since 30 December 1899), and a Jet reader over such files.
#pragma once

#include "platform/db/Database.h"
#include "platform/jet/JetReader.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace fx::test {

struct OldLayoutOptions {
    int tests = 3;  // reading rows: Jobno 1..tests, two a day from 31 January 2024
    int photos = 2; // image1 rows for the first tests; odd ones in an OLE wrapper, even ones bare
    double testCount = 41;
    bool trash = true; // a trash pair holding one deleted test
};

// Writes OLD/data/Fumetrix.mdb, OLD/data/imagestore.MDB and (when asked) OLD/trash/… in the old layout:
// reading without its newer columns (Grade, Catalyst, OT1..OT10, cancel, VHMODE, BHAddress1..3, OLIMIT,
// KLIMIT, RPMLIMITS), customer without its newer named columns, the position tables without their newer
// triples and colours, no Fitness, version, GJ_SUM, repmad, vehicletype or feesummary.
void makeOldLayoutStation(const QString& oldFolder, const OldLayoutOptions& options = {});

// The JPEG stored for test n (distinct bytes per test), and the OLE wrapper the old forms put around it.
QByteArray oldPhoto(int n);
QByteArray oleWrapped(const QByteArray& jpeg);

// Day number of the old engine for a date and time.
double jetDays(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0);

// Opens a file written by makeOldLayoutStation as the Jet reader would see it.
std::unique_ptr<jet::Database> openOldLayoutFile(const QString& path);

// Runs SQL on one of the old files (to plant a value no converter can take).
void execOnOldFile(const QString& path, const QString& sql, const db::Params& params = {});

} // namespace fx::test
