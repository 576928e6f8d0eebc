#include "platform/camera/QtCameraSystem.h"

#include "platform/clock/Clock.h"

#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QLayout>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVBoxLayout>
#include <QVideoSink>
#include <QVideoWidget>

namespace fx::camera {

namespace {

constexpr int kPollMs = 20;

QString pixelFormatName(QVideoFrameFormat::PixelFormat f) {
    return QVideoFrameFormat::pixelFormatToString(f);
}

// Waits on the clock, with events flowing, until done() holds or timeoutMs passed.
bool waitFor(Clock& clock, int timeoutMs, const std::function<bool()>& done) {
    const qint64 until = clock.tickMs() + timeoutMs;
    while (!done()) {
        if (clock.tickMs() >= until) return false;
        clock.waitMs(kPollMs);
    }
    return true;
}

class QtCameraSession final : public CaptureSession {
public:
    QtCameraSession(Clock& clock, const QCameraDevice& device, QWidget* window)
        : m_clock(clock), m_device(device), m_camera(device) {
        m_view = new QVideoWidget(window);
        m_view->setObjectName(QStringLiteral("CameraPreview"));
        m_view->setAspectRatioMode(Qt::IgnoreAspectRatio);
        QLayout* layout = window->layout();
        if (!layout) {
            layout = new QVBoxLayout(window);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(m_view);
        m_session.setCamera(&m_camera);
        m_session.setImageCapture(&m_capture);
        m_session.setVideoOutput(m_view.data());
        QObject::connect(&m_camera, &QCamera::errorOccurred, [this](QCamera::Error e, const QString&) {
            if (e != QCamera::NoError) m_failed = true;
        });
        QObject::connect(&m_capture, &QImageCapture::imageCaptured, [this](int id, const QImage& img) {
            if (id == m_pendingId) m_grabbed = img;
        });
        QObject::connect(&m_capture, &QImageCapture::errorOccurred,
                         [this](int id, QImageCapture::Error, const QString&) {
                             if (id == m_pendingId || id == -1) m_grabFailed = true;
                         });
    }
    ~QtCameraSession() override {
        m_camera.stop();
        m_session.setVideoOutput(nullptr);
        delete m_view.data();
    }

    bool start() {
        m_camera.start();
        return waitFor(m_clock, QtCameraSystem::kStartTimeoutMs,
                       [this] { return m_camera.isActive() || m_failed; }) &&
               m_camera.isActive();
    }

    QWidget* preview() const override { return m_view; }
    // Qt cameras deliver at their format's frame rate.
    void setPreviewRate(int) override {}
    void setPreview(bool on) override {
        if (m_view) m_view->setVisible(on);
    }
    QSize imageSize() const override {
        if (!m_camera.isActive()) return {};
        const QSize fromFormat = m_camera.cameraFormat().resolution();
        if (fromFormat.isValid() && !fromFormat.isEmpty()) return fromFormat;
        if (m_view && m_view->videoSink()) return m_view->videoSink()->videoSize();
        return {};
    }
    std::optional<QImage> grabFrame() override {
        // A capture asked of a camera that is not ready reports nothing at all: wait for readiness first.
        if (!waitFor(m_clock, QtCameraSystem::kGrabTimeoutMs,
                     [this] { return m_capture.isReadyForCapture(); }))
            return std::nullopt;
        m_grabbed = QImage();
        m_grabFailed = false;
        m_pendingId = m_capture.capture();
        if (m_pendingId < 0) return std::nullopt;
        const bool done = waitFor(m_clock, QtCameraSystem::kGrabTimeoutMs,
                                  [this] { return !m_grabbed.isNull() || m_grabFailed; });
        m_pendingId = -2;
        if (!done || m_grabbed.isNull()) return std::nullopt;
        return m_grabbed;
    }
    QList<VideoFormat> formats() const override {
        QList<VideoFormat> out;
        for (const QCameraFormat& f : m_device.videoFormats())
            out.push_back(
                {f.resolution(), pixelFormatName(f.pixelFormat()), f.minFrameRate(), f.maxFrameRate()});
        return out;
    }
    int currentFormat() const override {
        const QCameraFormat cur = m_camera.cameraFormat();
        const auto all = m_device.videoFormats();
        for (int i = 0; i < all.size(); ++i)
            if (all[i] == cur) return i;
        return -1;
    }
    bool setFormat(int index) override {
        const auto all = m_device.videoFormats();
        if (index < 0 || index >= all.size()) return false;
        m_camera.setCameraFormat(all[index]);
        return true;
    }

private:
    Clock& m_clock;
    QCameraDevice m_device;
    QCamera m_camera;
    QMediaCaptureSession m_session;
    QImageCapture m_capture;
    QPointer<QVideoWidget> m_view;
    bool m_failed = false;
    int m_pendingId = -2;
    QImage m_grabbed;
    bool m_grabFailed = false;
};

} // namespace

QStringList QtCameraSystem::driverNames() {
    QStringList names;
    for (const QCameraDevice& d : QMediaDevices::videoInputs())
        names << d.description();
    return names;
}

std::unique_ptr<CaptureSession> QtCameraSystem::connectDriver(int index, QWidget* window) {
    const auto devices = QMediaDevices::videoInputs();
    if (index < 0 || index >= devices.size() || !window) return nullptr;
    auto s = std::make_unique<QtCameraSession>(m_clock, devices[index], window);
    if (!s->start()) return nullptr;
    return s;
}

} // namespace fx::camera
