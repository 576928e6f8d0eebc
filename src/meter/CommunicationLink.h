// The meter link of the communication screen: opening the port, the "QCV" polling until the meter
// answers, identification, and the first result block, which hands over to the entry screen.
#pragma once

#include "meter/BlockPieces.h"
#include "meter/LinkProcedures.h"
#include "meter/TelegramCodec.h"

#include <QObject>

#include <memory>

namespace fx::meter {

class CommunicationLink : public QObject {
    Q_OBJECT
public:
    static inline const QString kChecking = QStringLiteral("CHECKING COMMUNICATION WITH SMOKE METER.");
    static inline const QString kEstablished = QStringLiteral("COMMUNICATION ESTABLISHED WITH SMOKE METER.");

    // The port belongs to the screen; destroy the link with the screen (it may go inside a handler's wait).
    CommunicationLink(serial::Port& port, Clock& clock, Prompter& prompter, TrialValues& tv, PortConfig cfg,
                      QObject* parent = nullptr);
    ~CommunicationLink() override;

    int OpenMeterPort();
    // The screen became active: a fresh error count, and "QCV" every second (TMESERIAL) while open.
    void begin();
    void stopPolling() { m_poll->start(0); }
    bool polling() const { return m_poll->isActive(); }
    // Ctrl+R: ask the meter for its result data again.
    void requestData();

    // The message label's text, as the handler reads and writes it.
    QString message() const { return m_message; }
    void setMessage(const QString& text);
    ReceiveState& state() { return m_state; }

signals:
    void messageChanged(const QString& text);
    // A block was decoded and the vehicle class asked: start the hand-over (500 ms).
    void blockAccepted();
    // Six rejected buffers: the port is closed; go back to the main screen (1000 ms).
    void formatErrorsExceeded();

private:
    void onComm(int event);
    void judge();
    void decodeBlock();
    void answerReceived();
    bool wait(int ms);

    serial::Port& m_port;
    Clock& m_clock;
    Prompter& m_prompter;
    TrialValues& m_tv;
    PortConfig m_cfg;
    ReceiveState m_state;
    QString m_message = kChecking;
    std::unique_ptr<ClockTimer> m_poll;
    BlockPieces m_pieces;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace fx::meter
