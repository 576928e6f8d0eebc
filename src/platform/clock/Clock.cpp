#include "platform/clock/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace fx {

// ---- real

namespace {

class RealTimer final : public ClockTimer {
public:
    RealTimer() {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { fire(); });
    }
    void start(int intervalMs) override {
        m_interval = intervalMs;
        if (intervalMs <= 0) {
            m_timer.stop();
            return;
        }
        m_timer.setSingleShot(false); // single-shot is handled by fire() so stop() is seen consistently
        m_timer.start(intervalMs);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

QElapsedTimer& monotonic() {
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}

} // namespace

QDateTime RealClock::now() const {
    return QDateTime::currentDateTime();
}

qint64 RealClock::tickMs() const {
    return monotonic().elapsed();
}

std::unique_ptr<ClockTimer> RealClock::createTimer() {
    return std::make_unique<RealTimer>();
}

void RealClock::singleShot(int ms, QObject* context, std::function<void()> fn) {
    if (context)
        QTimer::singleShot(ms, context, std::move(fn));
    else
        QTimer::singleShot(ms, std::move(fn));
}

// ---- virtual

class VirtualTimer final : public ClockTimer {
public:
    explicit VirtualTimer(VirtualClock* c) : m_clock(c) {}
    ~VirtualTimer() override {
        if (m_clock) m_clock->unregisterTimer(this);
    }
    void start(int intervalMs) override {
        m_interval = intervalMs;
        if (intervalMs <= 0) {
            stop();
            return;
        }
        m_due = m_clock->m_elapsed + intervalMs;
        m_seq = ++m_clock->m_seq;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void trigger() {
        if (!isSingleShot()) {
            m_due += m_interval;
            m_seq = ++m_clock->m_seq;
        }
        fire();
    }
    VirtualClock* m_clock;
    qint64 m_due = 0;
    quint64 m_seq = 0;
    bool m_active = false;
};

VirtualClock::VirtualClock(QDateTime start) : m_start(std::move(start)) {}

VirtualClock::~VirtualClock() {
    for (VirtualTimer* t : m_timers)
        t->m_clock = nullptr;
}

QDateTime VirtualClock::now() const {
    return m_start.addMSecs(m_elapsed);
}

void VirtualClock::setNow(const QDateTime& t) {
    m_start = t.addMSecs(-m_elapsed);
}

std::unique_ptr<ClockTimer> VirtualClock::createTimer() {
    auto t = std::make_unique<VirtualTimer>(this);
    registerTimer(t.get());
    return t;
}

void VirtualClock::registerTimer(VirtualTimer* t) {
    m_timers.push_back(t);
}

void VirtualClock::unregisterTimer(VirtualTimer* t) {
    m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), t), m_timers.end());
}

void VirtualClock::singleShot(int ms, QObject* context, std::function<void()> fn) {
    auto t = createTimer();
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    t->setSingleShot(true);
    t->setCallback([guard, hasContext, fn = std::move(fn)] {
        if (hasContext && !guard) return;
        fn();
    });
    t->start(std::max(ms, 1));
    m_oneShots.push_back(std::move(t));
}

void VirtualClock::advance(qint64 ms) {
    const qint64 target = m_elapsed + std::max<qint64>(ms, 0);
    ++m_depth;
    QCoreApplication::processEvents();
    for (;;) {
        VirtualTimer* next = nullptr;
        for (VirtualTimer* t : m_timers) {
            if (!t->m_active || t->m_due > target) continue;
            if (!next || t->m_due < next->m_due || (t->m_due == next->m_due && t->m_seq < next->m_seq))
                next = t;
        }
        if (!next) break;
        if (next->m_due > m_elapsed) m_elapsed = next->m_due;
        next->trigger();
        QCoreApplication::processEvents();
    }
    if (target > m_elapsed) m_elapsed = target;
    // Spent one-shots are dropped by the outermost call only, outside any callback of theirs.
    if (--m_depth == 0)
        m_oneShots.erase(std::remove_if(m_oneShots.begin(), m_oneShots.end(),
                                        [](const std::unique_ptr<ClockTimer>& t) { return !t->isActive(); }),
                         m_oneShots.end());
    QCoreApplication::processEvents();
}

bool VirtualClock::advanceUntil(const std::function<bool()>& pred, qint64 maxMs, int stepMs) {
    qint64 spent = 0;
    while (!pred()) {
        if (spent >= maxMs) return false;
        advance(stepMs);
        spent += stepMs;
    }
    return true;
}

bool VirtualClock::runUntil(const std::function<bool()>& pred, qint64 maxMs) {
    const qint64 limit = m_elapsed + std::max<qint64>(maxMs, 0);
    QCoreApplication::processEvents();
    while (!pred()) {
        qint64 due = limit;
        for (VirtualTimer* t : m_timers)
            if (t->m_active && t->m_due < due) due = t->m_due;
        if (m_elapsed >= limit) return false;
        advance(std::max<qint64>(due - m_elapsed, 0));
        if (due >= limit) return pred();
    }
    return true;
}

int VirtualClock::activeTimerCount() const {
    return static_cast<int>(
        std::count_if(m_timers.begin(), m_timers.end(), [](const VirtualTimer* t) { return t->m_active; }));
}

} // namespace fx
