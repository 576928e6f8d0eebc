// The program's command line: run a station folder, create one (optionally filled as a demo station), or
// import an old station into a new one, check the seals of a station's tests, send them to the register,
// back a station up or restore one from a backup.
#pragma once

#include <QString>
#include <QStringList>

namespace fx {

struct CommandLine {
    enum Action {
        Run,
        Create,
        ImportLegacy,
        Verify,
        Sync,
        Backup,
        Restore,
        RegisterInit,
        RegisterReport,
        Invalid
    } action = Run;
    QString stationDir;     // Run, Verify, Sync, Backup: the station (default $HOME/Fumetrix); Create,
                            // ImportLegacy, Restore: the folder to make
    QString legacyDir;      // ImportLegacy: the old program folder
    QString target;         // Backup: the folder the backup goes into; Restore: the backup's folder
    QString passphraseFile; // Restore: the owner-only file that holds the backup passphrase (empty: none)
    bool demo = false;      // Create: fill it as a demo station
    // RegisterInit, RegisterReport: the register's connection string, the administrator's password file.
    QString url, passfile;
    QStringList centres;    // RegisterInit: the centre codes to add (--centre CODE, repeated)
    QString reportKind;     // RegisterReport: "monthly" or "yearly"
    QString period;         // RegisterReport: YYYY-MM (monthly) or YYYY (yearly)
    bool financial = false; // RegisterReport yearly: April to March
    QString out;            // RegisterReport: the PDF to write
    QString error;          // Invalid: what was wrong

    static CommandLine parse(const QStringList& args); // args[0] is the program
    static QString usage();
};

} // namespace fx
