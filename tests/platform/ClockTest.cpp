/*
 * Moves a virtual clock by hand and checks which timers, single shots and waiting tasks run, and
 * in what order. Callbacks run inside advance(), so a test arms its timers first, advances, then
 * compares the log or the hit count.
 */
#include "platform/clock/Clock.h"
#include "platform/clock/Task.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using fx::VirtualClock;

fx::Task<> waitInside(fx::Clock& clock, QStringList* log) {
    *log << QStringLiteral("once@%1").arg(clock.tickMs());
    co_await fx::after(clock, 600); // a step that waits lets other timers run meanwhile
    *log << QStringLiteral("back@%1").arg(clock.tickMs());
}

TEST(VirtualClockTest, TimersFireInTimeOrderAndWaitsAreSteps) {
    // One second before midnight at a month's end: advancing 3000 ms lands on 00:00:02 of 1
    // February, so today() must roll over too.
    VirtualClock clock(QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)));
    QStringList log;
    auto every = clock.createTimer();
    every->setCallback([&] { log << QStringLiteral("tick@%1").arg(clock.tickMs()); });
    every->start(1000);
    auto once = clock.createTimer();
    once->setSingleShot(true);
    fx::TaskScope tasks;
    once->setCallback([&] { tasks.start(waitInside(clock, &log)); });
    once->start(1500);
    clock.advance(3000);
    EXPECT_EQ(log,
              (QStringList{u"tick@1000"_s, u"once@1500"_s, u"tick@2000"_s, u"back@2100"_s, u"tick@3000"_s}));
    EXPECT_FALSE(once->isActive());
    EXPECT_EQ(clock.today(), QDate(2024, 2, 1));
}

TEST(VirtualClockTest, SingleShotIsDroppedWithItsContextAndZeroIntervalStops) {
    VirtualClock clock;
    int hits = 0;
    auto* ctx = new QObject;
    clock.singleShot(100, ctx, [&] { ++hits; });
    delete ctx;
    clock.singleShot(100, nullptr, [&] { ++hits; });
    clock.advance(200);
    EXPECT_EQ(hits, 1);
    auto t = clock.createTimer();
    t->setCallback([&] { ++hits; });
    t->start(100);
    t->start(0);
    clock.advance(500);
    EXPECT_EQ(hits, 1);
    // A timer destroyed by its own callback is safe.
    auto self = clock.createTimer();
    self->setCallback([&] {
        self.reset();
        ++hits;
    });
    self->start(10);
    // Five intervals of 10 ms fit in here, but the timer goes in its first callback, so hits rises
    // from 1 to 2 only.
    clock.advance(50);
    EXPECT_EQ(hits, 2);
}
