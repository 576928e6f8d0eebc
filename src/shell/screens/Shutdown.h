// The closing screen: a thank-you, the day's backup when it is due (with its progress, ESC to stop it), then
// after two seconds the main frame closes and the program ends.
#pragma once

#include "shell/Screen.h"

#include <memory>

namespace fx {

class BackupProgress;
class ClockTimer;

class Shutdown : public Screen {
    Q_OBJECT
public:
    explicit Shutdown(AppContext& ctx, QWidget* parent = nullptr);
    ~Shutdown() override;

    // The day's backup while it runs or once it has ended; nullptr when none was due.
    BackupProgress* dailyBackup() const { return m_backup; }

protected:
    bool previewKey(QKeyEvent* e) override;

private:
    void backupEnded();

    std::unique_ptr<ClockTimer> m_timer;
    BackupProgress* m_backup = nullptr;
};

} // namespace fx
