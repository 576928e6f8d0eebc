// A backup of the station run on a screen: its step after step from the station's clock (the screen's keys
// and the storing go on in between), a progress bar, and ESC to stop it; also whether the daily backup is
// due at the closing of the day.
#pragma once

#include "store/StationBackup.h"

#include <QFrame>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;

namespace fx {

struct AppContext;
class ClockTimer;

class BackupProgress final : public QFrame {
public:
    BackupProgress(AppContext& ctx, const QString& title, QWidget* parent = nullptr);
    ~BackupProgress() override;

    // Begins a backup of the station into `target`; `ended` runs once it is complete, stopped or failed
    // (the panel still tells which). A backup still running when the panel goes is stopped.
    void start(const QString& target, std::function<void()> ended);
    // ESC: stops a backup that runs; the folder being written is removed.
    void stop();
    bool running() const;
    // Milliseconds between two steps (1 unless told): the screen's keys and timers get their turn.
    void setStepGap(int ms) { m_gapMs = qMax(1, ms); }
    const StationBackup* backup() const { return m_backup.get(); }
    StationBackup* backup() { return m_backup.get(); }

private:
    void tick();
    void showProgress(int percent);

    AppContext& m_ctx;
    QLabel* m_status = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_esc = nullptr;
    int m_gapMs = 1;
    std::unique_ptr<StationBackup> m_backup;
    std::unique_ptr<ClockTimer> m_timer;
    std::function<void()> m_ended;
};

// The complete backups of this station in `target`, oldest first (the centre code from its profile names
// them).
QStringList StationBackups(const AppContext& ctx, const QString& target);
// The daily backup is due: backup/folder is set and its newest complete backup of this station was taken
// backup/every_hours or more before now (or there is none, or it is dated after now).
bool DailyBackupDue(const AppContext& ctx);

} // namespace fx
