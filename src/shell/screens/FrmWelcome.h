// The main screen, the station's resting state: station labels, the prompt animation and the four keys.
#pragma once

#include "shell/Screen.h"
#include "station/Modes.h"

#include <QDate>

#include <array>
#include <memory>
#include <optional>

class QLabel;
class QFrame;

namespace fx {

class ClockTimer;

class FrmWelcome : public Screen {
    Q_OBJECT
public:
    static constexpr auto kVersion = "Ver : 1.27 02/02/2018";

    explicit FrmWelcome(AppContext& ctx, QWidget* parent = nullptr);
    ~FrmWelcome() override;

    // The load step of the start-up: profile, serial format, fees, position rows, labels, shortcut, upgrade.
    // Does nothing after a failed database open.
    void load();
    // Starts the prompt animation (500 ms), as the start-up does once the screen is shown.
    void startPromptCycle();
    bool promptCycleRunning() const;
    int promptState() const { return m_promptState; }

    void activated() override;

protected:
    bool previewKey(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void promptCycle();
    void refreshStationLabels();
    // Reads the due date of the last calibration, then shows what it means today.
    void readCalibrationDue();
    void showCalibrationStatus();
    // The register's line: tests to send and the last send, red when the last try failed.
    void showRegisterStatus();
    void previousJobCheck();
    void startTest();
    void openGate(ServiceMode serviceMode);
    void askExit();

    QLabel* m_name;
    QLabel* m_state;
    QLabel* m_version;
    QLabel* m_calibration;
    QLabel* m_register;
    std::optional<QDate> m_calibrationDue;
    std::array<QLabel*, 3> m_prompts{};
    QFrame* m_cameraFrame;
    std::unique_ptr<ClockTimer> m_promptTimer;
    int m_promptState = 1;
    bool m_promptStarted = false;
    bool m_leaving = false;
};

} // namespace fx
