// The program's command line: run a station folder, create one (optionally filled as a demo station), or
// import an old station into a new one, check the seals of a station's tests, or send them to the register.
#pragma once

#include <QString>
#include <QStringList>

namespace fx {

struct CommandLine {
    enum Action { Run, Create, ImportLegacy, Verify, Sync, Invalid } action = Run;
    QString stationDir; // Run, Verify, Sync: the station (default $HOME/Fumetrix); Create, ImportLegacy: the
                        // folder to make
    QString legacyDir;  // ImportLegacy: the old program folder
    bool demo = false;  // Create: fill it as a demo station
    QString error;      // Invalid: what was wrong

    static CommandLine parse(const QStringList& args); // args[0] is the program
    static QString usage();
};

} // namespace fx
