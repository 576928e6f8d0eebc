// Steps that wait, written as coroutines and owned by the object that waits: a TaskScope member of a screen
// or link holds every task it started, and destroying the scope (with its owner) destroys every suspended
// frame together with the timer or callback it waits on, so no step of a task runs after its owner is gone.
//
//     Task<bool> IdentifyMeter(Port& port, Clock& clock) {
//         ...
//         co_await after(clock, 300);
//         ...
//     }
//     m_tasks.start(runSave());
//
// An exception that leaves a task: a task that awaits another gets it from its co_await, as from a call, and
// may catch it there. One that leaves the started task ends that task (its frame and whatever it waits on are
// destroyed first) and goes on to whoever resumed it: out of TaskScope::start when it left the first step,
// otherwise out of the event that woke the step (the timer, the completion's call), where the application's
// guard (shell/StationApplication) shows it and writes it to the journal, and the program goes on. A task
// whose scope was cancelled while its step ran has nobody left to tell: its exception is written to the
// journal (category fx.task) and dropped. So a task catches what it expects (a database that refuses, a port
// that is gone) where it can tell the operator what failed; what it does not expect ends that task only.
//
// Rules for writing them (GCC 12): coroutine parameters by value, or references to objects that outlive the
// scope (the screen's port, the clock); never a lambda with captures as a coroutine; await a Task that is a
// named local or a plain call expression.
#pragma once

#include "platform/clock/Clock.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace fx {

class TaskScope;
template <class T = void> class Task;

namespace task_detail {

// One started task and everything it awaits, down to the frame that waits right now.
struct Root {
    std::coroutine_handle<> handle;
    TaskScope* scope = nullptr; // null once the scope is gone
    int running = 0;            // resumptions on the stack right now
    bool done = false;
    bool orphaned = false; // its scope went while it ran: destroyed when it stops running
    std::exception_ptr error;
};
using RootPtr = std::shared_ptr<Root>;

// Resumes a frame of the root's chain; when the chain stops running, a finished or orphaned root is
// destroyed here, outside every frame of it.
void resume(const RootPtr& root, std::coroutine_handle<> h);

struct PromiseBase {
    std::coroutine_handle<> continuation; // the awaiting parent; none for a started task
    RootPtr root;
    std::exception_ptr error;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            PromiseBase& p = h.promise();
            if (p.continuation) return p.continuation;
            if (p.root) {
                p.root->done = true;
                p.root->error = p.error;
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
    void rethrow() const {
        if (error) std::rethrow_exception(error);
    }
};

template <class T> struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <class U> void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
    T take() {
        rethrow();
        return std::move(*value);
    }
};

template <> struct Promise<void> : PromiseBase {
    Task<void> get_return_object();
    void return_void() {}
    void take() { rethrow(); }
};

} // namespace task_detail

// A lazily started step: it runs when awaited by another task or started by a TaskScope. Destroying a Task
// destroys its frame and, through it, whatever that frame awaits.
template <class T> class [[nodiscard]] Task {
public:
    using promise_type = task_detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    explicit Task(Handle h) : m_h(h) {}
    Task(Task&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (m_h) m_h.destroy();
            m_h = std::exchange(o.m_h, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (m_h) m_h.destroy();
    }

    bool await_ready() const noexcept { return false; }
    template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        m_h.promise().continuation = parent;
        m_h.promise().root = parent.promise().root;
        return m_h;
    }
    T await_resume() { return m_h.promise().take(); }

private:
    friend class TaskScope;
    Handle release() { return std::exchange(m_h, {}); }
    Handle m_h;
};

template <class T> Task<T> task_detail::Promise<T>::get_return_object() {
    return Task<T>(Task<T>::Handle::from_promise(*this));
}
inline Task<void> task_detail::Promise<void>::get_return_object() {
    return Task<void>(Task<void>::Handle::from_promise(*this));
}

// Owns the tasks it starts. Destroying it (or cancel()) destroys every task that waits: none runs another
// step. A task whose step is running at that moment (its owner closed inside a message box of that step) is
// destroyed as soon as that step returns to its caller; the step itself checks its owner after every
// modal prompt, as any code does.
class TaskScope {
public:
    TaskScope() = default;
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;
    ~TaskScope() { cancel(); }

    // Runs the task's first step now, up to its first wait.
    template <class T> void start(Task<T> t) {
        auto h = t.release();
        auto root = std::make_shared<task_detail::Root>();
        root->handle = h;
        root->scope = this;
        h.promise().root = root;
        m_roots.push_back(root);
        task_detail::resume(root, h);
    }
    // Calls off every task of the scope.
    void cancel();
    // A task of the scope has not finished yet.
    bool busy() const { return !m_roots.empty(); }

private:
    friend void task_detail::resume(const task_detail::RootPtr&, std::coroutine_handle<>);
    void forget(const task_detail::Root* root);
    std::vector<task_detail::RootPtr> m_roots;
};

// co_await after(clock, ms): the task goes on ms later. The timer lives in the waiting frame, so a
// destroyed frame never wakes.
class after {
public:
    after(Clock& clock, int ms) : m_clock(clock), m_ms(ms) {}
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        m_timer = m_clock.createTimer();
        m_timer->setSingleShot(true);
        m_timer->setCallback([root = h.promise().root, h] { task_detail::resume(root, h); });
        m_timer->start(m_ms > 0 ? m_ms : 1);
    }
    void await_resume() noexcept {}

private:
    Clock& m_clock;
    int m_ms;
    std::unique_ptr<ClockTimer> m_timer;
};

// co_await completion<T>(starter): starter gets a function to call once with the result (it may call it at
// once, or later from an event). A call after the waiting frame was destroyed does nothing.
template <class T> class completion {
    struct State {
        std::optional<T> value;
        bool suspended = false;
        task_detail::RootPtr root;
        std::coroutine_handle<> handle;
    };

public:
    using Done = std::function<void(T)>;
    explicit completion(std::function<void(Done)> starter) : m_starter(std::move(starter)) {}
    bool await_ready() const noexcept { return false; }
    template <class P> bool await_suspend(std::coroutine_handle<P> h) {
        m_state = std::make_shared<State>();
        m_starter([weak = std::weak_ptr<State>(m_state)](T v) {
            const std::shared_ptr<State> s = weak.lock();
            if (!s || s->value) return;
            s->value.emplace(std::move(v));
            if (s->suspended) task_detail::resume(s->root, s->handle);
        });
        if (m_state->value) return false; // answered at once
        m_state->suspended = true;
        m_state->root = h.promise().root;
        m_state->handle = h;
        return true;
    }
    T await_resume() { return std::move(*m_state->value); }

private:
    std::function<void(Done)> m_starter;
    std::shared_ptr<State> m_state;
};

} // namespace fx
