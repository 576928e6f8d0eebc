// meter-sim's command line: what the meter answers and how it misbehaves, where its line is, and when it
// sends blocks on its own.
#pragma once

#include "MeterModel.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

namespace fx::sim {

struct SimOptions {
    MeterOptions meter;
    QString link;                // a symbolic link to the line, made at start and removed at the end
    QString device;              // a real device instead of a new pseudo-terminal
    int baud = 9600;             // on a device
    bool verbose = true;         // log every telegram
    int replyDelayMs = 20;       // before each answer
    int splitMs = -1;            // each block in two pieces this far apart (-1: whole)
    int trickleMs = -1;          // each block cut inside its first trial line, then a digit this often
    int trickleForS = 20;        // ... for this long, and the line never closes
    double autoResultS = -1;     // a block this long after each identification (-1: none)
    QList<int> scheduleS;        // blocks at these seconds after start
    double calibrateAfterS = -1; // the calibration exchange this long after start (-1: only on the key)
};

// Parses the command line of `app` (exits with the help text on --help or an unknown option).
SimOptions parseSimOptions(const QCoreApplication& app);

} // namespace fx::sim
