#include "meter/EntryLink.h"

#include "meter/Telegrams.h"

namespace fx::meter {

EntryLink::EntryLink(serial::Port& port, Clock& clock, Prompter& prompter, TrialValues& tv, PortConfig cfg,
                     QObject* parent)
    : MeterLink(port, clock, prompter, tv, std::move(cfg), QString(), parent), m_keepAlive(port, clock) {}

EntryLink::~EntryLink() = default;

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

void EntryLink::judge() {
    const QByteArray& text = m_state.receiveText;
    if (text.size() < 3 || text.contains("CV") || !text.contains(kTerminator)) return;
    if (!holdsResultCodes(text)) return;
    const std::shared_ptr<bool> alive = m_alive;
    const qsizetype length = text.size();
    const std::optional<DecodeOutcome> out = decodeReceived();
    if (!out || out->status != 1) return;
    emit blockDecoded();
    if (!*alive) return;
    if (length > 20 && m_state.FormatErrorCount < 6) {
        QueryVehicleClass(m_port, m_clock, m_tv);
        if (!*alive) return;
        emit blockAccepted();
    }
}

} // namespace fx::meter
