// The one-date screen of the state statements: a day or a month, then the Delhi, Karnataka, Kerala or
// Madurai statement of the station's state in the report window.
#pragma once

#include "shell/Screen.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace fx::reports {

class Frmdailyrep final : public Screen {
    Q_OBJECT
public:
    // Works on a day or a month by the picker format the menu left in the context, and on the menu's
    // option (AppContext::reportOption) inside the Delhi and Karnataka branches.
    explicit Frmdailyrep(AppContext& ctx);
    bool monthMode() const { return m_monthMode; }

protected:
    bool previewKey(QKeyEvent* e) override;

private:
    void ok();
    void done();

    bool m_monthMode = false;
    QString m_option;
    QLabel* m_label = nullptr;
    QDateEdit* m_date = nullptr;
    QPushButton *m_ok = nullptr, *m_cancel = nullptr;
};

} // namespace fx::reports
