// Base of every screen: a named, maximised child of the main frame with the shared conventions at hand.
#pragma once

#include <QWidget>

class QKeyEvent;

namespace fx {

struct AppContext;
class MDIForm1;

class Screen : public QWidget {
    Q_OBJECT
public:
    Screen(AppContext& ctx, const QString& name, QWidget* parent = nullptr);

    AppContext& ctx() const { return m_ctx; }
    // The main frame (set once the program runs; screens under test may have none).
    MDIForm1* frame() const;

    // Runs every time the screen becomes the top screen of the frame.
    virtual void activated() {}

protected:
    // Grey faces on every "Cmd" button and the yellow-italic focus highlight (growPt: font growth on focus).
    void applyButtonConventions(int growPt = 0);
    // The screen sees every key before its controls: previewKey() runs first for key presses anywhere on it.
    void enableKeyPreview();
    // True when the key was handled (the control then does not see it).
    virtual bool previewKey(QKeyEvent*) { return false; }
    void setBackground(const QColor& colour);
    // Leaves the screen: the frame closes it and gives the focus back to its opener; a screen the frame does
    // not hold (one made on its own, as under test) hides and is deleted.
    void closeSelf();

    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    AppContext& m_ctx;
    bool m_preview = false;
};

} // namespace fx
