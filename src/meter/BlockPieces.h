// Keeps a result block that reaches a screen in pieces (a slow line, an adapter that delivers in chunks)
// until its last trial telegram has arrived, so the block is judged whole instead of piece by piece. A block
// that never ends is malformed, whatever its averages say: when the line has been quiet for a while, past a
// size no block reaches, or some seconds after its "#PT" (a trickle of characters does not put that off),
// what was kept is handed over to be rejected.
#pragma once

#include "platform/clock/Clock.h"

#include <QByteArray>

#include <functional>
#include <memory>

namespace fx::meter {

class BlockPieces {
public:
    // After this long without a new piece the block is taken as ended where it stands.
    static constexpr int kQuietGapMs = 3000;
    // A ten-trial block is about 280 characters and takes well under a second at 4800 baud.
    static constexpr qsizetype kMaxBlockBytes = 1024;
    static constexpr int kMaxBlockMs = 5000;

    struct Joined {
        enum Kind { Arriving, Whole, Malformed } kind = Arriving;
        QByteArray text; // what to judge (Whole) or reject (Malformed)
    };

    // onMalformed gets the kept text when the quiet gap has passed or the block began kMaxBlockMs ago, and
    // it has not ended.
    BlockPieces(Clock& clock, std::function<void(QByteArray)> onMalformed);

    // Joins a fresh read to what is kept. A read that begins a new block replaces what was kept.
    Joined join(const QByteArray& read);
    // More input is on its way (a receive event): the line is not quiet.
    void holdQuietTimer();
    bool holding() const { return !m_kept.isEmpty(); }
    void clear();

private:
    std::unique_ptr<ClockTimer> m_quiet;
    std::unique_ptr<ClockTimer> m_deadline;
    QByteArray m_kept;
};

} // namespace fx::meter
