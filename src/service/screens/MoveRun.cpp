/*
 * Moves a list of tests in chunks, each from its own zero-delay clock callback, so events are
 * handled between two chunks. PrepareMoveRun reads the row ids and hands them, with the mover that
 * found them, to a MoveRun. After start(), step() moves one chunk and reports progress, then
 * either queues itself again or emits finished. The position in the list and the count of moved
 * tests are kept apart, and TellMoveEnd turns the final figures into a message.
 */
#include "service/screens/MoveRun.h"

#include "platform/clock/Clock.h"
#include "station/AppContext.h"

#include <QProgressBar>

namespace fx::service {

namespace {
// Each step is one chunk, one transaction: few, large commits make the moving fast, and a step short enough
// that keys and the progress bar keep up between two of them.
constexpr int kSliceMs = kMoveChunkMs;
constexpr int kMaxPerStep = kMoveChunkTests;
} // namespace

MoveRun::MoveRun(Clock& clock, std::unique_ptr<TestMover> mover, QVector<qint64> ids, QObject* owner)
    : QObject(owner), m_clock(clock), m_mover(std::move(mover)), m_ids(std::move(ids)) {}

void MoveRun::start() {
    m_clock.singleShot(0, this, [this] { step(); });
}

void MoveRun::step() {
    const qint64 until = m_clock.tickMs() + kSliceMs;
    if (!m_stopRequested && m_next < m_ids.size()) {
        // The position advances by the tests the chunk took, the count by those it moved. If a
        // chunk takes 5 and moves 4, the next one starts at index 5 while the bar shows 4.
        try {
            const TestMover::Chunk c = m_mover->moveChunk(
                m_ids, m_next, kMaxPerStep, [this, until] { return m_clock.tickMs() >= until; });
            m_next += c.taken;
            m_moved += c.moved;
        } catch (const db::DbError& e) {
            // An error ends the run: no further step is queued, and the count covers the chunks
            // that returned normally.
            emit finished(m_moved, total(), false, e.message());
            return;
        }
    }
    emit progress(m_moved, total());
    // A stop asked for once the last test was taken counts as a full run: with 10 ids and m_next
    // at 10, stopped is false.
    if (m_stopRequested || m_next >= m_ids.size()) {
        emit finished(m_moved, total(), m_stopRequested && m_next < m_ids.size(), {});
        return;
    }
    m_clock.singleShot(0, this, [this] { step(); });
}

MoveStart PrepareMoveRun(AppContext& ctx, const DatabasePair& from, const DatabasePair& to,
                         const QDate& first, const QDate& last, QObject* owner, QProgressBar* bar,
                         MoveRun*& run) {
    // Cleared first, so the caller finds null after Failed or NoData.
    run = nullptr;
    std::unique_ptr<TestMover> mover;
    QVector<qint64> ids;
    try {
        mover = std::make_unique<TestMover>(from, to, ctx.settings.databasePassword);
        ids = mover->testsBetween(first, last);
    } catch (const db::DbError& e) {
        ctx.prompter.message(e.message(), PromptIcon::Error);
        return MoveStart::Failed;
    }
    if (ids.isEmpty()) {
        ctx.prompter.message(QStringLiteral("No Data Found"), PromptIcon::Information);
        return MoveStart::NoData;
    }
    run = new MoveRun(ctx.clock, std::move(mover), std::move(ids), owner);
    bar->setRange(0, run->total());
    bar->setValue(0);
    bar->show();
    QObject::connect(run, &MoveRun::progress, bar, &QProgressBar::setValue);
    // The register gets the moved tests' new place soon.
    QObject::connect(run, &MoveRun::finished, run, [&ctx] {
        if (ctx.testsChanged) ctx.testsChanged();
    });
    // The run is still idle here, so the caller can connect its own slots before it calls start().
    return MoveStart::Started;
}

void TellMoveEnd(Prompter& p, const QString& done, int moved, int total, bool stopped, const QString& error) {
    if (!error.isEmpty())
        p.message(error, PromptIcon::Error);
    else if (stopped)
        p.message(done + QStringLiteral(": %1 of %2 tests moved").arg(moved).arg(total),
                  PromptIcon::Information);
    else
        p.message(done, PromptIcon::Information);
}

} // namespace fx::service
