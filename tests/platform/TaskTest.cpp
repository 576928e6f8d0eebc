// Tasks and their scope: what runs, and what never runs again, when the owner goes while a task waits or
// while its step is running, when a completion answers after its waiter is gone, and where an exception goes.
#include "platform/clock/Task.h"
#include "platform/clock/Clock.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

#include <memory>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace fx {
namespace {

// Counts its own destruction: a frame that holds one shows when the frame goes.
struct Alive {
    explicit Alive(int* gone) : m_gone(gone) {}
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;
    ~Alive() { ++*m_gone; }
    int* m_gone;
};

struct Trace {
    QStringList steps;
    int framesGone = 0;
};

Task<> waitTwice(Clock& clock, Trace* t) {
    Alive alive(&t->framesGone);
    t->steps << QStringLiteral("first");
    co_await after(clock, 100);
    t->steps << QStringLiteral("second");
    co_await after(clock, 100);
    t->steps << QStringLiteral("third");
}

TEST(TaskScopeTest, DestroyingTheOwnerDestroysTheWaitingFrameAndNoStepRunsAfter) {
    VirtualClock clock;
    Trace t;
    {
        TaskScope owner;
        owner.start(waitTwice(clock, &t));
        clock.advance(100);
        EXPECT_EQ(t.steps, (QStringList{u"first"_s, u"second"_s}));
        EXPECT_TRUE(owner.busy());
    }
    EXPECT_EQ(t.framesGone, 1); // the frame went with its owner, timer and all
    EXPECT_EQ(clock.activeTimerCount(), 0);
    clock.advance(1000);
    EXPECT_EQ(t.steps, (QStringList{u"first"_s, u"second"_s}));
}

Task<> cancelWhileRunning(Clock& clock, TaskScope* scope, Trace* t) {
    Alive alive(&t->framesGone);
    co_await after(clock, 100);
    // The owner closes inside this step (a box of the step's own, say): the step runs on to its next wait.
    scope->cancel();
    t->steps << QStringLiteral("rest of the step");
    EXPECT_EQ(t->framesGone, 0);
    co_await after(clock, 100);
    t->steps << QStringLiteral("never");
}

TEST(TaskScopeTest, ACancelInsideARunningStepEndsTheTaskWhenThatStepReturns) {
    VirtualClock clock;
    Trace t;
    TaskScope scope;
    scope.start(cancelWhileRunning(clock, &scope, &t));
    clock.advance(100);
    EXPECT_EQ(t.steps, QStringList{u"rest of the step"_s});
    EXPECT_EQ(t.framesGone, 1);
    EXPECT_FALSE(scope.busy());
    clock.advance(1000);
    EXPECT_EQ(t.steps, QStringList{u"rest of the step"_s});
}

Task<> waitForAnswer(std::function<void(int)>* answer, std::optional<int>* got, Trace* t) {
    Alive alive(&t->framesGone);
    *got = co_await completion<int>([answer](std::function<void(int)> done) { *answer = std::move(done); });
}

TEST(TaskScopeTest, ACompletionAnsweredAfterItsWaiterWentDoesNothing) {
    std::function<void(int)> answer;
    std::optional<int> got;
    Trace t;
    {
        TaskScope owner;
        owner.start(waitForAnswer(&answer, &got, &t));
        ASSERT_TRUE(answer);
        EXPECT_EQ(t.framesGone, 0);
    }
    EXPECT_EQ(t.framesGone, 1);
    answer(7); // the port answers late, after its screen closed
    EXPECT_FALSE(got.has_value());

    // The same answer while the waiter is there ends the wait; a second call is ignored.
    TaskScope owner;
    owner.start(waitForAnswer(&answer, &got, &t));
    answer(7);
    answer(8);
    EXPECT_EQ(got, 7);
    EXPECT_FALSE(owner.busy());
}

Task<int> failing(Clock& clock, bool atOnce) {
    if (!atOnce) co_await after(clock, 100);
    throw std::runtime_error("the meter stopped answering");
    co_return 0;
}

Task<> catching(Clock& clock, QString* caught) {
    try {
        co_await failing(clock, false);
    } catch (const std::runtime_error& e) {
        *caught = QString::fromLatin1(e.what());
    }
}

Task<> leaking(Clock& clock, bool atOnce, Trace* t) {
    Alive alive(&t->framesGone);
    (void)co_await failing(clock, atOnce);
}

TEST(TaskScopeTest, AnExceptionReachesTheAwaiterOrLeavesByWhateverResumedTheTask) {
    VirtualClock clock;
    // A task that awaits the failing one gets the exception at its co_await.
    QString caught;
    TaskScope scope;
    scope.start(catching(clock, &caught));
    clock.advance(100);
    EXPECT_EQ(caught, QStringLiteral("the meter stopped answering"));
    EXPECT_FALSE(scope.busy());

    // Out of the first step: out of start(), the task already gone.
    Trace t;
    EXPECT_THROW(scope.start(leaking(clock, true, &t)), std::runtime_error);
    EXPECT_EQ(t.framesGone, 1);
    EXPECT_FALSE(scope.busy());

    // Out of a later step: out of what woke it (here the clock's timer), the task already gone.
    scope.start(leaking(clock, false, &t));
    EXPECT_TRUE(scope.busy());
    EXPECT_THROW(clock.advance(100), std::runtime_error);
    EXPECT_EQ(t.framesGone, 2);
    EXPECT_FALSE(scope.busy());
}

QStringList g_taskLines;
void keepTaskLines(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (context.category && QLatin1String(context.category) == QLatin1String("fx.task")) g_taskLines << text;
}

Task<> cancelThenThrow(Clock& clock, TaskScope* scope) {
    co_await after(clock, 100);
    scope->cancel();
    throw std::runtime_error("the port went away");
}

TEST(TaskScopeTest, AnExceptionOfATaskWhoseOwnerWentIsLoggedAndDropped) {
    VirtualClock clock;
    TaskScope scope;
    g_taskLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepTaskLines);
    scope.start(cancelThenThrow(clock, &scope));
    EXPECT_NO_THROW(clock.advance(100));
    qInstallMessageHandler(previous);
    ASSERT_EQ(g_taskLines.size(), 1);
    EXPECT_TRUE(g_taskLines[0].contains(QStringLiteral("the port went away")));
    EXPECT_FALSE(scope.busy());
}

} // namespace
} // namespace fx
