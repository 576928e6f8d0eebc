// What both meter links share: the port and the screen's clock, prompter and trial values, the receive state
// and message text, blocks joined from the pieces they arrive in, and the tasks of the link: its receive
// handler and procedures run in the link's task scope and end with it.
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
    // A receive handler or a procedure of the link is still running (waiting on the clock).
    bool busy() const { return m_tasks.busy(); }
    // Calls off whatever the link is doing (its screen leaves the exchange).
    void cancel();

signals:
    void messageChanged(const QString& text);

protected:
    // The port belongs to the screen; destroy the link with the screen (it may go inside a handler's wait).
    MeterLink(serial::Port& port, Clock& clock, Prompter& prompter, TrialValues& tv, PortConfig cfg,
              QString message, QObject* parent);

    // The text in state().receiveText is complete (or the line went quiet): act on it.
    virtual Task<> judge() = 0;
    // How long a receive event waits for the rest of a block before the pieces are joined.
    virtual int settleMs() const = 0;

    // Decodes the received block into the trial values (or rejects it when m_malformed), asks for it
    // again, shows the summary and any error as the decoding says. Nothing when the link was destroyed
    // meanwhile (inside the error box).
    std::optional<DecodeOutcome> decodeReceived();

    serial::Port& m_port;
    Clock& m_clock;
    Prompter& m_prompter;
    TrialValues& m_tv;
    PortConfig m_cfg;
    ReceiveState m_state;
    QString m_message;
    BlockPieces m_pieces;
    // The receive text is a block that never ended: judge() hands it to decodeReceived() as rejected.
    bool m_malformed = false;
    // Cleared when the link is destroyed: a step checks it after every modal prompt.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Destroyed first of the link's members, before anything its tasks use.
    TaskScope m_tasks;

private:
    void onComm(int event);
    // One receive event: the settling wait, the read, the judgement. Events that come meanwhile are
    // taken after it, once, as one more event.
    Task<> receive();
    Task<> judgeKept(QByteArray text, bool malformed);
    bool m_handling = false;
    bool m_eventPending = false;
};

} // namespace fx::meter
