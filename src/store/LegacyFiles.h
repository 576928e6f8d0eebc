// The old program's database files in a program folder (data and trash, main and image database), found
// whatever the case of their names, as they come off a Windows station.
#pragma once

#include <QString>
#include <QStringList>

namespace fx {

struct LegacyFiles {
    QString main;       // data/Fumetrix.mdb
    QString image;      // data/imagestore.MDB
    QString trashMain;  // trash/Fumetrix.mdb
    QString trashImage; // trash/imagestore.MDB
    bool any() const { return !present().isEmpty(); }
    QStringList present() const; // the paths found, in the order above
};

// Empty paths for files that are not there.
LegacyFiles FindLegacyFiles(const QString& programFolder);

// True when the folder holds none of this program's four database files.
bool HoldsNoStationDatabases(const QString& stationFolder);

} // namespace fx
