#include "testing/screens/FrmEntry.h"

#include "app/AppContext.h"
#include "testing/CaptureWindow.h"
#include "testing/PhotoFiles.h"
#include "shell/MDIForm1.h"
#include "testing/screens/PhotoCapture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

namespace fx {

namespace {
constexpr int kFramePad = 10;
constexpr int kFrameCaption = 20;
constexpr int kPreviewExtra = 50 / 15;  // the photo frame is 50 twips taller in preview mode
}  // namespace

FrmEntry::FrmEntry(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmEntry"), parent), m_ctx(ctx), m_frame1(new QGroupBox(QStringLiteral("Customer Entry"), this)),
      m_address(new QGroupBox(QStringLiteral("Customer Address  "), this)),
      m_frame2(new QGroupBox(QStringLiteral("Photo of the vehicle"), this)),
      m_save(new QPushButton(QStringLiteral("Save"), m_frame1)),
      m_previewExit(new QPushButton(QStringLiteral("Exit"), this)), m_date(new QLabel(this)),
      m_time(new QLabel(this)), m_camera(new PhotoCapture(ctx, this, m_frame2)),
      m_unloadTimer(ctx.clock.createTimer()), m_timer1(ctx.clock.createTimer()),
      m_timeTimer(ctx.clock.createTimer()) {
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_address->setObjectName(QStringLiteral("FrameAddress"));
    m_address->hide();
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    m_save->setObjectName(QStringLiteral("CmdSave"));
    m_previewExit->setObjectName(QStringLiteral("CmdPreviewExit"));
    m_previewExit->hide();
    m_save->setAutoDefault(true);
    m_previewExit->setAutoDefault(true);
    m_date->setObjectName(QStringLiteral("LbDate"));
    m_time->setObjectName(QStringLiteral("LbTime"));

    m_unloadTimer->setSingleShot(true);
    m_unloadTimer->setCallback([this] { unload(); });
    // Keeps the preview's only button in reach of the keyboard while the preview runs.
    m_timer1->setCallback([this] {
        m_previewExit->show();
        m_previewExit->raise();
        m_previewExit->setFocus();
    });
    m_timeTimer->setCallback([this] { showDateTime(); });
    connect(m_previewExit, &QPushButton::clicked, this, &FrmEntry::previewExitRequested);
    layoutFrames();
    applyButtonConventions();
}

FrmEntry::~FrmEntry() { releaseCamera(); }

void FrmEntry::setPhotoSizeTwips(int width, int height) {
    m_camera->setPhotoSizeTwips(width, height);
    layoutFrames();
}

void FrmEntry::layoutFrames() {
    const QSize cap = m_camera->windowSize().expandedTo(QSize(0, 0));
    // The photo frame is placed so that the capture window starts at its usual (450, 40).
    const QPoint origin = PhotoCapture::kWindowOrigin - QPoint(kFramePad, kFrameCaption);
    const int extra = m_preview ? kPreviewExtra : 0;
    m_frame2->setGeometry(origin.x(), origin.y(), cap.width() + 2 * kFramePad,
                          cap.height() + kFrameCaption + kFramePad + extra);
    m_frame1->setGeometry(10, 20, std::max(100, origin.x() - 20), 520);
    m_save->setGeometry(20, 470, 100, 30);
    m_previewExit->adjustSize();
    m_previewExit->move(m_frame2->x() + (m_frame2->width() - m_previewExit->width()) / 2,
                        m_frame2->geometry().bottom() + kFramePad);
    m_date->setGeometry(m_frame2->x(), 0, 120, 18);
    m_time->setGeometry(m_frame2->x() + 130, 0, 100, 18);
}

void FrmEntry::load() {
    m_preview = m_ctx.entryMode == 1;
    layoutFrames();
    QSettings userSettings;
    const auto outcome = m_camera->ConnectCamera(ReadDriverOffset(userSettings));
    if (outcome == PhotoCapture::Outcome::NoDrivers) {
        m_unloadTimer->start(kUnloadDelayMs);
        return;
    }
    if (outcome == PhotoCapture::Outcome::NotConnected) {
        m_save->hide();
        m_unloadTimer->start(kUnloadDelayMs);
    }
    showDateTime();
    m_timeTimer->start(1000);
    if (m_preview) {
        applyPreviewMode();
        m_timer1->start(kExitFocusMs);
    } else if (m_ctx.cameraReady) {
        // A new test starts with an empty photo folder: no picture of an earlier vehicle can be stored.
        ClearPhotoFolder(m_ctx.folder.photoDir());
    }
}

void FrmEntry::applyPreviewMode() {
    m_frame1->hide();
    m_address->hide();
    layoutFrames();
    m_camera->placePreview();
}

void FrmEntry::showDateTime() {
    const QDateTime now = m_ctx.clock.now();
    m_date->setText(now.toString(QStringLiteral("dd/MM/yyyy")));
    m_time->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

void FrmEntry::Disconnect_camera() {
    m_camera->Disconnect_camera();
    m_ctx.entryMode = 0;
    m_frame2->hide();
}

void FrmEntry::releaseCamera() {
    m_timer1->stop();
    m_unloadTimer->stop();
    m_timeTimer->stop();
    m_camera->Disconnect_camera();
    m_ctx.entryMode = 0;
}

void FrmEntry::unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    releaseCamera();
    emit unloaded();
    if (frame() && frame()->screens().contains(this)) {
        frame()->closeScreen(this);
        return;
    }
    hide();
    deleteLater();
}

void FrmEntry::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    m_camera->placePreview();
}

}  // namespace fx
