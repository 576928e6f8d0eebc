// "Customer History": the station profile editor. Opened from the service console it also edits the
// special-options password and the meter's serial port.
#pragma once

#include "shell/Screen.h"

#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QPushButton;

namespace fx {

namespace masters {
struct ProfileEdit;
}

class Client final : public Screen {
    Q_OBJECT
public:
    explicit Client(AppContext& ctx, QWidget* parent = nullptr);

private:
    void build();
    void fill();
    void listPorts();
    void showStateFrames(const QString& code);
    std::vector<QWidget*> enterOrder() const;
    void move(QWidget* from, int by);
    bool changed() const;
    masters::ProfileEdit edit() const;
    void ok();

    bool m_service = false;
    QLineEdit *m_name, *m_address, *m_address1, *m_state, *m_phone, *m_code, *m_auth, *m_licnum, *m_licdate;
    QLineEdit* m_password;
    QComboBox *m_cbCode, *m_validity, *m_bharatStage, *m_format, *m_port;
    QLabel *m_lbCode, *m_lbAuth;
    QGroupBox *m_rto, *m_dataEntry, *m_portFrame, *m_passwordFrame;
    QRadioButton *m_yes1, *m_no1, *m_yes2, *m_no2, *m_4800, *m_9600;
    QPushButton *m_ok, *m_cancel;
};

} // namespace fx
