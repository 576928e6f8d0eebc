#include "masters/screens/EnterKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

namespace fx::masters {

EnterKeys::EnterKeys(QWidget* w, std::function<void()> enter, std::function<void()> esc)
    : QObject(w), m_enter(std::move(enter)), m_esc(std::move(esc)) {
    w->installEventFilter(this);
}

void EnterKeys::on(QWidget* w, std::function<void()> enter, std::function<void()> esc) {
    new EnterKeys(w, std::move(enter), std::move(esc));
}

bool EnterKeys::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_enter) {
            m_enter();
            return true;
        }
        if (auto* b = qobject_cast<QAbstractButton*>(o)) {
            b->click();
            return true;
        }
    } else if (key == Qt::Key_Escape && m_esc) {
        m_esc();
        return true;
    }
    return false;
}

} // namespace fx::masters
