// Serial-number format screen: state-code/centre/year flags, or a free pre-text on TN and DL stations.
#pragma once

#include "shell/Screen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace fx {

class FrmSerialNo final : public Screen {
    Q_OBJECT
public:
    explicit FrmSerialNo(AppContext& ctx, QWidget* parent = nullptr);

signals:
    // The screen is done; its opener re-enables itself and takes the focus back.
    void closed();

private:
    void buildFlagFrame();
    void buildPreTextFrame();
    void applyFlags();
    void applyPreText();
    bool refuseWhenFrozen();
    void finish();

    bool m_preText = false;
    QGroupBox* m_flagFrame = nullptr;
    QGroupBox* m_preTextFrame = nullptr;
    QCheckBox* m_chkScode = nullptr;
    QCheckBox* m_chkCcode = nullptr;
    QCheckBox* m_chkYr = nullptr;
    QCheckBox* m_chkSno = nullptr;
    QComboBox* m_combo1 = nullptr;
    QPushButton* m_cmdApply = nullptr;
    QPushButton* m_cmdCnl = nullptr;
    QLineEdit* m_txtSno = nullptr;
    QComboBox* m_cbDigit = nullptr;
    QPushButton* m_cmdApply1 = nullptr;
    QPushButton* m_cmdCancel1 = nullptr;
};

} // namespace fx
