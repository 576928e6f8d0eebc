#include "meter/MeterLink.h"

#include "meter/Telegrams.h"

namespace fx::meter {

MeterLink::MeterLink(serial::Port& port, Clock& clock, Prompter& prompter, TrialValues& tv, PortConfig cfg,
                     QString message, QObject* parent)
    : QObject(parent), m_port(port), m_clock(clock), m_prompter(prompter), m_tv(tv), m_cfg(std::move(cfg)),
      m_message(std::move(message)), m_pieces(clock, [this](QByteArray text) {
          m_state.receiveText = std::move(text);
          judge();
      }) {
    connect(&m_port, &serial::Port::onComm, this, &MeterLink::onComm);
}

MeterLink::~MeterLink() {
    *m_alive = false;
}

void MeterLink::setMessage(const QString& text) {
    m_message = text;
    emit messageChanged(text);
}

bool MeterLink::wait(int ms) {
    const std::shared_ptr<bool> alive = m_alive;
    m_clock.waitMs(ms);
    return *alive;
}

void MeterLink::onComm(int event) {
    if (event != serial::kEvReceive) return;
    m_pieces.holdQuietTimer();
    if (!wait(settleMs())) return;
    if (m_port.portOpen()) {
        std::optional<QByteArray> text = m_pieces.join(m_port.input());
        if (!text) return; // a block is still arriving
        m_state.receiveText = std::move(*text);
    }
    judge();
}

std::optional<DecodeOutcome> MeterLink::decodeReceived() {
    const std::shared_ptr<bool> alive = m_alive;
    const DecodeOutcome out = SEPERATE_DATA(m_state, m_tv);
    if (out.sendResendRequest) m_port.output(kCmdResendData);
    if (out.summary) setMessage(*out.summary);
    if (out.errorMessage) m_prompter.message(*out.errorMessage, PromptIcon::Error);
    if (!*alive) return std::nullopt;
    return out;
}

} // namespace fx::meter
