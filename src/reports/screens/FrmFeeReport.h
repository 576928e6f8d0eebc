// The fee summary screen: fees per test date over a range (one vehicle type or all), or per month of a
// calendar or financial year.
#pragma once

#include "shell/Screen.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QPushButton;
class QRadioButton;

namespace fx::reports {

class FrmFeeReport final : public Screen {
    Q_OBJECT
public:
    explicit FrmFeeReport(AppContext& ctx);

protected:
    bool previewKey(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showPanel(bool yearly);
    void okDates();
    void okYear();
    void fillYears();

    QRadioButton *m_optDte = nullptr, *m_optYr = nullptr;
    QFrame *m_datePanel = nullptr, *m_yearPanel = nullptr;
    QComboBox* m_type = nullptr;
    QDateEdit *m_from = nullptr, *m_to = nullptr;
    QPushButton *m_ok = nullptr, *m_cancel = nullptr;
    QComboBox* m_year = nullptr;
    QRadioButton *m_fyr = nullptr, *m_cyr = nullptr;
    QPushButton *m_ok1 = nullptr, *m_cancel1 = nullptr;
};

} // namespace fx::reports
