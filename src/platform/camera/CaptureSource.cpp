#include "platform/camera/CaptureSource.h"

#include "platform/camera/QtCameraSystem.h"
#include "platform/camera/TestPatternCamera.h"

namespace fx::camera {

QString VideoFormat::text() const {
    QString t = QStringLiteral("%1 × %2").arg(resolution.width()).arg(resolution.height());
    if (!pixelFormat.isEmpty()) t += QStringLiteral("  ") + pixelFormat;
    if (maxFps > 0) {
        if (minFps > 0 && minFps < maxFps)
            t += QStringLiteral("  %1–%2 fps").arg(double(minFps), 0, 'g', 3).arg(double(maxFps), 0, 'g', 3);
        else
            t += QStringLiteral("  %1 fps").arg(double(maxFps), 0, 'g', 3);
    }
    return t;
}

QStringList CombinedCaptureSystem::driverNames() {
    QStringList names;
    for (auto& p : m_parts)
        names += p->driverNames();
    return names.mid(0, kMaxDrivers);
}

std::unique_ptr<CaptureSession> CombinedCaptureSystem::connectDriver(int index, QWidget* window) {
    if (index < 0 || index >= kMaxDrivers) return nullptr;
    for (auto& p : m_parts) {
        const int n = static_cast<int>(p->driverNames().size());
        if (index < n) return p->connectDriver(index, window);
        index -= n;
    }
    return nullptr;
}

std::unique_ptr<CaptureSystem> createStationCaptureSystem(Clock& clock, bool testPattern) {
    auto all = std::make_unique<CombinedCaptureSystem>();
    all->add(std::make_unique<QtCameraSystem>(clock));
    if (testPattern) all->add(std::make_unique<TestPatternSystem>(clock));
    return all;
}

} // namespace fx::camera
