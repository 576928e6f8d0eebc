#include "shell/FocusHighlight.h"

#include "shell/ScreenHelpers.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QTextEdit>

namespace fx {

namespace {

bool isBox(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           (qobject_cast<const QComboBox*>(w) && static_cast<const QComboBox*>(w)->isEditable());
}

bool isOption(const QWidget* w) {
    return qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
}

} // namespace

FocusHighlight::FocusHighlight(QWidget* area) : QObject(area), m_area(area) {
    connect(qApp, &QApplication::focusChanged, this, &FocusHighlight::focusChanged);
    qApp->installEventFilter(this);
}

bool FocusHighlight::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::Shortcut) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !m_area || !m_area->isAncestorOf(button) || !button->isEnabled() ||
        static_cast<QShortcutEvent*>(e)->isAmbiguous() ||
        button->shortcut() != static_cast<QShortcutEvent*>(e)->key())
        return false;
    // Qt would press the button a moment later without moving the focus: the screen it opens would then
    // remember the control that had the focus before and give the focus back there.
    if (button->focusPolicy() & Qt::TabFocus) button->setFocus(Qt::ShortcutFocusReason);
    button->click();
    return true;
}

bool FocusHighlight::paintsOwnHighlight(const QWidget* w) {
    // A control with a style sheet of its own styles its focus there (a palette would not show over it).
    if (!w->styleSheet().isEmpty()) return true;
    const QPalette& p = w->palette();
    if (isBox(w)) return p.color(QPalette::Base) == kFocusFace;
    // An option shows it by a yellow face, or by yellow text (the chosen option of a pair, which the arrow
    // keys move with the focus).
    if (isOption(w))
        return (w->autoFillBackground() && p.color(QPalette::Window) == kFocusFace) ||
               p.color(QPalette::WindowText) == kFocusFace;
    return p.color(QPalette::Button) == kFocusFace;
}

void FocusHighlight::focusChanged(QWidget*, QWidget* now) {
    if (m_lit && m_lit != now) restore(m_lit);
    if (!now || now == m_lit || !m_area || !m_area->isAncestorOf(now)) return;
    // The combo box's own line edit has the focus for the box.
    if (auto* combo = qobject_cast<QComboBox*>(now->parentWidget()); combo && combo->lineEdit() == now)
        now = combo;
    const bool control =
        isBox(now) || isOption(now) || qobject_cast<QAbstractButton*>(now) || qobject_cast<QComboBox*>(now);
    if (!control || paintsOwnHighlight(now)) return;
    light(now);
}

void FocusHighlight::light(QWidget* w) {
    m_saved = {w->palette(), w->testAttribute(Qt::WA_SetPalette), w->autoFillBackground()};
    m_lit = w;
    QPalette p = w->palette();
    // Black on yellow, whatever the screen's colours: the highlight must be readable too.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Base, kFocusFace);
        p.setColor(group, QPalette::Button, kFocusFace);
        p.setColor(group, QPalette::Window, kFocusFace);
        p.setColor(group, QPalette::Text, Qt::black);
        p.setColor(group, QPalette::ButtonText, Qt::black);
        p.setColor(group, QPalette::WindowText, Qt::black);
    }
    w->setPalette(p);
    if (isOption(w)) w->setAutoFillBackground(true);
}

void FocusHighlight::restore(QWidget* w) {
    if (w->hasFocus()) return;
    if (m_saved.ownPalette)
        w->setPalette(m_saved.palette);
    else
        w->setPalette(QPalette());
    w->setAutoFillBackground(m_saved.autoFill);
    m_lit = nullptr;
}

} // namespace fx
