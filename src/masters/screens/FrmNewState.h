// "Enter State Code": browse, add and delete the state codes the station profile editor offers.
#pragma once

#include "shell/Screen.h"

#include <QStringList>

class QLineEdit;
class QPushButton;

namespace fx {

class FrmNewState final : public Screen {
    Q_OBJECT
public:
    explicit FrmNewState(AppContext& ctx, QWidget* parent = nullptr);

private:
    void reload(const QString& show = {});
    void showCurrent();
    void step(int by);
    void newOrOk();
    void remove();

    QStringList m_codes;
    int m_pos = -1;
    bool m_typing = false;
    QLineEdit* m_text;
    QPushButton *m_ok, *m_del, *m_next, *m_prev, *m_cnl;
};

} // namespace fx
