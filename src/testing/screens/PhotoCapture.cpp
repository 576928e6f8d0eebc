#include "testing/screens/PhotoCapture.h"

#include "station/AppContext.h"
#include "testing/CaptureWindow.h"
#include "testing/PhotoFiles.h"
#include "testing/screens/VideoFormatDialog.h"

#include <QWidget>

namespace fx {

namespace {
constexpr int kPreviewRateMs = 66;
constexpr int kFrameTitleHeight = 20; // the preview sits below the photo frame's caption
} // namespace

PhotoCapture::PhotoCapture(AppContext& ctx, QWidget* screen, QWidget* frame)
    : QObject(screen), m_ctx(ctx), m_screen(screen), m_frame(frame), m_chooser(&VideoFormatDialog::choose) {}

PhotoCapture::~PhotoCapture() {
    Disconnect_camera();
}

camera::CaptureSystem& PhotoCapture::cameras() {
    if (!m_ctx.cameras)
        m_ctx.cameras = camera::createStationCaptureSystem(m_ctx.clock, m_ctx.settings.cameraTestPattern);
    return *m_ctx.cameras;
}

QSize PhotoCapture::windowSize() const {
    return CaptureWindowSize(m_ctx.profile.StateCode, m_photoTwips.width(), m_photoTwips.height());
}

PhotoCapture::Outcome PhotoCapture::ConnectCamera(int driverOffset) {
    Disconnect_camera();
    if (cameras().driverNames().isEmpty()) {
        m_ctx.prompter.message(QStringLiteral("No capture hardware detected"), PromptIcon::Error);
        m_ctx.cameraReady = false;
        return Outcome::NoDrivers;
    }

    const QSize size = windowSize();
    if (size.width() <= 0 || size.height() <= 0) {
        m_ctx.prompter.message(QStringLiteral("could not create capture window"), PromptIcon::Error);
        m_ctx.cameraReady = false;
        return Outcome::NoWindow;
    }
    m_window = new QWidget(m_screen);
    m_window->setObjectName(QStringLiteral("CaptureWindow"));
    m_window->setWindowTitle(QStringLiteral("VB CAP WINDOW"));
    m_window->setGeometry(QRect(kWindowOrigin, size));
    m_window->show();

    m_session = cameras().connectDriver(driverOffset + m_ctx.profile.CameraIndex, m_window);
    if (!m_session) {
        if (m_ctx.entryMode == EntryMode::CameraPreview)
            m_ctx.prompter.message(QStringLiteral("Ensure that the camera is connected"), PromptIcon::Error);
        m_ctx.videoFormatFlag = false;
        m_ctx.cameraReady = false;
        return Outcome::NotConnected;
    }
    m_session->setPreviewRate(kPreviewRateMs);
    m_session->setPreview(true);
    placePreview();
    if (m_ctx.videoFormatFlag) {
        // Offered once: a test that follows the preview must not stop at the dialog.
        m_ctx.videoFormatFlag = false;
        const QPointer<PhotoCapture> self(this);
        m_chooser(m_screen, m_session->formats(), m_session->currentFormat(),
                  [self](std::optional<int> chosen) {
                      if (!self || !self->m_session) return; // the screen or its camera went meanwhile
                      if (chosen) self->m_session->setFormat(*chosen);
                      // Without a window manager nobody hands the activation back to the frame after the
                      // dialog.
                      if (self->m_screen) self->m_screen->window()->activateWindow();
                      self->placePreview();
                  });
    }
    m_ctx.cameraReady = true;
    return Outcome::Connected;
}

void PhotoCapture::placePreview() {
    if (!m_window || !m_session || !m_session->imageSize().isValid()) return;
    QPoint at = kWindowOrigin;
    if (m_frame)
        at = QPoint(m_frame->x() + std::max(0, (m_frame->width() - m_window->width()) / 2),
                    m_frame->y() + kFrameTitleHeight);
    m_window->move(at);
    m_window->raise();
}

Task<bool> PhotoCapture::TempImageSave(QString jobNo) {
    std::optional<QImage> frame;
    if (camera::CaptureSession* session = m_session.get())
        frame = co_await completion<std::optional<QImage>>(
            [session](std::function<void(std::optional<QImage>)> done) {
                session->grabFrame(std::move(done));
            });
    if (frame && SaveFrameFiles(*frame, m_ctx.folder.photoDir(), jobNo.trimmed())) co_return true;
    m_ctx.prompter.message(QStringLiteral("Problem saving frame"), PromptIcon::Information);
    co_return false;
}

void PhotoCapture::Disconnect_camera() {
    m_session.reset();
    delete m_window.data();
}

} // namespace fx
