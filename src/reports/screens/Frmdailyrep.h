// The one-date screen of the state statements: a day or a month, then the Delhi, Karnataka, Kerala or
// Madurai statement of the station's state in the report window.
#pragma once

#include "shell/Screen.h"
#include "station/ScreenRequests.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace fx::reports {

class Frmdailyrep final : public Screen {
    Q_OBJECT
public:
    // Works on a day or a month by the statement asked for, which also chooses between the Delhi and
    // Karnataka statements.
    Frmdailyrep(AppContext& ctx, const StatementRequest& request);
    bool monthMode() const { return m_monthMode; }

protected:
    bool previewKey(QKeyEvent* e) override;

private:
    void ok();
    void done();

    bool m_monthMode = false;
    StatementKind m_kind;
    QLabel* m_label = nullptr;
    QDateEdit* m_date = nullptr;
    QPushButton *m_ok = nullptr, *m_cancel = nullptr;
};

} // namespace fx::reports
