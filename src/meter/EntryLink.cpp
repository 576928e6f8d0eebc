#include "meter/EntryLink.h"

#include "meter/Telegrams.h"

namespace fx::meter {

EntryLink::EntryLink(serial::Port& port, Clock& clock, Prompter& prompter, TrialValues& tv, PortConfig cfg,
                     QObject* parent)
    : MeterLink(port, clock, prompter, tv, std::move(cfg), QString(), parent), m_keepAlive(port, clock) {}

EntryLink::~EntryLink() {
    m_tasks.cancel(); // before the keep-alive goes
}

Task<bool> EntryLink::check_commport() {
    if (m_port.portOpen()) {
        m_port.setRThreshold(0);
        co_return true;
    }
    setUpPort(m_port, m_cfg);
    const serial::PortError err = m_port.open();
    if (!err.ok()) {
        // A port that did not open is never reported as open: any error other than "in use" shows its
        // text first, as "invalid port" does.
        const std::shared_ptr<bool> alive = m_alive;
        if (err.code != serial::kPortInUse) m_prompter.message(err.text, PromptIcon::Information);
        if (*alive) emit portInUseFrameVisible(true);
        co_return false;
    }
    const std::shared_ptr<bool> alive = m_alive;
    m_port.setRtsEnable(true);
    m_port.setDtrEnable(false);
    m_port.setRThreshold(0);
    emit portInUseFrameVisible(false);
    m_prompter.message(kStartTest, PromptIcon::Information);
    if (!*alive) co_return false;
    startKeepAlive(1000);
    co_await after(m_clock, 500);
    setMessage(kChecking);
    emit messageFrameVisible(true);
    co_return true;
}

Task<bool> EntryLink::CheckCommunication() {
    return meter::CheckCommunication(
        m_port, m_clock, [this] { return m_escRequested != 0; },
        [this] {
            stopKeepAlive();
            setMessage(kEstablished);
        });
}

Task<bool> EntryLink::armForResult() {
    m_port.input();
    QString identity; // in the task's frame: it lives as long as the identification
    const bool identified = co_await IdentifyMeter(m_port, m_clock, &identity);
    // The stored test names the meter that identified itself for it.
    m_tv.MeterIdentity = identified ? identity : QString();
    // No receive events from a meter that did not give our model name: the operator leaves with ESC.
    m_port.setRThreshold(identified ? 10 : 0);
    co_return identified;
}

Task<> EntryLink::judge() {
    const QByteArray text = m_state.receiveText;
    if (!m_malformed) {
        if (text.size() < 3 || text.contains("CV") || !text.contains(kTerminator)) co_return;
        if (!holdsResultCodes(text)) co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    const qsizetype length = text.size();
    const std::optional<DecodeOutcome> out = decodeReceived();
    if (!out || !out->decoded) co_return;
    emit blockDecoded();
    if (!*alive) co_return;
    if (length > 20 && m_state.FormatErrorCount < 6) {
        co_await QueryVehicleClass(m_port, m_clock, m_tv);
        emit blockAccepted();
    }
}

} // namespace fx::meter
