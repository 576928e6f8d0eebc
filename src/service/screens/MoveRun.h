// Moving many tests between the working pair and the archive without holding up the screen: a chunk of tests
// per step in one transaction, the next step a continuation of the screen that owns the run, so the progress
// shows, ESC can stop it between two chunks, and a screen that closes takes the run with it.
#pragma once

#include "service/Archive.h"

#include <QObject>

#include <memory>

class QDate;
class QProgressBar;
class QString;

namespace fx {
class Clock;
class Prompter;
struct AppContext;
} // namespace fx

namespace fx::service {

class MoveRun final : public QObject {
    Q_OBJECT
public:
    // Takes the mover and the row ids to move; nothing happens until start().
    MoveRun(Clock& clock, std::unique_ptr<TestMover> mover, QVector<qint64> ids, QObject* owner);
    void start();
    // Ends the run after the chunk being moved (every test moved so far stays moved).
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

enum class MoveStart { Started, NoData, Failed };

// Finds the tests of [first, last] in `from` and prepares their move to `to` in a run owned by `owner`, its
// progress shown on `bar` (set in `run` when Started; start() it). A database error or a period without tests
// is told to the operator: the owner may be gone after that box.
MoveStart PrepareMoveRun(AppContext& ctx, const DatabasePair& from, const DatabasePair& to,
                         const QDate& first, const QDate& last, QObject* owner, QProgressBar* bar,
                         MoveRun*& run);

// Tells the operator how a run ended: `done` when every test moved, "`done`: N of M tests moved" when it was
// stopped, or the error that stopped it.
void TellMoveEnd(Prompter& p, const QString& done, int moved, int total, bool stopped, const QString& error);

} // namespace fx::service
