#include "meter/CommunicationLink.h"

#include "meter/Telegrams.h"

namespace fx::meter {

CommunicationLink::CommunicationLink(serial::Port& port, Clock& clock, Prompter& prompter, TrialValues& tv,
                                     PortConfig cfg, QObject* parent)
    : QObject(parent), m_port(port), m_clock(clock), m_prompter(prompter), m_tv(tv), m_cfg(std::move(cfg)),
      m_poll(clock.createTimer()), m_pieces(clock, [this](QByteArray text) {
          m_state.receiveText = std::move(text);
          judge();
      }) {
    m_poll->setCallback([this] {
        if (m_port.portOpen()) m_port.output(kCmdCommCheckV);
    });
    connect(&m_port, &serial::Port::onComm, this, &CommunicationLink::onComm);
}

CommunicationLink::~CommunicationLink() {
    *m_alive = false;
}

int CommunicationLink::OpenMeterPort() {
    return meter::OpenMeterPort(m_port, m_cfg, m_prompter);
}

void CommunicationLink::begin() {
    m_state = ReceiveState{};
    m_pieces.clear();
    m_poll->start(1000);
}

void CommunicationLink::requestData() {
    if (m_port.portOpen()) m_port.output(kCmdResendData);
}

void CommunicationLink::setMessage(const QString& text) {
    m_message = text;
    emit messageChanged(text);
}

// Waits on the clock; false when the link was destroyed meanwhile (the screen closed inside the wait).
bool CommunicationLink::wait(int ms) {
    const std::shared_ptr<bool> alive = m_alive;
    m_clock.waitMs(ms);
    return *alive;
}

void CommunicationLink::onComm(int event) {
    if (event != serial::kEvReceive) return;
    m_pieces.holdQuietTimer();
    // Give the rest of a block time to arrive; once the meter answered, a block is what comes next.
    if (!wait(m_message == kEstablished ? 1000 : 100)) return;
    if (m_port.portOpen()) {
        std::optional<QByteArray> text = m_pieces.join(m_port.input());
        if (!text) return; // a block is still arriving
        m_state.receiveText = std::move(*text);
    }
    judge();
}

void CommunicationLink::judge() {
    const std::shared_ptr<bool> alive = m_alive;
    const QByteArray& text = m_state.receiveText;
    if (text.size() >= 3) {
        if (!text.contains("CV") && text.contains(kTerminator)) {
            if (holdsResultCodes(text)) decodeBlock();
        } else {
            answerReceived();
        }
        if (!*alive) return;
    }
    if (m_state.FormatErrorCount >= 6 && m_port.portOpen()) {
        m_port.close();
        emit formatErrorsExceeded();
    }
}

void CommunicationLink::decodeBlock() {
    const std::shared_ptr<bool> alive = m_alive;
    const qsizetype length = m_state.receiveText.size();
    const DecodeOutcome out = SEPERATE_DATA(m_state, m_tv);
    if (out.sendResendRequest) m_port.output(kCmdResendData);
    if (out.summary) setMessage(*out.summary);
    if (out.errorMessage) m_prompter.message(*out.errorMessage, PromptIcon::Error);
    if (!*alive) return;
    if (out.status == 1 && length > 20 && m_state.FormatErrorCount < 6) {
        QueryVehicleClass(m_port, m_clock, m_tv);
        if (!*alive) return;
        emit blockAccepted();
    }
}

// A reply to the polling: the two characters after the first "#", in any case, are "CV" or "CC".
void CommunicationLink::answerReceived() {
    const QByteArray& text = m_state.receiveText;
    const QByteArray code = text.mid(text.indexOf('#') + 1, 2).toUpper();
    if (code != "CV" && code != "CC") return;
    stopPolling();
    m_port.setRThreshold(0);
    m_state.code.clear();
    setMessage(kEstablished);
    m_state.receiveText.clear();
    m_port.setRThreshold(3);
    m_port.input();
    if (!wait(2000)) return;
    if (m_port.portOpen()) IdentifyMeter(m_port, m_clock);
}

} // namespace fx::meter
