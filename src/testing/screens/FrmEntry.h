// The entry screen: the vehicle and its owner, and the number-plate camera preview (also its preview mode).
#pragma once

#include "shell/Screen.h"

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;

namespace fx {

struct AppContext;
class ClockTimer;
class PhotoCapture;

class FrmEntry : public Screen {
    Q_OBJECT
public:
    static constexpr int kUnloadDelayMs = 100;
    static constexpr int kExitFocusMs = 50;

    explicit FrmEntry(AppContext& ctx, QWidget* parent = nullptr);
    ~FrmEntry() override;

    // The pass certificate's photo size in twips (PHOTOWIDTH, PHOTOHEIGHT), which sizes the preview on
    // stations other than "KL". Set it before load().
    void setPhotoSizeTwips(int width, int height);

    // Loads the screen for the current EntryMode: connects the camera and, for a test with the camera up,
    // empties the photo folder. With no camera the screen unloads itself a moment later.
    void load();
    // Stops the camera for the rest of the test: driver disconnected, preview gone, photo frame hidden.
    void Disconnect_camera();
    // Leaves the screen (any way): camera disconnected, EntryMode 0, unloaded() emitted, deleted later.
    void unload();
    bool isUnloaded() const { return m_unloaded; }

    PhotoCapture& camera() { return *m_camera; }

signals:
    void unloaded();
    // "Exit" under the preview was pressed (preview mode); the opener closes the screens.
    void previewExitRequested();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void layoutFrames();
    void applyPreviewMode();
    void showDateTime();
    void releaseCamera();

    AppContext& m_ctx;
    QGroupBox* m_frame1;   // "Customer Entry": the entry fields and "Save"
    QGroupBox* m_address;  // "Customer Address  ", Bihar stations
    QGroupBox* m_frame2;   // "Photo of the vehicle"
    QPushButton* m_save;
    QPushButton* m_previewExit;
    QLabel* m_date;
    QLabel* m_time;
    PhotoCapture* m_camera;
    std::unique_ptr<ClockTimer> m_unloadTimer;
    std::unique_ptr<ClockTimer> m_timer1;
    std::unique_ptr<ClockTimer> m_timeTimer;
    bool m_unloaded = false;
    bool m_preview = false;
};

}  // namespace fx
