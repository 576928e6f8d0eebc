#include "platform/clock/Clock.h"

#include <gtest/gtest.h>

using fx::VirtualClock;

TEST(VirtualClockTest, TimersFireInTimeOrderAndWaitsNest) {
    VirtualClock clock(QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)));
    QStringList log;
    auto every = clock.createTimer();
    every->setCallback([&] { log << QStringLiteral("tick@%1").arg(clock.tickMs()); });
    every->start(1000);
    auto once = clock.createTimer();
    once->setSingleShot(true);
    once->setCallback([&] {
        log << QStringLiteral("once@%1").arg(clock.tickMs());
        clock.waitMs(600);  // a wait inside a timer keeps other timers running
        log << QStringLiteral("back@%1").arg(clock.tickMs());
    });
    once->start(1500);
    clock.advance(3000);
    EXPECT_EQ(log, (QStringList{"tick@1000", "once@1500", "tick@2000", "back@2100", "tick@3000"}));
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
    self->setCallback([&] { self.reset(); ++hits; });
    self->start(10);
    clock.advance(50);
    EXPECT_EQ(hits, 2);
}
