// old-layout-reader FILE: the import benchmark's reader process. It serves the old-layout station's files
// (SQLite files standing in for Jet files, see OldLayoutStation.h) exactly as fumetrix-mdb-reader serves
// Jet files, so the benchmark's import goes through the same process, pipe and checks as a real one.
#include "OldLayoutStation.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return fx::jet::RunReader(argc, argv, fx::test::openOldLayoutFile);
}
