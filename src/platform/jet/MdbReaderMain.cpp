// fumetrix-mdb-reader FILE: reads every table of an old Jet file and sends them to the program that started
// it on standard output (the frames of JetWire.h). The library that reads the file is not made for damaged
// files: it may crash, abort or loop, so it runs here, in a process of its own under a memory and a
// processor-time limit, and the program that reads the stream decides what a damaged file means.
#include "platform/jet/JetReader.h"

int main(int argc, char** argv) {
    return fx::jet::RunReader(argc, argv, fx::jet::openMdb);
}
