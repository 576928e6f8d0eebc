// Last serial number screen: sets testcount while no test is stored, so numbering continues an old series.
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace fx {

struct AppContext;

class FrmLastSno final : public QWidget {
    Q_OBJECT
public:
    explicit FrmLastSno(AppContext& ctx, QWidget* parent = nullptr);

signals:
    // The screen is done; the service console re-enables itself and focuses its button.
    void closed();

private:
    void ok();
    void finish();

    AppContext& m_ctx;
    QLineEdit* m_text1 = nullptr;
    QPushButton* m_cmdOk = nullptr;
    QPushButton* m_cmdCnl = nullptr;
};

}  // namespace fx
