// The yearly statement screen: a year, calendar or financial, then the statement with its chart.
#pragma once

#include "shell/Screen.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace fx::reports {

class FrmYearly final : public Screen {
    Q_OBJECT
public:
    explicit FrmYearly(AppContext& ctx);

protected:
    bool previewKey(QKeyEvent* e) override;

private:
    void ok();

    QComboBox* m_years = nullptr;
    QRadioButton *m_financial = nullptr, *m_calendar = nullptr;
    QPushButton *m_ok = nullptr, *m_cancel = nullptr;
};

// The years the statements offer: 2003 to the current year.
QStringList reportYears(int currentYear);

} // namespace fx::reports
