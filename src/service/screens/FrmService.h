// The service console: the service engineer's tabs of setting screens and tools, with the calibration check
// and its printout.
#pragma once

#include "service/Calibration.h"
#include "shell/Screen.h"

#include <QHash>
#include <QPointer>

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QTabBar;

namespace fx {
class BackupProgress;
class ClockTimer;
namespace serial {
class Port;
}
} // namespace fx

namespace fx::service {

class FrmService final : public Screen {
    Q_OBJECT
public:
    explicit FrmService(AppContext& ctx, QWidget* parent = nullptr);
    ~FrmService() override;

    void activated() override;

    // The calibration check (Calib_Print): runs until its "Exit" is pressed.
    void Calib_Print();
    bool calibrating() const { return m_calibrating; }

    // "Backup": asks for the folder (the stick), then copies the station into it with its progress shown,
    // ESC to stop, and says how it ended.
    void backUp();
    // The backup into `target` without asking for it.
    void startBackup(const QString& target);
    bool backingUp() const;
    BackupProgress* backupPanel() const { return m_backupFrame; }

protected:
    bool previewKey(QKeyEvent* e) override;

private:
    QPushButton* addButton(QFrame* frame, const QString& name, const QString& text, const QString& screen);
    void showTab(int index);
    // Shows the frame of the tab chosen and focuses `focus` when it is on it, else its first button.
    void showChosenTab(QWidget* focus);
    void openScreen(const QString& screen, QPushButton* from);
    void updateButtons();
    void showRegisterStatus();
    void resetJobNumber();
    void askExit();
    void calibrationPass();
    void calibrationText(const QByteArray& text);
    void recordCalibration(const CalibrationValues& v);
    void calibrationDone();
    void printCalibration();
    void printCalibrationHistory();
    void stopCalibration();
    void backupEnded();

    QTabBar* m_tabs = nullptr;
    QFrame* m_frames[3] = {};
    QFrame* m_calibFrame = nullptr;
    QLabel* m_lbOpa[2] = {};
    QLabel* m_lbKval[2] = {};
    QPushButton* m_print = nullptr;
    QPushButton* m_calibDone = nullptr;
    QPushButton* m_calibExit = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_camera = nullptr;
    QLabel* m_register = nullptr;    // the register's line and why its last try failed
    QPointer<QWidget> m_calibOpener; // the button that started the calibration check
    BackupProgress* m_backupFrame = nullptr;
    QPointer<QWidget> m_backupOpener;     // the button that started the backup
    QString m_backupTarget;               // the folder typed last
    QHash<QPushButton*, QString> m_opens; // button → the screen it opens
    std::unique_ptr<serial::Port> m_port;
    std::unique_ptr<ClockTimer> m_poll;
    QString m_meterModel;  // as the meter named itself during this check
    qint64 m_calibRow = 0; // the calibration row this check wrote last; 0: none yet
    QDate m_calibDue;      // ... and the due date stored with it
    bool m_calibrating = false;
    bool m_reading = false;
    bool m_unloaded = false;
};

} // namespace fx::service
