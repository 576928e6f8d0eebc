// The period screen of the date-wise and monthly summaries: From and To days (or months), then the
// summary of the station's state (Gujarat, West Bengal or the date-wise summary) in the report window.
#pragma once

#include "reports/ReportPeriod.h"
#include "shell/Screen.h"
#include "station/ScreenRequests.h"

class QDateEdit;
class QFrame;
class QPushButton;

namespace fx::reports {

class FrmDaily final : public Screen {
    Q_OBJECT
public:
    // Works on days or months by the picker format the menu left in the context.
    // A range of days, or of months for a monthly statement.
    FrmDaily(AppContext& ctx, const StatementRequest& request);
    bool monthMode() const { return m_monthMode; }
    // A report is being prepared (the wait panel shows).
    bool busy() const { return m_busy; }

protected:
    bool previewKey(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ok();
    void run();
    void done();

    bool m_monthMode = false;
    bool m_busy = false;
    QDateEdit *m_from = nullptr, *m_to = nullptr;
    QPushButton *m_ok = nullptr, *m_cancel = nullptr;
    QFrame* m_wait = nullptr;
};

} // namespace fx::reports
