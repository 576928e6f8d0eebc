// The result-wise summary screen: passed, failed or aborted tests of a date range, grouped by day.
#pragma once

#include "shell/Screen.h"

class QDateEdit;
class QPushButton;
class QRadioButton;

namespace fx::reports {

class FrmResultwise final : public Screen {
    Q_OBJECT
public:
    explicit FrmResultwise(AppContext& ctx);
    // "PASS", "FAIL", or "ABORTED" (also when no option is chosen).
    QString resultValue() const;

protected:
    bool previewKey(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ok();

    QRadioButton *m_pass = nullptr, *m_fail = nullptr, *m_abort = nullptr;
    QDateEdit *m_from = nullptr, *m_to = nullptr;
    QPushButton *m_ok = nullptr, *m_cancel = nullptr;
};

} // namespace fx::reports
