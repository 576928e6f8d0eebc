// What the print system says about a printer's queue before a job goes to it.
#pragma once

#include <QString>

namespace fx::report {

struct QueueState {
    bool known = false;    // the print system answered; otherwise nothing is known and printing goes ahead
    bool stopped = false;  // jobs would wait in the queue until someone resumes it
    bool accepting = true; // false: the queue refuses new jobs
    QString message;       // the print system's reason, when it gives one ("out of paper")
};

// Asks the print system (CUPS where the program was built with it) about the named printer.
QueueState queueState(const QString& printer);

// Why a job must not go to the queue, for the operator ("the printer X is stopped: out of paper"); empty when
// it can take the job.
QString queueProblem(const QString& printer, const QueueState& state);

} // namespace fx::report
