/*
 * Polls the meter every second until it answers, and sorts what arrives into replies and result
 * blocks. judge() sends a reply to answerReceived(), which ends the polling and identifies the
 * meter, and a block to decodeBlock(), which announces an accepted one. The received text and the
 * format error count pass between them in m_state; at six errors judge() closes the port.
 */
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

CommunicationLink::~CommunicationLink() {
    m_tasks.cancel(); // before the polling timer goes
}

bool CommunicationLink::OpenMeterPort() {
    return meter::OpenMeterPort(m_port, m_cfg, m_prompter);
}

void CommunicationLink::begin() {
    // A new check starts without the error count, text or half-received block of the one before.
    m_state = ReceiveState{};
    m_pieces.clear();
    m_poll->start(1000);
}

void CommunicationLink::requestData() {
    if (m_port.portOpen()) m_port.output(kCmdResendData);
}

Task<> CommunicationLink::judge() {
    // A copy of the shared flag, because this object can be destroyed while a co_await is pending;
    // it is tested before any member is used again.
    const std::shared_ptr<bool> alive = m_alive;
    const QByteArray text = m_state.receiveText;
    if (text.size() >= 3 || m_malformed) {
        if (m_malformed || (!text.contains("CV") && text.contains(kTerminator))) {
            if (m_malformed || holdsResultCodes(text)) co_await decodeBlock();
        } else {
            co_await answerReceived();
        }
        if (!*alive) co_return;
    }
    if (m_state.FormatErrorCount >= 6 && m_port.portOpen()) {
        m_port.close();
        emit formatErrorsExceeded();
    }
}

Task<> CommunicationLink::decodeBlock() {
    const std::shared_ptr<bool> alive = m_alive;
    // Measured before decodeReceived() works on the same state. A block of exactly 20 characters
    // is not accepted, even if it decodes.
    const qsizetype length = m_state.receiveText.size();
    const std::optional<DecodeOutcome> out = decodeReceived();
    if (!out) co_return;
    if (out->decoded && length > 20 && m_state.FormatErrorCount < 6) {
        co_await QueryVehicleClass(m_port, m_clock, m_tv);
        emit blockAccepted();
    }
}

// A reply to the polling: the two characters after the first "#", in any case, are "CV" or "CC".
Task<> CommunicationLink::answerReceived() {
    const QByteArray& text = m_state.receiveText;
    // Without a "#" indexOf() gives -1 and the code is read from position 0, so "cv1" yields "CV"
    // just as "#cv1" does. The code is a copy and outlasts the clearing of the received text
    // below.
    const QByteArray code = text.mid(text.indexOf('#') + 1, 2).toUpper();
    if (code != "CV" && code != "CC") co_return;
    stopPolling();
    m_port.setRThreshold(0);
    m_state.code.clear();
    setMessage(kEstablished);
    m_state.receiveText.clear();
    m_port.setRThreshold(3);
    // The result is dropped: input still waiting at this point is not judged.
    m_port.input();
    co_await after(m_clock, 2000);
    // The port may have been closed during the two-second wait, so it is checked again.
    if (m_port.portOpen()) co_await IdentifyMeter(m_port, m_clock);
}

} // namespace fx::meter
