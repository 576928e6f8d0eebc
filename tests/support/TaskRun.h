// Runs a task to its end in a test: on virtual time, firing the clock's timers one at a time (so the time a
// procedure took can be read off the clock), or on real time with the event loop turning.
#pragma once

#include "platform/clock/Clock.h"
#include "platform/clock/Task.h"

#include <QTest>

#include <optional>

namespace fx::test {

namespace detail {
template <class T> Task<> keepResult(Task<T> task, std::optional<T>* out) {
    out->emplace(co_await task);
}
inline Task<> markDone(Task<> task, bool* done) {
    co_await task;
    *done = true;
}
} // namespace detail

// The task's result, or nothing when it had not ended after maxMs of virtual time.
template <class T> std::optional<T> finish(VirtualClock& clock, Task<T> task, qint64 maxMs = 120000) {
    std::optional<T> out;
    TaskScope scope;
    scope.start(detail::keepResult(std::move(task), &out));
    clock.runUntil([&] { return !scope.busy(); }, maxMs);
    return out;
}
inline bool finish(VirtualClock& clock, Task<> task, qint64 maxMs = 120000) {
    bool done = false;
    TaskScope scope;
    scope.start(detail::markDone(std::move(task), &done));
    clock.runUntil([&] { return !scope.busy(); }, maxMs);
    return done;
}
template <class T> std::optional<T> finishInRealTime(Task<T> task, int maxMs = 30000) {
    std::optional<T> out;
    TaskScope scope;
    scope.start(detail::keepResult(std::move(task), &out));
    if (!QTest::qWaitFor([&] { return !scope.busy(); }, maxMs)) return std::nullopt;
    return out;
}

} // namespace fx::test
