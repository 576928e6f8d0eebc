#include "shell/SingleInstance.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace fx {
namespace {

TEST(SingleInstance, SecondStartOnTheSameStationFindsItTaken) {
    QTemporaryDir station, other;
    auto first = std::make_unique<SingleInstance>(station.path());
    ASSERT_TRUE(first->acquired());
    const SingleInstance second(station.path());
    EXPECT_FALSE(second.acquired());
    EXPECT_TRUE(second.anotherRunning());
    EXPECT_TRUE(SingleInstance(other.path()).acquired()); // another station runs on its own

    first.reset(); // the first program ended
    EXPECT_TRUE(SingleInstance(station.path()).acquired());

    // A folder that does not exist is not "already running": the start-up goes on to its error screen.
    const SingleInstance missing(station.filePath(QStringLiteral("no/such/folder")));
    EXPECT_FALSE(missing.acquired());
    EXPECT_FALSE(missing.anotherRunning());
}

} // namespace
} // namespace fx
