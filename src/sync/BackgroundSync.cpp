#include "sync/BackgroundSync.h"

#include "sync/RegisterServer.h"
#include "sync/RegisterSync.h"

#include <QPointer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace fx::sync {

namespace {

// How long the end of the program waits for a sync to notice it should stop.
constexpr auto kShutdownWait = std::chrono::seconds(3);

} // namespace

// One sync's result, handed from the worker to the program's thread.
struct CycleResult {
    bool reached = false; // the register answered and took what was sent
    int pending = -1;
    int sent = 0;
    QString reason;
    QStringList refused;
    bool compared = false; // differs holds a fresh comparison with the register
    QSet<QString> differs;
};

struct BackgroundSync::Shared {
    Shared(StationFolder f, StationSettings s) : folder(std::move(f)), settings(std::move(s)) {}
    StationFolder folder;
    StationSettings settings;
    std::mutex m;
    std::condition_variable cv;
    bool wake = false;
    bool compare = true; // the next sync compares the whole chain with the register's copy
    bool finished = false;
    std::atomic<bool> stop{false};
    QObject* context = nullptr; // cleared (under m) when the program's side is gone
    std::function<void(const CycleResult&)> deliver;
    std::function<void()> inStationTransaction;
    bool stationTableChecked = false;
};

namespace {

CycleResult runSync(BackgroundSync::Shared& sh, bool compare) {
    CycleResult r;
    std::unique_ptr<db::Connection> main;
    SyncOptions options;
    try {
        main = db::Connection::open(sh.folder.mainDb(), sh.settings.databasePassword);
        options.batch = sh.settings.syncBatch;
        options.stop = [&sh] { return sh.stop.load(); };
        {
            std::lock_guard<std::mutex> l(sh.m);
            options.inStationTransaction = sh.inStationTransaction;
        }
        AttachForSync(*main, sh.folder, sh.settings, options);
        if (!sh.stationTableChecked) {
            EnsureStationTable(*main, options.archiveSchema);
            sh.stationTableChecked = true;
        }
        // What is still to send is counted after the sync (or after a failure, below), not before it: a
        // test just stored should not wait for the count.
        auto server = OpenRegister(sh.settings);
        const SyncOutcome out = SyncPending(*main, *server, options);
        r.sent = out.sent;
        r.refused = out.refused;
        if (out.stopped) {
            // The program is ending: nobody reads the count.
            r.reason = QStringLiteral("the program ended the sync");
            return r;
        }
        r.pending = PendingTests(*main, options.archiveSchema);
        if (compare || !out.refused.isEmpty()) {
            const QStringList d = DiffersFromRegister(*main, *server, nullptr, options.archiveSchema);
            r.differs = QSet<QString>(d.begin(), d.end());
            r.compared = true;
        }
        r.reached = true;
        if (!out.refused.isEmpty())
            r.reason =
                QStringLiteral("the register refused %1 rewritten after it received them (their values "
                               "differ from its copy): %2")
                    .arg(out.refused.size() == 1 ? QStringLiteral("1 test")
                                                 : QStringLiteral("%1 tests").arg(out.refused.size()),
                         out.refused.join(QStringLiteral(", ")));
    } catch (const RegisterRefused& e) {
        // Trying again changes nothing until the register's administrator does: it stays red.
        r.reason = QStringLiteral("the register refuses this station's tests: ") + e.message();
        try {
            if (main) r.pending = PendingTests(*main, options.archiveSchema);
        } catch (const db::DbError&) {
        }
    } catch (const pg::PgError& e) {
        // What the register committed is recorded; the rest goes with the next sync.
        r.reason = QStringLiteral("the register did not take the tests: ") + e.message();
        try {
            if (main) r.pending = PendingTests(*main, options.archiveSchema);
        } catch (const db::DbError&) {
        }
    } catch (const db::DbError& e) {
        r.reason =
            QStringLiteral("the station's database could not be read for the register: ") + e.message();
    }
    return r;
}

void work(std::shared_ptr<BackgroundSync::Shared> sh) {
    for (;;) {
        bool compare = false;
        {
            std::unique_lock<std::mutex> l(sh->m);
            sh->cv.wait(l, [&] { return sh->stop.load() || sh->wake; });
            if (sh->stop) break;
            sh->wake = false;
            compare = sh->compare;
            sh->compare = false;
        }
        const CycleResult r = runSync(*sh, compare);
        std::lock_guard<std::mutex> l(sh->m);
        if (sh->stop) break;
        if (sh->context)
            QMetaObject::invokeMethod(
                sh->context, [deliver = sh->deliver, r] { deliver(r); }, Qt::QueuedConnection);
    }
    std::lock_guard<std::mutex> l(sh->m);
    sh->finished = true;
    sh->cv.notify_all();
}

} // namespace

BackgroundSync::BackgroundSync(StationFolder folder, StationSettings settings, Clock& clock)
    : m_shared(std::make_shared<Shared>(std::move(folder), settings)), m_clock(clock),
      m_interval(clock.createTimer()) {
    m_intervalMs = qMax(1, settings.syncIntervalMin) * 60 * 1000;
    m_shared->context = &m_context;
    m_shared->deliver = [this](const CycleResult& r) { take(r); };
    m_state.configured = true;
    m_interval->setCallback([this] {
        {
            std::lock_guard<std::mutex> l(m_shared->m);
            m_shared->compare = true; // once an interval, the whole chain against the register's copy
        }
        nudge();
    });
}

BackgroundSync::~BackgroundSync() {
    m_interval.reset();
    std::shared_ptr<Shared> sh = m_shared;
    std::unique_lock<std::mutex> l(sh->m);
    sh->context = nullptr;
    sh->stop = true;
    sh->cv.notify_all();
    if (!m_started) return;
    const bool ended = sh->cv.wait_for(l, kShutdownWait, [&] { return sh->finished; });
    l.unlock();
    if (ended)
        m_worker.join();
    else
        m_worker.detach(); // it keeps its own share of what it uses
}

void BackgroundSync::start(int firstDelayMs) {
    if (m_started) return;
    m_started = true;
    m_worker = std::thread(work, m_shared);
    m_interval->start(m_intervalMs);
    if (firstDelayMs <= 0)
        nudge();
    else
        m_clock.singleShot(firstDelayMs, &m_context, [this] { nudge(); });
}

void BackgroundSync::nudge() {
    std::lock_guard<std::mutex> l(m_shared->m);
    m_shared->wake = true;
    m_shared->cv.notify_all();
}

void BackgroundSync::setInStationTransaction(std::function<void()> f) {
    std::lock_guard<std::mutex> l(m_shared->m);
    m_shared->inStationTransaction = std::move(f);
}

void BackgroundSync::take(const CycleResult& r) {
    const QDateTime now = m_clock.now();
    m_state.lastTry = now;
    if (r.pending >= 0) m_state.pending = r.pending;
    if (r.reached) m_state.lastSent = now;
    m_state.failed = !r.reached || !r.refused.isEmpty();
    m_state.reason = r.reason;
    if (r.compared) m_state.differs = r.differs;
    ++m_finished;
    if (m_onChange) m_onChange();
}

} // namespace fx::sync
