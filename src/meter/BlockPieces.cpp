#include "meter/BlockPieces.h"

#include "meter/TelegramCodec.h"

namespace fx::meter {

BlockPieces::BlockPieces(Clock& clock, std::function<void(QByteArray)> onMalformed)
    : m_quiet(clock.createTimer()), m_deadline(clock.createTimer()) {
    // Whichever comes first: the kept text is a block whose trial line never closed.
    const auto handOver = [this, onMalformed = std::move(onMalformed)] {
        QByteArray kept;
        kept.swap(m_kept);
        m_quiet->stop();
        m_deadline->stop();
        if (!kept.isEmpty()) onMalformed(kept);
    };
    m_quiet->setSingleShot(true);
    m_quiet->setCallback(handOver);
    m_deadline->setSingleShot(true);
    m_deadline->setCallback(handOver);
}

BlockPieces::Joined BlockPieces::join(const QByteArray& read) {
    const bool fresh = m_kept.isEmpty() || read.contains("#PT");
    QByteArray text = fresh ? read : m_kept + read;
    // A reply to a communication check is never held back.
    if (!text.contains("CV") && blockIncomplete(text)) {
        if (text.size() > kMaxBlockBytes) {
            clear();
            return {Joined::Malformed, text};
        }
        // The deadline runs from the block's first piece: later pieces of it never restart it.
        if (fresh || !m_deadline->isActive()) m_deadline->start(kMaxBlockMs);
        m_kept = text;
        m_quiet->start(kQuietGapMs);
        return {Joined::Arriving, {}};
    }
    clear();
    return {Joined::Whole, text};
}

void BlockPieces::holdQuietTimer() {
    if (holding()) m_quiet->start(kQuietGapMs);
}

void BlockPieces::clear() {
    m_kept.clear();
    m_quiet->stop();
    m_deadline->stop();
}

} // namespace fx::meter
