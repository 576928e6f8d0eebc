// Small pieces the masters screens share: named buttons and boxes, key and focus actions on a control.
#pragma once

#include "shell/ScreenHelpers.h"

#include <QColor>
#include <QObject>

#include <functional>
#include <map>
#include <vector>

class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace fx::masters {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);
// A text box whose typed, pasted and dropped text obeys the rules (FilterText); Alt-modified keys act only
// as access keys.
QLineEdit* MakeBox(QWidget* parent, const char* name, int maxLength, std::vector<KeyRule> rules = {});
// A password box: at most maxLength characters, shown as "*", the rules as MakeBox.
QLineEdit* MakePasswordBox(QWidget* parent, const char* name, int maxLength, std::vector<KeyRule> rules = {});

// The look every masters screen shares: the navy background painted by the screen itself (nothing of its
// opener shows through), white captions, frame titles and options, a yellow face on the focused box, list,
// grid or option, and the screen itself no Tab stop. Call it once the screen's controls exist.
void ApplyMastersLook(QWidget* screen);
inline const QColor kMastersBackground{0, 0, 64};
// The screen's layout for a column of controls in the middle of the screen, as wide as its widest control
// (at least minWidth), with a third of the free height above it: the layout to fill.
QVBoxLayout* CentredColumn(QWidget* screen, int minWidth = 360);

// Keys on one control that run an action instead of reaching the control (Qt::Key_Return also stands for
// Qt::Key_Enter).
class KeyActions final : public QObject {
public:
    using Map = std::map<int, std::function<void()>>;
    static void on(QWidget* w, Map actions);

private:
    KeyActions(QWidget* w, Map actions);
    bool eventFilter(QObject* o, QEvent* e) override;
    Map m_actions;
};

// Runs fn when the control gets the focus from the operator or the program (not when its window is
// reactivated, as after a message box, nor when a drop-down list closes). A check that moves the focus
// away does so before it shows a message, so the box closing does not bring the focus back here.
class FocusEntry final : public QObject {
public:
    static void on(QWidget* w, std::function<void()> fn);

private:
    FocusEntry(QWidget* w, std::function<void()> fn);
    bool eventFilter(QObject* o, QEvent* e) override;
    std::function<void()> m_fn;
};

} // namespace fx::masters
