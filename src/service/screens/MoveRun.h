// Moving many tests between the working pair and the archive without holding up the screen: a few tests per
// step, the next step a continuation of the screen that owns the run, so the progress shows, ESC can stop it
// between two tests, and a screen that closes takes the run with it.
#pragma once

#include "service/Archive.h"

#include <QObject>

#include <memory>

namespace fx {
class Clock;
}

namespace fx::service {

class MoveRun final : public QObject {
    Q_OBJECT
public:
    // Takes the mover and the row ids to move; nothing happens until start().
    MoveRun(Clock& clock, std::unique_ptr<TestMover> mover, QVector<qint64> ids, QObject* owner);
    void start();
    // Ends the run after the test being moved (every test moved so far stays moved).
    void stop() { m_stopRequested = true; }
    int total() const { return int(m_ids.size()); }
    int moved() const { return m_moved; }

signals:
    void progress(int moved, int total);
    // The run is over: all moved, stopped, or a database error (its text; the test it hit did not move).
    void finished(int moved, int total, bool stopped, const QString& error);

private:
    void step();
    Clock& m_clock;
    std::unique_ptr<TestMover> m_mover;
    QVector<qint64> m_ids;
    int m_next = 0;
    int m_moved = 0;
    bool m_stopRequested = false;
};

} // namespace fx::service
