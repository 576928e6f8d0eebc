// The station folder: where the databases, the photo folder and the installation settings live.
#pragma once

#include "store/FlagSettings.h"

#include <QString>

namespace fx {

class StationFolder {
public:
    explicit StationFolder(QString root);
    QString root() const { return m_root; }
    QString dataDir() const;
    QString trashDir() const;
    QString photoDir() const;
    QString mainDb() const;  // data/Fumetrix.db
    QString imageDb() const; // data/imagestore.db
    QString trashMainDb() const;
    QString trashImageDb() const;
    QString iniPath() const; // fumetrix.ini

    static QString defaultRoot(); // $HOME/Fumetrix
    static constexpr const char* kMainDbName = "Fumetrix.db";
    static constexpr const char* kImageDbName = "imagestore.db";

private:
    QString m_root;
};

// Installation settings from fumetrix.ini. Built-in passwords and keys live here, never in the code.
struct StationSettings {
    QString databasePassword = QStringLiteral("hiku&t");
    QString serviceCode = QStringLiteral("TEK WORP");
    QString defaultSpecialPassword = QStringLiteral("DOORKEEPER");
    QString meterDevice; // empty: the port number of the station profile
    bool cameraTestPattern = false;
    QString printFolder; // empty: printer only
    QString sealKey;     // signs every stored test (hex); made with the station or on its first start
    // The station's first start by a program that keeps a signed head of the chain has been: from then on a
    // head that is gone, or seals that all turned unsigned, are tampering (the database key alone cannot
    // rewrite this file's say).
    bool sealSigningBegan = false;
    bool uniformCertificate = false; // P on the viewer prints the uniform certificate with its QR code
    bool pageCheck = false; // report/page_check: the report engine warns of what a page would print wrongly
    // The meter's calibration: days from one calibration to the next, days before the due date the main
    // screen warns, and whether an overdue calibration stops new tests.
    int calibrationIntervalDays = 180; // calibration/interval_days
    int calibrationWarnDays = 15;      // calibration/warn_days
    bool calibrationLockout = false;   // calibration/lockout
    FlagSettings flags;                // flags/...: the thresholds of the signs of a staged test

    // The chain's register (PostgreSQL): a libpq connection string (empty: no register), the password file
    // libpq reads (owner-only), whether photos go too, how many tests go in one server transaction, and the
    // minutes between two background syncs of the running program.
    QString syncUrl;
    QString syncPassfile;
    bool syncPhotos = false;
    int syncBatch = 1000;
    int syncIntervalMin = 5; // sync/interval_min

    // The daily backup at the closing of the day: the folder it goes into (empty: none), the hours after the
    // last complete one there before the next is made, and how many are kept. The passphrase wraps the
    // database key and the seal key in each backup (empty: backups carry no keys).
    QString backupFolder;      // backup/folder
    int backupEveryHours = 20; // backup/every_hours
    int backupKeep = 14;       // backup/keep
    QString backupPassphrase;  // backup/passphrase
    // Set in a station restored from a backup without its keys: it does not open until they are written in.
    bool keysMissing = false; // backup/keys_missing

    static StationSettings load(const QString& iniPath); // missing keys keep their defaults
    // Writes every key and makes the file readable by its owner only; false on failure.
    bool save(const QString& iniPath) const;
};

} // namespace fx
