#include "meter/CommunicationLink.h"

#include "meter/Telegrams.h"

namespace fx::meter {

CommunicationLink::CommunicationLink(serial::Port& port, Clock& clock, Prompter& prompter, TrialValues& tv,
                                     PortConfig cfg, QObject* parent)
    : MeterLink(port, clock, prompter, tv, std::move(cfg), kChecking, parent), m_poll(clock.createTimer()) {
    m_poll->setCallback([this] {
        if (m_port.portOpen()) m_port.output(kCmdCommCheckV);
    });
}

CommunicationLink::~CommunicationLink() = default;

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
    const std::optional<DecodeOutcome> out = decodeReceived();
    if (!out) return;
    if (out->status == 1 && length > 20 && m_state.FormatErrorCount < 6) {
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
