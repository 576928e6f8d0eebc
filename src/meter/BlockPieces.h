// Keeps a result block that reaches a screen in pieces (a slow line, an adapter that delivers in chunks)
// until its last trial telegram has arrived or the line has been quiet for a while, so the block is
// judged whole instead of piece by piece.
#pragma once

#include "platform/clock/Clock.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>

namespace fx::meter {

class BlockPieces {
public:
    // After this long without a new piece the kept text is judged as it is.
    static constexpr int kQuietGapMs = 3000;

    // onQuiet gets the kept text when the gap has passed.
    BlockPieces(Clock& clock, std::function<void(QByteArray)> onQuiet);

    // Joins a fresh read to what is kept. Returns the text to judge now, or nothing while a block that
    // has begun is still arriving. A read that begins a new block replaces what was kept.
    std::optional<QByteArray> join(const QByteArray& read);
    // More input is on its way (a receive event): the line is not quiet.
    void holdQuietTimer();
    bool holding() const { return !m_kept.isEmpty(); }
    void clear();

private:
    std::unique_ptr<ClockTimer> m_quiet;
    QByteArray m_kept;
};

} // namespace fx::meter
