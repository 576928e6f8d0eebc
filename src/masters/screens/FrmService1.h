// The service console's make/model chooser: picks the row that the console's Modify or Delete works on.
#pragma once

#include "shell/Screen.h"

class QComboBox;
class QPushButton;

namespace fx {

class FrmService1 final : public Screen {
    Q_OBJECT
public:
    explicit FrmService1(AppContext& ctx, QWidget* parent = nullptr);

private:
    void loadModels();
    void next();
    void leave();

    QComboBox* m_make;
    QComboBox* m_model;
    QPushButton* m_next;
    QPushButton* m_cancel;
};

} // namespace fx
