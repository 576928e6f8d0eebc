#include "shell/Screen.h"

#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"

#include <QApplication>
#include <QKeyEvent>

namespace fx {

Screen::Screen(AppContext& ctx, const QString& name, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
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
