// The cameras the operating system lists, through Qt Multimedia.
#pragma once

#include "platform/camera/CaptureSource.h"

namespace fx::camera {

class QtCameraSystem final : public CaptureSystem {
public:
    // How long a camera may take to start, and to deliver a grabbed frame.
    static constexpr int kStartTimeoutMs = 5000;
    static constexpr int kGrabTimeoutMs = 3000;

    explicit QtCameraSystem(Clock& clock) : m_clock(clock) {}
    QStringList driverNames() override;
    std::unique_ptr<CaptureSession> connectDriver(int index, QWidget* window) override;

private:
    Clock& m_clock;
};

} // namespace fx::camera
