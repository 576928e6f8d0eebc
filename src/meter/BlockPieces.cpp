#include "meter/BlockPieces.h"

#include "meter/TelegramCodec.h"

namespace fx::meter {

BlockPieces::BlockPieces(Clock& clock, std::function<void(QByteArray)> onQuiet)
    : m_quiet(clock.createTimer()) {
    m_quiet->setSingleShot(true);
    m_quiet->setCallback([this, onQuiet = std::move(onQuiet)] {
        QByteArray kept;
        kept.swap(m_kept);
        if (!kept.isEmpty()) onQuiet(kept);
    });
}

std::optional<QByteArray> BlockPieces::join(const QByteArray& read) {
    QByteArray text = m_kept.isEmpty() || read.contains("#PT") ? read : m_kept + read;
    // A reply to a communication check is never held back.
    if (!text.contains("CV") && blockIncomplete(text)) {
        m_kept = text;
        m_quiet->start(kQuietGapMs);
        return std::nullopt;
    }
    clear();
    return text;
}

void BlockPieces::holdQuietTimer() {
    if (holding()) m_quiet->start(kQuietGapMs);
}

void BlockPieces::clear() {
    m_kept.clear();
    m_quiet->stop();
}

} // namespace fx::meter
