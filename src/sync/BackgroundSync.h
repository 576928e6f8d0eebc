// The running program's sync with the chain's register: a worker thread with its own connections to the
// station's databases and to the register sends every stored test, every sync/interval_min minutes and soon
// after each test stored or changed. Nothing of it waits on the program's thread: a register that is away
// only turns the main screen's line red, and a store beside a sync succeeds (the sync's transactions on the
// station are short reads and one short write of what the register confirmed).
#pragma once

#include "platform/clock/Clock.h"
#include "station/RegisterState.h"
#include "store/StationFolder.h"

#include <QObject>

#include <functional>
#include <memory>
#include <thread>

namespace fx::sync {

class BackgroundSync {
public:
    // Waits for start(). `settings` must set sync/url.
    BackgroundSync(StationFolder folder, StationSettings settings, Clock& clock);
    // Ends a sync under way (what the register did not commit goes next time) and waits for the worker a
    // moment only: a worker still held by the network is left to end with the process, holding no lock.
    ~BackgroundSync();
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;

    // The first sync after `firstDelayMs`, then one every interval.
    void start(int firstDelayMs);
    // A test was stored or changed: a sync starts now unless one is under way (then one follows it).
    void nudge();

    const RegisterState& state() const { return m_state; }
    // Called on the program's thread whenever state() changed.
    void setOnChange(std::function<void()> f) { m_onChange = std::move(f); }
    // Syncs finished since start (each one's result is in state() by then).
    int finishedSyncs() const { return m_finished; }
    // For tests: called on the worker inside each of the sync's transactions on the station.
    void setInStationTransaction(std::function<void()> f);

    struct Shared;

private:
    void take(const struct CycleResult& r);

    std::shared_ptr<Shared> m_shared;
    Clock& m_clock;
    QObject m_context; // the worker's results arrive through it on this thread
    std::unique_ptr<ClockTimer> m_interval;
    RegisterState m_state;
    std::function<void()> m_onChange;
    int m_finished = 0;
    int m_intervalMs = 0;
    bool m_started = false;
    std::thread m_worker;
};

} // namespace fx::sync
