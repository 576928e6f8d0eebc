#include "masters/screens/Controls.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fx::masters {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(true); // ENTER on the focused button presses it
    return b;
}

QLineEdit* MakeBox(QWidget* parent, const char* name, int maxLength, std::vector<KeyRule> rules) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    if (maxLength > 0) box->setMaxLength(maxLength);
    FilterText(box, std::move(rules));
    return box;
}

QLineEdit* MakePasswordBox(QWidget* parent, const char* name, int maxLength, std::vector<KeyRule> rules) {
    QLineEdit* box = MakeBox(parent, name, maxLength, std::move(rules));
    box->setEchoMode(QLineEdit::Password);
    // The station's operators know the star of the old program, not the style's dot.
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    return box;
}

namespace {

// The yellow face of the focused input control: the face roles turn yellow with black text while it has
// the focus, and the inherited colours come back when it loses it.
class FocusFace final : public QObject {
public:
    explicit FocusFace(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut) return false;
        auto* w = static_cast<QWidget*>(o);
        // A command button without "Cmd" in its name ("OKButton") takes the buttons' yellow face.
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            if (e->type() == QEvent::FocusIn)
                GotFocusColour(button);
            else
                LostFocusColour(button);
            return false;
        }
        if (e->type() == QEvent::FocusOut) {
            // A drop-down list or a message box that takes the focus for a moment keeps the face.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason) return false;
            w->setPalette(QPalette());
            if (qobject_cast<QAbstractButton*>(w)) w->setAutoFillBackground(false);
            return false;
        }
        QPalette p = w->palette();
        // A grid or list shows the focus on its current entry; a box or option on its whole face.
        const bool view = qobject_cast<QAbstractItemView*>(w) != nullptr;
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
            if (!view) p.setColor(role, kFocusFace);
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            if (!view) p.setColor(role, Qt::black);
        p.setColor(QPalette::Highlight, kFocusFace);
        p.setColor(QPalette::HighlightedText, Qt::black);
        w->setPalette(p);
        if (qobject_cast<QAbstractButton*>(w)) w->setAutoFillBackground(true); // an option paints no face
        return false;
    }
};

bool isOption(const QObject* o) {
    return qobject_cast<const QRadioButton*>(o) || qobject_cast<const QCheckBox*>(o);
}

} // namespace

QVBoxLayout* CentredColumn(QWidget* screen, int minWidth) {
    auto* outer = new QVBoxLayout(screen);
    auto* panel = new QWidget(screen);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setMinimumWidth(minWidth);
    auto* column = new QVBoxLayout(panel);
    outer->addStretch(1);
    outer->addWidget(panel, 0, Qt::AlignHCenter);
    outer->addStretch(2);
    return column;
}

void ApplyMastersLook(QWidget* screen) {
    screen->setAutoFillBackground(true);
    QPalette p = screen->palette();
    p.setColor(QPalette::Window, kMastersBackground);
    screen->setPalette(p);
    // The screen takes no Tab stop of its own: Shift+Tab from the first control goes to the last control.
    screen->setFocusPolicy(Qt::NoFocus);
    // Captions, frame titles and option texts are white on the navy; the options drop the colour while
    // they carry the focus face.
    screen->setStyleSheet(QStringLiteral("QLabel, QGroupBox, QRadioButton, QCheckBox { color: white; }"
                                         "QRadioButton:focus, QCheckBox:focus { color: black; }"));
    auto* face = new FocusFace(screen);
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (w->window() != screen->window()) continue; // a drop-down's own list
        auto* button = qobject_cast<QPushButton*>(w);
        if (button) {
            // "Cmd" buttons have the screen's button conventions already.
            if (button->objectName().contains(QLatin1String("Cmd"))) continue;
            LostFocusColour(button);
        }
        if (button || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QAbstractItemView*>(w) || isOption(w))
            w->installEventFilter(face);
    }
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
