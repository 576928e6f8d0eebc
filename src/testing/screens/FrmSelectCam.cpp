/*
 * Lets the user pick a capture driver and try it in a live preview. load() lists the drivers, and
 * ok() keeps the chosen row in the profile and the database, switches the shared context to
 * preview mode and loads a FrmEntry. This screen stays open but disabled under a working preview;
 * if the camera fails, the entry is dropped and the list is usable again. "Exit" in the preview
 * closes both screens, and unload() gives the focus back to the opener's camera button.
 */
#include "testing/screens/FrmSelectCam.h"

#include "shell/MDIForm1.h"
#include "station/AppContext.h"
#include "testing/CameraChoice.h"
#include "testing/screens/FrmEntry.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace fx {

namespace {
// Looks for the object name first and falls back to the caption, ampersand included. The result is
// null without an opener or a match, so callers test it.
QAbstractButton* cameraSettingButton(QWidget* opener) {
    if (!opener) return nullptr;
    if (auto* b = opener->findChild<QAbstractButton*>(QStringLiteral("CmdCamera"))) return b;
    for (auto* b : opener->findChildren<QAbstractButton*>())
        if (b->text() == QStringLiteral("&Camera Setting")) return b;
    return nullptr;
}
} // namespace

FrmSelectCam::FrmSelectCam(AppContext& ctx, QWidget* opener, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmSelectCam"), parent), m_opener(opener), m_list(new QListWidget(this)),
      m_ok(new QPushButton(QStringLiteral("&Ok"), this)),
      m_cancel(new QPushButton(QStringLiteral("&Cancel"), this)) {
    auto* caption = new QLabel(QStringLiteral("Select Camera"), this);
    caption->setGeometry(20, 10, 300, 20);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(20, 35, 360, 160);
    m_ok->setObjectName(QStringLiteral("CmdOk"));
    m_ok->setGeometry(80, 210, 100, 30);
    m_cancel->setObjectName(QStringLiteral("CmdCancel"));
    m_cancel->setGeometry(220, 210, 100, 30);
    for (QPushButton* b : {m_ok, m_cancel})
        b->setAutoDefault(true); // ENTER presses the focused button
    applyButtonConventions();
    m_list->installEventFilter(this);
    m_ok->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &FrmSelectCam::ok);
    connect(m_cancel, &QPushButton::clicked, this, &FrmSelectCam::unload);
}

void FrmSelectCam::setPhotoSizeTwips(int width, int height) {
    m_photoTwips = QSize(width, height);
}

void FrmSelectCam::load() {
    AppContext& c = ctx();
    // The capture system is created on first use and stays in the shared context, so reopening
    // this screen reuses it and only reads the driver names again.
    if (!c.cameras) c.cameras = camera::createStationCaptureSystem(c.clock, c.settings.cameraTestPattern);
    m_list->clear();
    const QStringList names = c.cameras->driverNames();
    m_list->addItems(names);
    if (names.isEmpty())
        c.prompter.message(QStringLiteral("No capture hardware detected"), PromptIcon::Error);
    m_list->setFocus();
}

// A list can have a current item that is not selected, for instance just after getting the focus,
// so being current does not count as a choice. The row doubles as the camera index, because the
// names are added in driver order.
int FrmSelectCam::chosenRow() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item && item->isSelected() ? m_list->row(item) : -1;
}

bool FrmSelectCam::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // ENTER only moves to "Ok", and a second ENTER presses it. With nothing selected, the
            // focus check below sends the focus straight back to the list.
            m_ok->setFocus();
            return true;
        }
    }
    if (watched == m_ok && event->type() == QEvent::FocusIn && chosenRow() < 0)
        m_list->setFocus(); // nothing to confirm yet: the choice comes first
    return Screen::eventFilter(watched, event);
}

void FrmSelectCam::ok() {
    AppContext& c = ctx();
    const int index = chosenRow();
    if (index < 0) {
        m_list->setFocus();
        return;
    }
    // Stays disabled while the preview is up, so a second "Ok" cannot start another entry screen.
    setEnabled(false);
    c.profile.CameraIndex = index;
    try {
        // If storing fails, the user is told and the preview still opens, using the index already
        // set in the profile.
        if (c.mainDb) StoreCameraIndex(*c.mainDb, index);
    } catch (const db::DbError& e) {
        c.prompter.message(e.message(), PromptIcon::Error);
    }
    // Must be set before entry->load(), which reads the mode to decide between preview and test.
    c.entryMode = EntryMode::CameraPreview;
    c.videoFormatFlag = true;

    auto* entry = new FrmEntry(c, parentWidget());
    m_preview = entry;
    if (m_photoTwips.isValid()) entry->setPhotoSizeTwips(m_photoTwips.width(), m_photoTwips.height());
    connect(entry, &FrmEntry::previewExitRequested, this, &FrmSelectCam::previewExit);
    entry->load();
    if (c.cameraReady && !entry->isUnloaded()) {
        if (frame()) {
            frame()->push(entry, this);
        } else {
            if (parentWidget()) entry->setGeometry(parentWidget()->rect());
            entry->show();
            entry->raise();
        }
        return;
    }
    setEnabled(true);
    // Closes the entry now instead of waiting for its own delayed unload, and sets the shared mode
    // back to NormalTest. This screen is enabled first, since a disabled list cannot take the
    // focus.
    entry->unload();
    m_list->setFocus();
}

void FrmSelectCam::previewExit() {
    // unload() below would close the preview too; FrmEntry ignores a second call.
    if (m_preview) m_preview->unload();
    unload();
}

void FrmSelectCam::unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    if (m_preview) m_preview->unload();
    QAbstractButton* button = cameraSettingButton(m_opener);
    // The service console keeps its "&Camera Setting" disabled while this screen is open.
    if (ctx().serviceMode == ServiceMode::ServiceConsole) {
        // The opener is enabled before its button is checked: a child of a disabled widget counts
        // as disabled, and the focus would not be given to it.
        if (m_opener) m_opener->setEnabled(true);
        if (button) button->setEnabled(true);
    }
    emit unloaded();
    if (frame() && frame()->screens().contains(this)) {
        frame()->closeScreen(this, button && button->isEnabled() ? button : nullptr);
        return;
    }
    hide();
    if (button && button->isEnabled()) button->setFocus();
    deleteLater();
}

} // namespace fx
