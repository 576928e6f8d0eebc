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

QString pixelFormatName(QVideoFrameFormat::PixelFormat f) {
    return QVideoFrameFormat::pixelFormatToString(f);
}

class QtCameraSession final : public CaptureSession {
public:
    QtCameraSession(Clock& clock, const QCameraDevice& device, QWidget* window)
        : m_device(device), m_camera(device), m_timeout(clock.createTimer()) {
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
        QObject::connect(&m_capture, &QImageCapture::imageCaptured, &m_capture,
                         [this](int id, const QImage& img) {
                             if (id == m_pendingId) finishGrab(img);
                         });
        QObject::connect(&m_capture, &QImageCapture::errorOccurred, &m_capture,
                         [this](int id, QImageCapture::Error, const QString&) {
                             if (m_done && (id == m_pendingId || id == -1)) finishGrab(std::nullopt);
                         });
        QObject::connect(&m_capture, &QImageCapture::readyForCaptureChanged, &m_capture, [this](bool ready) {
            if (ready && m_waitingReady) capture();
        });
        m_timeout->setSingleShot(true);
        m_timeout->setCallback([this] { finishGrab(std::nullopt); });
    }
    ~QtCameraSession() override {
        m_timeout->stop();
        m_camera.stop();
        m_session.setVideoOutput(nullptr);
        delete m_view.data();
    }

    // Starts the camera without waiting for its first frame: false when it fails at once. A camera that
    // fails later gives no frame, and the grab reports that.
    bool start() {
        m_camera.start();
        return !m_failed;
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
    // A capture asked of a camera that is not ready reports nothing at all: the grab waits for readiness
    // first, then for the picture, each within the grab time-out; everything is driven by the camera's
    // signals and one timer of the session.
    void grabFrame(FrameDone done) override {
        if (m_done) finishGrab(std::nullopt); // one grab at a time: the earlier one gives up
        m_done = std::move(done);
        m_pendingId = -2;
        m_timeout->start(QtCameraSystem::kGrabTimeoutMs);
        if (m_capture.isReadyForCapture())
            capture();
        else
            m_waitingReady = true;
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
    void capture() {
        m_waitingReady = false;
        m_pendingId = m_capture.capture();
        if (m_pendingId < 0) finishGrab(std::nullopt);
    }
    // The grab's answer goes out from the event loop, so the taker may destroy this session; a session
    // destroyed first takes the answer with it.
    void finishGrab(std::optional<QImage> img) {
        m_timeout->stop();
        m_waitingReady = false;
        m_pendingId = -2;
        FrameDone done = std::exchange(m_done, {});
        if (!done) return;
        QMetaObject::invokeMethod(
            &m_capture, [done = std::move(done), img = std::move(img)] { done(img); }, Qt::QueuedConnection);
    }

    QCameraDevice m_device;
    QCamera m_camera;
    QMediaCaptureSession m_session;
    QImageCapture m_capture;
    QPointer<QVideoWidget> m_view;
    bool m_failed = false;
    int m_pendingId = -2;
    bool m_waitingReady = false;
    FrameDone m_done;
    std::unique_ptr<ClockTimer> m_timeout;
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
