// The program's command line: run a station folder, or create one (optionally filled as a demo station).
#pragma once

#include <QString>
#include <QStringList>

namespace fx {

struct CommandLine {
    enum Action { Run, Create, Invalid } action = Run;
    QString stationDir; // Run: the folder to run (default $HOME/Fumetrix); Create: the folder to make
    bool demo = false;  // Create: fill it as a demo station
    QString error;      // Invalid: what was wrong

    static CommandLine parse(const QStringList& args); // args[0] is the program
    static QString usage();
};

} // namespace fx
