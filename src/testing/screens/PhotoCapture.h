// The number-plate camera of the entry screen: connecting the driver into a capture window, the format
// dialog, placing the preview, grabbing the frame into the photo files, disconnecting.
#pragma once

#include "platform/camera/CaptureSource.h"
#include "platform/clock/Task.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>
#include <optional>

class QWidget;

namespace fx {

struct AppContext;

class PhotoCapture final : public QObject {
    Q_OBJECT
public:
    enum class Outcome { NoDrivers, NoWindow, NotConnected, Connected };
    // Offers the video formats; done gets the chosen index, or nullopt to keep the current one. It does not
    // wait: done runs when the operator has chosen.
    using FormatChooser = std::function<void(QWidget* parent, const QList<camera::VideoFormat>& formats,
                                             int current, std::function<void(std::optional<int>)> done)>;

    static constexpr QPoint kWindowOrigin{450, 40};

    // `screen` holds the capture window; the preview is placed inside `frame` when one is given.
    PhotoCapture(AppContext& ctx, QWidget* screen, QWidget* frame = nullptr);
    ~PhotoCapture() override;

    // The pass certificate's photo size in twips, which sizes the preview on stations other than "KL".
    void setPhotoSizeTwips(int width, int height) { m_photoTwips = QSize(width, height); }
    void setFormatChooser(FormatChooser chooser) { m_chooser = std::move(chooser); }

    // Connects driver (driverOffset + CameraIndex) into a new capture window and sets CameraReady. Shows
    // "No capture hardware detected", "could not create capture window" and, in preview mode, "Ensure that
    // the camera is connected"; the screen does the rest (its self-unload, hiding "Save").
    Outcome ConnectCamera(int driverOffset);
    // Grabs the current frame into photo/<job>.bmp and photo/<job>.jpg: true on success; otherwise shows
    // "Problem saving frame" and gives false. The task belongs to the screen that holds this capture.
    Task<bool> TempImageSave(QString jobNo);
    // Disconnects the driver and destroys the capture window.
    void Disconnect_camera();
    // Places the capture window again (its size unchanged), when the camera's status can be read.
    void placePreview();

    QSize windowSize() const; // the size the capture window is created with
    QWidget* captureWindow() const { return m_window; }
    camera::CaptureSession* session() const { return m_session.get(); }

private:
    camera::CaptureSystem& cameras();
    AppContext& m_ctx;
    QWidget* m_screen;
    QPointer<QWidget> m_frame;
    QPointer<QWidget> m_window;
    std::unique_ptr<camera::CaptureSession> m_session;
    QSize m_photoTwips;
    FormatChooser m_chooser;
};

} // namespace fx
