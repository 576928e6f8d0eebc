// Helpers of the store and start-up tests: an old station's database, the whole start-up's store work, dumps.
#pragma once

#include "TempStation.h"
#include "platform/db/Database.h"
#include "store/StationProfile.h"

#include <QStringList>

namespace fx::test {

// Replaces the station's main database by one in an older layout: reading without Grade, Catalyst,
// OT1..OT10, cancel, VHMODE, BHAddress1..3, OLIMIT, KLIMIT, RPMLIMITS; customer without the newer named
// columns; the position tables without their newer triples; DelhiSummary without OthersTOT..; and no
// Fitness, version, GJ_SUM, repmad, vehicletype or feesummary. Two old tests with SpecOT 60 and 75.
void makeOldMainDatabase(TempStation& st);

// The store work of one program start, in its order (start-up upgrade, profile, serial-format column,
// fee totals, position-row columns, main screen upgrade, categories).
void runStart(db::Connection& main, StationProfile& profile, VehicleCategories& cats);

// Every table's definition and rows, as text, in a stable order.
QStringList dump(db::Connection& c);

QByteArray fileBytes(const QString& path);

// Columns of a table, sorted case-insensitively.
QStringList sortedColumns(db::Connection& c, const QString& table);

} // namespace fx::test
