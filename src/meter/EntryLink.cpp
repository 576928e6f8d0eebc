#include "meter/EntryLink.h"

#include "meter/Telegrams.h"

namespace fx::meter {

EntryLink::EntryLink(serial::Port& port, Clock& clock, Prompter& prompter, TrialValues& tv, PortConfig cfg,
                     QObject* parent)
    : QObject(parent), m_port(port), m_clock(clock), m_prompter(prompter), m_tv(tv), m_cfg(std::move(cfg)),
      m_keepAlive(port, clock), m_pieces(clock, [this](QByteArray text) {
          m_state.receiveText = std::move(text);
          judge();
      }) {
    connect(&m_port, &serial::Port::onComm, this, &EntryLink::onComm);
}

EntryLink::~EntryLink() {
    *m_alive = false;
}

bool EntryLink::wait(int ms) {
    const std::shared_ptr<bool> alive = m_alive;
    m_clock.waitMs(ms);
    return *alive;
}

void EntryLink::setMessage(const QString& text) {
    m_message = text;
    emit messageChanged(text);
}

int EntryLink::check_commport() {
    if (m_port.portOpen()) {
        m_port.setRThreshold(0);
        return 1;
    }
    setUpPort(m_port, m_cfg);
    const serial::PortError err = m_port.open();
    if (!err.ok()) {
        // A port that did not open is never reported as open: any error other than "in use" shows its
        // text first, as "invalid port" does.
        if (err.code != serial::kPortInUse) m_prompter.message(err.text, PromptIcon::Information);
        emit portInUseFrameVisible(true);
        return 0;
    }
    const std::shared_ptr<bool> alive = m_alive;
    m_port.setRtsEnable(true);
    m_port.setDtrEnable(false);
    m_port.setRThreshold(0);
    emit portInUseFrameVisible(false);
    m_prompter.message(kStartTest, PromptIcon::Information);
    if (!*alive) return 0;
    startKeepAlive(1000);
    if (!wait(500)) return 0;
    setMessage(kChecking);
    emit messageFrameVisible(true);
    return 1;
}

int EntryLink::CheckCommunication() {
    const std::shared_ptr<bool> alive = m_alive;
    return meter::CheckCommunication(
        m_port, m_clock, [this, alive] { return !*alive || m_escRequested != 0; },
        [this] {
            stopKeepAlive();
            setMessage(kEstablished);
        });
}

int EntryLink::armForResult() {
    m_port.input();
    const int identified = IdentifyMeter(m_port, m_clock);
    if (identified == 1) m_port.setRThreshold(10);
    return identified;
}

void EntryLink::onComm(int event) {
    if (event != serial::kEvReceive) return;
    m_pieces.holdQuietTimer();
    if (!wait(1000)) return; // so that a whole block has arrived
    if (m_port.portOpen()) {
        std::optional<QByteArray> text = m_pieces.join(m_port.input());
        if (!text) return; // a block is still arriving
        m_state.receiveText = std::move(*text);
    }
    judge();
}

void EntryLink::judge() {
    const QByteArray& text = m_state.receiveText;
    if (text.size() < 3 || text.contains("CV") || !text.contains(kTerminator)) return;
    if (!holdsResultCodes(text)) return;
    const std::shared_ptr<bool> alive = m_alive;
    const qsizetype length = text.size();
    const DecodeOutcome out = SEPERATE_DATA(m_state, m_tv);
    if (out.sendResendRequest) m_port.output(kCmdResendData);
    if (out.summary) setMessage(*out.summary);
    if (out.errorMessage) m_prompter.message(*out.errorMessage, PromptIcon::Error);
    if (!*alive || out.status != 1) return;
    emit blockDecoded();
    if (!*alive) return;
    if (length > 20 && m_state.FormatErrorCount < 6) {
        QueryVehicleClass(m_port, m_clock, m_tv);
        if (!*alive) return;
        emit blockAccepted();
    }
}

} // namespace fx::meter
