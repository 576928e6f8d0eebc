// "Password Setting": changes the special-options password (old one, or the service access code, first).
#pragma once

#include "shell/Screen.h"

class QLineEdit;
class QPushButton;

namespace fx {

class FrmPasssetting final : public Screen {
    Q_OBJECT
public:
    explicit FrmPasssetting(AppContext& ctx, QWidget* parent = nullptr);

private:
    bool oldAccepted() const;
    bool checkOld();
    void newEntered();
    void reEntered();
    void ok();

    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_new1;
    QPushButton* m_ok;
    QPushButton* m_cnl;
};

} // namespace fx
