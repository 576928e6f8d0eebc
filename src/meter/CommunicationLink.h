// The meter link of the communication screen: opening the port, the "QCV" polling until the meter
// answers, identification, and the first result block, which hands over to the entry screen.
#pragma once

#include "meter/MeterLink.h"

#include <memory>

namespace fx::meter {

class CommunicationLink : public MeterLink {
    Q_OBJECT
public:
    static inline const QString kChecking = QStringLiteral("CHECKING COMMUNICATION WITH SMOKE METER.");
    static inline const QString kEstablished = QStringLiteral("COMMUNICATION ESTABLISHED WITH SMOKE METER.");

    // The port belongs to the screen; destroy the link with the screen, before the port.
    CommunicationLink(serial::Port& port, Clock& clock, Prompter& prompter, TrialValues& tv, PortConfig cfg,
                      QObject* parent = nullptr);
    ~CommunicationLink() override;

    bool OpenMeterPort();
    // The screen became active: a fresh error count, and "QCV" every second (TMESERIAL) while open.
    void begin();
    void stopPolling() { m_poll->start(0); }
    bool polling() const { return m_poll->isActive(); }
    // Ctrl+R: ask the meter for its result data again.
    void requestData();

signals:
    // A block was decoded and the vehicle class asked: start the hand-over (500 ms).
    void blockAccepted();
    // Six rejected buffers: the port is closed; go back to the main screen (1000 ms).
    void formatErrorsExceeded();

private:
    Task<> judge() override;
    // Once the meter answered, a block is what comes next: give it longer to arrive.
    int settleMs() const override { return m_message == kEstablished ? 1000 : 100; }
    Task<> decodeBlock();
    Task<> answerReceived();

    std::unique_ptr<ClockTimer> m_poll;
};

} // namespace fx::meter
