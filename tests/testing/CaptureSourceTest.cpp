// The capture source: several driver sets behind one index, and the test pattern behaving like a camera.
#include "platform/camera/CaptureSource.h"
#include "CameraGrab.h"
#include "platform/camera/TestPatternCamera.h"
#include "platform/clock/Clock.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace fx::camera {
namespace {

// Checks the camera sources with a clock the test moves by hand. Several test pattern systems
// joined behind one index must list their drivers in the order they were added, up to a limit, and
// connect no index outside that list. A single session is then followed through preview, two
// grabs, a change of format and its end, with a plain QWidget as the capture window.
QStringList names(const QString& prefix, int n) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << prefix + QString::number(i);
    return out;
}

TEST(CaptureSource, CombinedDriversKeepTheirOrderAndStopAtNine) {
    VirtualClock clock;
    CombinedCaptureSystem all;
    all.add(std::make_unique<TestPatternSystem>(clock, names(QStringLiteral("a"), 2)));
    all.add(std::make_unique<TestPatternSystem>(clock, QStringList{}));
    // Ten drivers are offered: a0 and a1 take 0 and 1, the empty set takes no index, b0 follows at
    // 2 and b6 lands on 8, so b7 is cut off.
    all.add(std::make_unique<TestPatternSystem>(clock, names(QStringLiteral("b"), 8)));
    const QStringList listed = all.driverNames();
    ASSERT_EQ(listed.size(), kMaxDrivers);
    EXPECT_EQ(listed.first(), QStringLiteral("a0"));
    EXPECT_EQ(listed.at(2), QStringLiteral("b0"));
    EXPECT_EQ(listed.last(), QStringLiteral("b6"));

    QWidget window;
    for (int index : {0, 2, 8})
        EXPECT_NE(all.connectDriver(index, &window), nullptr) << index;
    // Index 9 would be b7 by plain counting, so the limit has to hold for connecting as well as
    // for listing.
    for (int index : {-1, 9})
        EXPECT_EQ(all.connectDriver(index, &window), nullptr) << index;
}

TEST(CaptureSource, TestPatternMovesAndFollowsTheChosenFormat) {
    VirtualClock clock;
    TestPatternSystem system(clock);
    QWidget window;
    window.resize(265, 190);
    auto session = system.connectDriver(0, &window);
    ASSERT_NE(session, nullptr);
    ASSERT_NE(session->preview(), nullptr);
    EXPECT_EQ(session->preview()->parentWidget(), &window);
    session->setPreviewRate(66);
    session->setPreview(true);

    const auto first = test::grabNow(*session);
    clock.advance(1000);
    const auto later = test::grabNow(*session);
    ASSERT_TRUE(first && later);
    EXPECT_EQ(first->size(), session->imageSize());
    EXPECT_NE(*first, *later);

    const QList<VideoFormat> formats = session->formats();
    ASSERT_GE(formats.size(), 2);
    ASSERT_TRUE(session->setFormat(1));
    EXPECT_EQ(session->currentFormat(), 1);
    EXPECT_EQ(test::grabNow(*session)->size(), formats[1].resolution);
    // The size is one past the last valid index.
    EXPECT_FALSE(session->setFormat(formats.size()));

    // Disconnecting takes the preview out of the capture window.
    session.reset();
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
}

} // namespace
} // namespace fx::camera
