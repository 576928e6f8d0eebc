// The communication screen: polls the meter until it answers, identifies it and waits for its first
// result block, which hands over to the entry screen.
#pragma once

#include "shell/Screen.h"

#include <memory>

class QLabel;

namespace fx {

class ClockTimer;
namespace serial {
class Port;
}
namespace meter {
class CommunicationLink;
}

class Reading : public Screen {
    Q_OBJECT
public:
    static constexpr int kHandOverMs = 500;
    static constexpr int kRetryHandOverMs = 100;
    static constexpr int kReturnMs = 1000;
    static inline const QString kCameraError =
        QStringLiteral("Make sure the camera is connected properly and press 'ENTER'");

    explicit Reading(AppContext& ctx, QWidget* parent = nullptr);
    ~Reading() override;

    // Opens the meter's port: true on success, false after "Port Already open" was shown.
    bool OpenMeterPort();
    // The screen became active: a fresh error count and "QCV" every second until the meter answers.
    void activated() override;
    // Closes the port and leaves the screen; the main screen is shown again.
    void unload();

    serial::Port& port() const { return *m_port; }

signals:
    void unloaded();

protected:
    bool previewKey(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void handOver();
    void askExit();
    // The meter's line hung up: its error, and back to the main screen.
    void lineLost();

    std::unique_ptr<serial::Port> m_port;
    std::unique_ptr<meter::CommunicationLink> m_link;
    QLabel* m_lbMesg;
    QLabel* m_lbErr;
    QLabel* m_label1;
    std::unique_ptr<ClockTimer> m_timer1; // hand-over
    std::unique_ptr<ClockTimer> m_timer2; // return to the main screen
    bool m_begun = false;
    bool m_unloaded = false;
};

} // namespace fx
