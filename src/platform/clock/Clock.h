// All time of the program: today and now, timers, and continuations ("this step, N ms from now").
#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace fx {

// A timer owned by the code that created it; destroying it stops it.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    void setCallback(std::function<void()> cb) { m_callback = std::move(cb); }
    void setSingleShot(bool s) { m_singleShot = s; }
    bool isSingleShot() const { return m_singleShot; }
    int interval() const { return m_interval; }
    // Starts (or restarts) the timer with the given interval; an interval of 0 or less stops it,
    // as the old window timers did.
    virtual void start(int intervalMs) = 0;
    void start() { start(m_interval); }
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

protected:
    void fire() {
        if (m_singleShot) stop();
        // A copy, so the callback may delete this timer (a screen closing itself from its own tick).
        if (auto cb = m_callback) cb();
    }
    std::function<void()> m_callback;
    bool m_singleShot = false;
    int m_interval = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    QTime time() const { return now().time(); }
    // Milliseconds on a monotonic tick counter.
    virtual qint64 tickMs() const = 0;
    virtual std::unique_ptr<ClockTimer> createTimer() = 0;
    // Runs fn once after ms; nothing happens when context is gone by then.
    virtual void singleShot(int ms, QObject* context, std::function<void()> fn) = 0;
};

// Wall-clock time and Qt timers.
class RealClock final : public Clock {
public:
    QDateTime now() const override;
    qint64 tickMs() const override;
    std::unique_ptr<ClockTimer> createTimer() override;
    void singleShot(int ms, QObject* context, std::function<void()> fn) override;
};

// Virtual time for tests: nothing moves until advance() or runUntil() is called, and then the timers due
// fire in time order. A 24-second handshake runs in milliseconds; "today" can be any date.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2024, 1, 15), QTime(10, 0, 0)));
    ~VirtualClock() override;
    QDateTime now() const override;
    qint64 tickMs() const override { return m_elapsed; }
    std::unique_ptr<ClockTimer> createTimer() override;
    void singleShot(int ms, QObject* context, std::function<void()> fn) override;

    void setNow(const QDateTime& t);
    // Moves time on by ms, firing due timers and processing posted events along the way.
    void advance(qint64 ms);
    // Advances in steps of stepMs until pred() holds or maxMs passed; returns pred().
    bool advanceUntil(const std::function<bool()>& pred, qint64 maxMs, int stepMs = 10);
    // Fires the due timers one at a time, moving time to each, until pred() holds or maxMs passed; time
    // stops at the timer after which pred() first held. Returns pred().
    bool runUntil(const std::function<bool()>& pred, qint64 maxMs);
    int activeTimerCount() const;

    struct Entry;

private:
    friend class VirtualTimer;
    void registerTimer(class VirtualTimer* t);
    void unregisterTimer(class VirtualTimer* t);
    QDateTime m_start;
    qint64 m_elapsed = 0;
    std::vector<class VirtualTimer*> m_timers;
    std::vector<std::unique_ptr<ClockTimer>> m_oneShots;
    quint64 m_seq = 0;
    int m_depth = 0;
};

} // namespace fx
