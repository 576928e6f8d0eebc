// The special-options menu: master, report, default setting, password setting, exit.
#pragma once

#include "shell/Screen.h"

class QPushButton;
class QFrame;

namespace fx {

class FrmMenu : public Screen {
    Q_OBJECT
public:
    explicit FrmMenu(AppContext& ctx, QWidget* parent = nullptr);

    void activated() override;

protected:
    bool previewKey(QKeyEvent* e) override;

private:
    QString reportMenuName() const;
    void open(const char* name, QPushButton* from);
    void openReport();
    void exitMenu();
    void updateButtons();

    QPushButton* m_master;
    QPushButton* m_report;
    QPushButton* m_default;
    QPushButton* m_password;
    QPushButton* m_exit;
    QFrame* m_wait;
};

} // namespace fx
