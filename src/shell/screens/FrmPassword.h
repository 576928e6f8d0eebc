// The password gate: the special-options password (F1) or the service access code (Ctrl+Alt+W).
#pragma once

#include "shell/Screen.h"

class QLineEdit;
class QPushButton;

namespace fx {

class FrmPassword : public Screen {
    Q_OBJECT
public:
    explicit FrmPassword(AppContext& ctx, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void enter();
    void back();

    QLineEdit* m_text;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace fx
