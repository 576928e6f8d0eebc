// The focused control of the main frame's screens shows it: a button or box that does not paint its own
// highlight gets the yellow face while it has the focus. A button pressed by its access key (Alt+letter)
// takes the focus and is pressed at once, so a screen it opens gives the focus back to it when it closes.
#pragma once

#include <QHash>
#include <QObject>
#include <QPalette>
#include <QPointer>

class QWidget;

namespace fx {

class FocusHighlight final : public QObject {
public:
    // Highlights the focused control inside area (the frame's screen area).
    explicit FocusHighlight(QWidget* area);

    // True when the control shows the focus by a yellow face already (its screen's own convention).
    static bool paintsOwnHighlight(const QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void focusChanged(QWidget* old, QWidget* now);
    void light(QWidget* w);
    void restore(QWidget* w);

    struct Saved {
        QPalette palette;
        bool ownPalette = false;
        bool autoFill = false;
    };
    QPointer<QWidget> m_area;
    QPointer<QWidget> m_lit;
    Saved m_saved;
};

} // namespace fx
