/*
 * Finds the old program's files by listing folders and comparing names without case, and checks
 * whether a station folder is still free of this program's databases.
 */
#include "store/LegacyFiles.h"

#include "store/StationFolder.h"

#include <QDir>
#include <QFileInfo>

namespace fx {

namespace {

// The entry of `dir` named `name` in any case; empty when there is none.
QString entryIn(const QString& dir, const QString& name, QDir::Filters kind) {
    const QDir d(dir);
    // An empty path must stop here, since QDir would take it as the current directory and search
    // there.
    if (dir.isEmpty() || !d.exists()) return {};
    for (const QString& e : d.entryList(kind | QDir::Hidden | QDir::NoDotAndDotDot))
        if (e.compare(name, Qt::CaseInsensitive) == 0) return d.filePath(e);
    return {};
}

// A missing folder comes back as an empty path, which the outer entryIn turns into an empty
// result.
QString fileIn(const QString& root, const char* folder, const char* file) {
    return entryIn(entryIn(root, QLatin1String(folder), QDir::Dirs), QLatin1String(file), QDir::Files);
}

} // namespace

QStringList LegacyFiles::present() const {
    QStringList out;
    for (const QString& p : {main, image, trashMain, trashImage})
        if (!p.isEmpty()) out << p;
    return out;
}

LegacyFiles FindLegacyFiles(const QString& programFolder) {
    LegacyFiles f;
    f.main = fileIn(programFolder, "data", "Fumetrix.mdb");
    f.image = fileIn(programFolder, "data", "imagestore.mdb");
    f.trashMain = fileIn(programFolder, "trash", "Fumetrix.mdb");
    f.trashImage = fileIn(programFolder, "trash", "imagestore.mdb");
    return f;
}

// One existing file is enough for false, even if only a trash database is left.
bool HoldsNoStationDatabases(const QString& stationFolder) {
    const StationFolder f(stationFolder);
    for (const QString& p : {f.mainDb(), f.imageDb(), f.trashMainDb(), f.trashImageDb()})
        if (QFileInfo::exists(p)) return false;
    return true;
}

} // namespace fx
