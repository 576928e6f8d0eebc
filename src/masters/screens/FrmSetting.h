// The settings menu "Setting": certificate format, serial-number format, the two certificate position
// editors and the categories with their fees.
#pragma once

#include "shell/Screen.h"

class QPushButton;

namespace fx {

class FrmSetting final : public Screen {
    Q_OBJECT
public:
    explicit FrmSetting(AppContext& ctx, QWidget* parent = nullptr);
    void activated() override;

private:
    void updateButtons();

    QPushButton *m_certificate, *m_serialno, *m_printer, *m_rejPrinter, *m_fee, *m_exit;
};

} // namespace fx
