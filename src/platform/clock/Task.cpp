#include "platform/clock/Task.h"

#include <QLoggingCategory>

#include <algorithm>
#include <exception>

namespace fx {

namespace {
Q_LOGGING_CATEGORY(lcTask, "fx.task")

QString describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("an error of unknown kind");
    }
}
} // namespace

namespace task_detail {

void resume(const RootPtr& root, std::coroutine_handle<> h) {
    const RootPtr keep = root; // the caller's copy may live in the frame that is about to go
    ++keep->running;
    h.resume();
    if (--keep->running > 0) return;
    if (!keep->done && !keep->orphaned) return;
    // Nothing of the chain runs now: its frame can go.
    if (keep->handle) std::exchange(keep->handle, {}).destroy();
    if (keep->scope) keep->scope->forget(keep.get());
    if (!keep->error) return;
    const std::exception_ptr error = std::exchange(keep->error, {});
    if (!keep->orphaned) std::rethrow_exception(error);
    qCWarning(lcTask).noquote() << "a task whose owner was gone ended on an error (dropped):"
                                << describe(error);
}

} // namespace task_detail

void TaskScope::cancel() {
    std::vector<task_detail::RootPtr> roots;
    roots.swap(m_roots);
    for (const task_detail::RootPtr& r : roots) {
        r->scope = nullptr;
        if (r->running > 0) {
            r->orphaned = true; // its step is on the stack: it goes when that step returns
            continue;
        }
        if (r->handle) std::exchange(r->handle, {}).destroy();
    }
}

void TaskScope::forget(const task_detail::Root* root) {
    m_roots.erase(std::remove_if(m_roots.begin(), m_roots.end(),
                                 [root](const task_detail::RootPtr& r) { return r.get() == root; }),
                  m_roots.end());
}

} // namespace fx
