/*
 * Gives the paths inside a station folder and reads and writes its settings file. The paths are
 * put together from one cleaned root and nothing here checks that they exist. Loading never
 * reports a failure: whatever the file does not give stays at the default of StationSettings.
 * Saving does report one, and sets the owner-only mode both before and after the values are
 * written.
 */
#include "store/StationFolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace fx {

// The root is made absolute once, so a later change of the working directory does not move the
// station. Cleaning drops a trailing slash and resolves "..": "/srv/a/../fx/" becomes "/srv/fx",
// and dataDir() then gives "/srv/fx/data".
StationFolder::StationFolder(QString root) : m_root(QDir::cleanPath(QDir(root).absolutePath())) {}

QString StationFolder::dataDir() const {
    return m_root + QStringLiteral("/data");
}
QString StationFolder::trashDir() const {
    return m_root + QStringLiteral("/trash");
}
QString StationFolder::photoDir() const {
    return m_root + QStringLiteral("/photo");
}
QString StationFolder::mainDb() const {
    return dataDir() + QLatin1Char('/') + QLatin1String(kMainDbName);
}
QString StationFolder::imageDb() const {
    return dataDir() + QLatin1Char('/') + QLatin1String(kImageDbName);
}
// The archive files have the same names as the working ones; only the folder tells the pairs
// apart.
QString StationFolder::trashMainDb() const {
    return trashDir() + QLatin1Char('/') + QLatin1String(kMainDbName);
}
QString StationFolder::trashImageDb() const {
    return trashDir() + QLatin1Char('/') + QLatin1String(kImageDbName);
}
QString StationFolder::iniPath() const {
    return m_root + QStringLiteral("/fumetrix.ini");
}

QString StationFolder::defaultRoot() {
    return QDir::homePath() + QStringLiteral("/Fumetrix");
}

StationSettings StationSettings::load(const QString& iniPath) {
    // Starts with the member defaults, and each read below passes the field's present value as its
    // fallback. A missing file therefore gives a complete set of defaults.
    StationSettings s;
    QSettings ini(iniPath, QSettings::IniFormat);
    s.databasePassword = ini.value(QStringLiteral("database/password"), s.databasePassword).toString();
    s.serviceCode = ini.value(QStringLiteral("access/service_code"), s.serviceCode).toString();
    s.defaultSpecialPassword =
        ini.value(QStringLiteral("access/default_special_password"), s.defaultSpecialPassword).toString();
    s.meterDevice = ini.value(QStringLiteral("meter/device"), s.meterDevice).toString();
    s.cameraTestPattern = ini.value(QStringLiteral("camera/test_pattern"), s.cameraTestPattern).toBool();
    s.printFolder = ini.value(QStringLiteral("print/folder"), s.printFolder).toString();
    s.sealKey = ini.value(QStringLiteral("seal/key"), s.sealKey).toString();
    s.sealSigningBegan = ini.value(QStringLiteral("seal/signing_began"), s.sealSigningBegan).toBool();
    s.uniformCertificate = ini.value(QStringLiteral("certificate/uniform"), s.uniformCertificate).toBool();
    s.pageCheck = ini.value(QStringLiteral("report/page_check"), s.pageCheck).toBool();
    s.syncUrl = ini.value(QStringLiteral("sync/url"), s.syncUrl).toString();
    s.syncPassfile = ini.value(QStringLiteral("sync/passfile"), s.syncPassfile).toString();
    s.syncPhotos = ini.value(QStringLiteral("sync/photos"), s.syncPhotos).toBool();
    // Text that is not a number converts to 0, so it ends as a batch of 1, as do 0 and negative
    // numbers; only a missing key gives 1000.
    s.syncBatch = qMax(1, ini.value(QStringLiteral("sync/batch"), s.syncBatch).toInt());
    // A number that does not read, or one below `least`, keeps the default.
    const auto number = [&ini](const char* key, int fallback, int least) {
        // A missing key takes the same way as unreadable text: the conversion clears `ok` and the
        // fallback is returned.
        bool ok = false;
        const int v = ini.value(QLatin1String(key)).toInt(&ok);
        return ok && v >= least ? v : fallback;
    };
    // The last argument decides whether 0 counts. An interval of "0" is below 1 and gives 180
    // again, while a warning of "0" days is taken as it stands and "-3" gives 15.
    s.calibrationIntervalDays = number("calibration/interval_days", s.calibrationIntervalDays, 1);
    s.calibrationWarnDays = number("calibration/warn_days", s.calibrationWarnDays, 0);
    s.calibrationLockout = ini.value(QStringLiteral("calibration/lockout"), s.calibrationLockout).toBool();
    s.syncIntervalMin = number("sync/interval_min", s.syncIntervalMin, 1);
    s.backupFolder = ini.value(QStringLiteral("backup/folder"), s.backupFolder).toString();
    // 0 hours is accepted here, but at least one backup has to be kept: a keep of "0" falls back
    // to 14.
    s.backupEveryHours = number("backup/every_hours", s.backupEveryHours, 0);
    s.backupKeep = number("backup/keep", s.backupKeep, 1);
    s.backupPassphrase = ini.value(QStringLiteral("backup/passphrase"), s.backupPassphrase).toString();
    s.keysMissing = ini.value(QStringLiteral("backup/keys_missing"), s.keysMissing).toBool();
    s.flags = FlagSettings::load(ini);
    return s;
}

bool StationSettings::save(const QString& iniPath) const {
    // The file holds the database key: it is owner-only before anything is written into it (the settings
    // writer keeps the mode of an existing file for its replacement).
    if (!QFile::exists(iniPath)) {
        // Opening creates the file, and the end of this block closes it, before its mode is set
        // and the settings writer opens it.
        QFile empty(iniPath);
        if (!empty.open(QIODevice::WriteOnly)) return false;
    }
    // Gives up before any key is written when the mode cannot be set.
    if (!QFile::setPermissions(iniPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return false;
    {
        // The block ends the writer's life before the mode is set for the last time, so nothing is
        // written after that.
        QSettings ini(iniPath, QSettings::IniFormat);
        ini.setValue(QStringLiteral("database/password"), databasePassword);
        ini.setValue(QStringLiteral("access/service_code"), serviceCode);
        ini.setValue(QStringLiteral("access/default_special_password"), defaultSpecialPassword);
        ini.setValue(QStringLiteral("meter/device"), meterDevice);
        ini.setValue(QStringLiteral("camera/test_pattern"), cameraTestPattern);
        ini.setValue(QStringLiteral("print/folder"), printFolder);
        ini.setValue(QStringLiteral("seal/key"), sealKey);
        ini.setValue(QStringLiteral("seal/signing_began"), sealSigningBegan);
        ini.setValue(QStringLiteral("certificate/uniform"), uniformCertificate);
        // An empty folder or passphrase writes no key; in a new file it is then absent, and load()
        // gives the empty default.
        if (!backupFolder.isEmpty()) ini.setValue(QStringLiteral("backup/folder"), backupFolder);
        if (!backupPassphrase.isEmpty()) ini.setValue(QStringLiteral("backup/passphrase"), backupPassphrase);
        // setValue reports no errors itself. The sync forces the write, so that the status below
        // tells whether the values reached the file.
        ini.sync();
        if (ini.status() != QSettings::NoError) return false;
    }
    // Sets the mode again on the file as it is after the write; a failure here returns false
    // although the values are already stored.
    return QFile::setPermissions(iniPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace fx
