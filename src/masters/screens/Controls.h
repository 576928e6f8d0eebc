// Small pieces the masters screens share: named buttons and boxes, key and focus actions on a control.
#pragma once

#include <QObject>

#include <functional>
#include <map>

class QLineEdit;
class QPushButton;
class QWidget;

namespace fx::masters {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);
QLineEdit* MakeBox(QWidget* parent, const char* name, int maxLength);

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
