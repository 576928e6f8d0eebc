#include "masters/screens/Controls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace fx::masters {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(true); // ENTER on the focused button presses it
    return b;
}

QLineEdit* MakeBox(QWidget* parent, const char* name, int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    if (maxLength > 0) box->setMaxLength(maxLength);
    return box;
}

KeyActions::KeyActions(QWidget* w, Map actions) : QObject(w), m_actions(std::move(actions)) {
    w->installEventFilter(this);
}

void KeyActions::on(QWidget* w, Map actions) {
    new KeyActions(w, std::move(actions));
}

bool KeyActions::eventFilter(QObject*, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Enter) key = Qt::Key_Return;
    const auto it = m_actions.find(key);
    if (it == m_actions.end() || !it->second) return false;
    it->second();
    return true;
}

FocusEntry::FocusEntry(QWidget* w, std::function<void()> fn) : QObject(w), m_fn(std::move(fn)) {
    w->installEventFilter(this);
}

void FocusEntry::on(QWidget* w, std::function<void()> fn) {
    new FocusEntry(w, std::move(fn));
}

bool FocusEntry::eventFilter(QObject*, QEvent* e) {
    if (e->type() != QEvent::FocusIn) return false;
    const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return false;
    if (m_fn) m_fn();
    return false;
}

} // namespace fx::masters
