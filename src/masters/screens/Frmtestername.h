// "Operator Name": the station's default operator, customer column 8.
#pragma once

#include "shell/Screen.h"

class QLineEdit;
class QPushButton;

namespace fx {

class Frmtestername final : public Screen {
    Q_OBJECT
public:
    explicit Frmtestername(AppContext& ctx, QWidget* parent = nullptr);

private:
    void ok();

    QLineEdit* m_name;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace fx
