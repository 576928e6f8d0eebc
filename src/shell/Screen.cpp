#include "shell/Screen.h"

#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"

#include <QApplication>
#include <QKeyEvent>

namespace fx {

Screen::Screen(AppContext& ctx, const QString& name, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(name);
    // The screen takes the focus when the frame gives it and it has no control to give it to, but it is no
    // Tab stop of its own: a stop on the screen itself would show the focus nowhere.
    setFocusPolicy(Qt::ClickFocus);
    // Every screen covers the one under it: the station's navy with white text unless it sets its own.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kScreenBackground);
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
}

MDIForm1* Screen::frame() const {
    return m_ctx.frame;
}

void Screen::applyButtonConventions(int growPt) {
    ButtonFaceReset(this);
    UseFocusColours(this, growPt);
}

void Screen::closeSelf() {
    if (frame() && frame()->screens().contains(this)) {
        frame()->closeScreen(this);
        return;
    }
    hide();
    deleteLater();
}

void Screen::enableKeyPreview() {
    if (m_preview) return;
    m_preview = true;
    qApp->installEventFilter(this);
}

void Screen::setBackground(const QColor& colour) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    // Text the screen does not colour itself stays readable on it: black on a light face, white on a dark
    // one.
    const double luminance = 0.2126 * colour.redF() * colour.redF() +
                             0.7152 * colour.greenF() * colour.greenF() +
                             0.0722 * colour.blueF() * colour.blueF(); // near enough to the sRGB curve
    p.setColor(QPalette::WindowText, luminance > 0.18 ? Qt::black : Qt::white);
    setPalette(p);
}

bool Screen::eventFilter(QObject* watched, QEvent* e) {
    if (m_preview && e->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if ((w == this || isAncestorOf(w)) && isEnabled() && isVisible() &&
            previewKey(static_cast<QKeyEvent*>(e)))
            return true;
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace fx
