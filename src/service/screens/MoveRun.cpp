#include "service/screens/MoveRun.h"

#include "platform/clock/Clock.h"

namespace fx::service {

namespace {
constexpr int kSliceMs = 40;    // work per step, so keys and the progress bar keep up
constexpr int kMaxPerStep = 50; // and never more tests than this in one step
} // namespace

MoveRun::MoveRun(Clock& clock, std::unique_ptr<TestMover> mover, QVector<qint64> ids, QObject* owner)
    : QObject(owner), m_clock(clock), m_mover(std::move(mover)), m_ids(std::move(ids)) {}

void MoveRun::start() {
    m_clock.singleShot(0, this, [this] { step(); });
}

void MoveRun::step() {
    const qint64 until = m_clock.tickMs() + kSliceMs;
    try {
        for (int n = 0; n < kMaxPerStep && !m_stopRequested && m_next < m_ids.size(); ++n) {
            if (n > 0 && m_clock.tickMs() >= until) break;
            if (m_mover->move(m_ids.at(m_next))) ++m_moved;
            ++m_next;
        }
    } catch (const db::DbError& e) {
        emit finished(m_moved, total(), false, e.message());
        return;
    }
    emit progress(m_moved, total());
    if (m_stopRequested || m_next >= m_ids.size()) {
        emit finished(m_moved, total(), m_stopRequested && m_next < m_ids.size(), {});
        return;
    }
    m_clock.singleShot(0, this, [this] { step(); });
}

} // namespace fx::service
