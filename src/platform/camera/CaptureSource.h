// The capture source: the list of camera drivers, a connected driver's preview, image size, formats and frame
// grab.
#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace fx {
class Clock;
}

namespace fx::camera {

// Drivers are numbered 0..8, as the station has always counted them.
constexpr int kMaxDrivers = 9;

// One picture format a camera offers.
struct VideoFormat {
    QSize resolution;
    QString pixelFormat;
    float minFps = 0;
    float maxFps = 0;
    QString text() const; // "640 × 480  YUYV  30 fps"
    bool operator==(const VideoFormat&) const = default;
};

// A connected driver. Destroying the session disconnects the driver and removes its preview.
class CaptureSession {
public:
    virtual ~CaptureSession() = default;
    // The live picture, a child of the capture window that fills it.
    virtual QWidget* preview() const = 0;
    // The interval between preview frames; a camera without a rate of its own keeps its format's rate.
    virtual void setPreviewRate(int ms) = 0;
    virtual void setPreview(bool on) = 0;
    // Width and height of the camera's image; invalid when the camera cannot tell.
    virtual QSize imageSize() const = 0;
    // Asks for the current frame; done gets it, or nullopt when the camera gave none in time. done runs
    // once, at once or later from the event loop, and never after the session is destroyed.
    using FrameDone = std::function<void(std::optional<QImage>)>;
    virtual void grabFrame(FrameDone done) = 0;
    virtual QList<VideoFormat> formats() const = 0;
    virtual int currentFormat() const = 0; // index into formats(); -1 when unknown
    virtual bool setFormat(int index) = 0;
};

// A set of drivers.
class CaptureSystem {
public:
    virtual ~CaptureSystem() = default;
    // Names of the present drivers, in index order.
    virtual QStringList driverNames() = 0;
    // Connects driver `index` with its preview inside `window`; nullptr when it does not connect.
    virtual std::unique_ptr<CaptureSession> connectDriver(int index, QWidget* window) = 0;
};

// Several systems listed one after the other, at most kMaxDrivers drivers in all.
class CombinedCaptureSystem final : public CaptureSystem {
public:
    void add(std::unique_ptr<CaptureSystem> part) { m_parts.push_back(std::move(part)); }
    QStringList driverNames() override;
    std::unique_ptr<CaptureSession> connectDriver(int index, QWidget* window) override;

private:
    std::vector<std::unique_ptr<CaptureSystem>> m_parts;
};

// The station's cameras: every camera the system lists, then the test pattern when it is switched on.
std::unique_ptr<CaptureSystem> createStationCaptureSystem(Clock& clock, bool testPattern);

} // namespace fx::camera
