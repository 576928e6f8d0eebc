// What both meter links share: the port and the screen's clock, prompter and trial values, the receive state
// and message text, blocks joined from the pieces they arrive in, and waits that notice the link went.
#pragma once

#include "meter/BlockPieces.h"
#include "meter/LinkProcedures.h"
#include "meter/TelegramCodec.h"

#include <QObject>

#include <memory>
#include <optional>

namespace fx::meter {

class MeterLink : public QObject {
    Q_OBJECT
public:
    ~MeterLink() override;

    // The message label's text, as the handler reads and writes it.
    QString message() const { return m_message; }
    void setMessage(const QString& text);
    ReceiveState& state() { return m_state; }

signals:
    void messageChanged(const QString& text);

protected:
    // The port belongs to the screen; destroy the link with the screen (it may go inside a handler's wait).
    MeterLink(serial::Port& port, Clock& clock, Prompter& prompter, TrialValues& tv, PortConfig cfg,
              QString message, QObject* parent);

    // The text in state().receiveText is complete (or the line went quiet): act on it.
    virtual void judge() = 0;
    // How long a receive event waits for the rest of a block before the pieces are joined.
    virtual int settleMs() const = 0;

    // Waits on the clock; false when the link was destroyed meanwhile (the screen closed inside the wait).
    bool wait(int ms);
    // Decodes the received block into the trial values, asks for it again, shows the summary and any error
    // as the decoding says. Nothing when the link was destroyed meanwhile (inside the error box).
    std::optional<DecodeOutcome> decodeReceived();

    serial::Port& m_port;
    Clock& m_clock;
    Prompter& m_prompter;
    TrialValues& m_tv;
    PortConfig m_cfg;
    ReceiveState m_state;
    QString m_message;
    BlockPieces m_pieces;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

private:
    void onComm(int event);
};

} // namespace fx::meter
