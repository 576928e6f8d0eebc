// Keyboard moves of the settings screens: ENTER and ESC on one control run a chosen action.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace fx::masters {

// Installed on a control: ENTER/Return and ESC call the given actions (either may be empty, then the key
// goes on as usual). On a push button without an ENTER action, ENTER clicks it.
class EnterKeys final : public QObject {
public:
    static void on(QWidget* w, std::function<void()> enter, std::function<void()> esc = {});

private:
    EnterKeys(QWidget* w, std::function<void()> enter, std::function<void()> esc);
    bool eventFilter(QObject* o, QEvent* e) override;
    std::function<void()> m_enter, m_esc;
};

} // namespace fx::masters
