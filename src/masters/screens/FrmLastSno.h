// Last serial number screen: sets testcount while no test is stored, so numbering continues an old series.
#pragma once

#include "shell/Screen.h"

class QLineEdit;
class QPushButton;

namespace fx {

class FrmLastSno final : public Screen {
    Q_OBJECT
public:
    explicit FrmLastSno(AppContext& ctx, QWidget* parent = nullptr);

signals:
    // The screen is done; the service console re-enables itself and focuses its button.
    void closed();

private:
    void ok();
    void finish();

    QLineEdit* m_text1 = nullptr;
    QPushButton* m_cmdOk = nullptr;
    QPushButton* m_cmdCnl = nullptr;
};

} // namespace fx
