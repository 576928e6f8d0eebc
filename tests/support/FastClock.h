// The real clock run `speed` times faster: Qt timers and continuations wait their time divided by `speed`,
// and now() and tickMs() move `speed` ms each real ms. For the tests that talk to meter-sim over a
// pseudo-terminal: they give the simulator its delays divided by the same speed, so every wait keeps its
// proportions and the test takes a fraction of the real time.
#pragma once

#include "platform/clock/Clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace fx::test {

class FastClock final : public Clock {
public:
    explicit FastClock(int speed) : m_speed(speed), m_start(QDateTime::currentDateTime()) {
        m_elapsed.start();
    }
    int speed() const { return m_speed; }
    // A real duration in ms, scaled to this clock (for meter-sim's options and the test's own waits).
    int scaled(int ms) const { return std::max(1, ms / m_speed); }
    QDateTime now() const override { return m_start.addMSecs(tickMs()); }
    qint64 tickMs() const override { return m_elapsed.elapsed() * m_speed; }
    std::unique_ptr<ClockTimer> createTimer() override { return std::make_unique<Timer>(m_speed); }
    void singleShot(int ms, QObject* context, std::function<void()> fn) override {
        if (context)
            QTimer::singleShot(ms / m_speed, context, std::move(fn));
        else
            QTimer::singleShot(ms / m_speed, std::move(fn));
    }

private:
    class Timer final : public ClockTimer {
    public:
        explicit Timer(int speed) : m_speed(speed) {
            QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { fire(); });
        }
        void start(int intervalMs) override {
            m_interval = intervalMs;
            if (intervalMs <= 0) {
                m_timer.stop();
                return;
            }
            m_timer.start(std::max(1, intervalMs / m_speed));
        }
        void stop() override { m_timer.stop(); }
        bool isActive() const override { return m_timer.isActive(); }

    private:
        int m_speed;
        QTimer m_timer;
    };

    int m_speed;
    QDateTime m_start;
    QElapsedTimer m_elapsed;
};

} // namespace fx::test
