// A frame from a capture session that answers at once (the test pattern), for tests.
#pragma once

#include "platform/camera/CaptureSource.h"

#include <optional>

namespace fx::test {

inline std::optional<QImage> grabNow(camera::CaptureSession& session) {
    std::optional<QImage> out;
    session.grabFrame([&out](std::optional<QImage> img) { out = std::move(img); });
    return out;
}

} // namespace fx::test
