// Data clean-up: the tests of a date range move, with their photos, from the working databases into the
// archive.
#pragma once

#include "shell/Screen.h"

class QDateEdit;
class QProgressBar;
class QPushButton;

namespace fx::service {

class MoveRun;

class FrmCleanup final : public Screen {
    Q_OBJECT
public:
    explicit FrmCleanup(AppContext& ctx, QWidget* parent = nullptr);
    bool moving() const { return m_run != nullptr; }

protected:
    bool previewKey(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ok();
    void finish(int moved, int total, bool stopped, const QString& error);
    void leave();

    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    MoveRun* m_run = nullptr;
    bool m_left = false;
};

} // namespace fx::service
