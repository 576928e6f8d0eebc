// The port check terminal: which serial ports the machine has, and a line to send to one and read back.
#pragma once

#include "shell/Screen.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace fx {
namespace serial {
class Port;
}
} // namespace fx

namespace fx::service {

class FrmSerialCheck final : public Screen {
    Q_OBJECT
public:
    explicit FrmSerialCheck(AppContext& ctx, QWidget* parent = nullptr);
    ~FrmSerialCheck() override;

    // Port numbers 1 to 16 that open (or are in use by another program), then the configured device path.
    void PortCheck();

private:
    void choosePort(int index);
    void send();
    void received(int event);
    void exitScreen();

    std::unique_ptr<serial::Port> m_port;
    QComboBox* m_ports = nullptr;
    QLineEdit* m_line = nullptr;
    QTextEdit* m_log = nullptr;
    QPushButton* m_exit = nullptr;
    QByteArray m_pending;
    QString m_logText;
    bool m_chosen = false;
};

} // namespace fx::service
