// The camera selection: the present capture drivers; "&Ok" stores the choice and opens the preview.
#pragma once

#include "shell/Screen.h"

#include <QPointer>

class QListWidget;
class QPushButton;

namespace fx {

class FrmEntry;

class FrmSelectCam : public Screen {
    Q_OBJECT
public:
    // `opener` is the screen whose "&Camera Setting" button opened this one (service console or masters
    // menu).
    FrmSelectCam(AppContext& ctx, QWidget* opener, QWidget* parent = nullptr);

    // The pass certificate's photo size in twips, handed on to the preview.
    void setPhotoSizeTwips(int width, int height);
    // Fills the list with the present drivers; with none says "No capture hardware detected".
    void load();
    // Leaves the screen and hands the focus back to the opener's "&Camera Setting".
    void unload();

    FrmEntry* preview() const { return m_preview; }

signals:
    void unloaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int chosenRow() const; // the chosen driver, -1 when none
    void ok();
    void previewExit();

    QPointer<QWidget> m_opener;
    QListWidget* m_list;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPointer<FrmEntry> m_preview;
    QSize m_photoTwips;
    bool m_unloaded = false;
};

} // namespace fx
