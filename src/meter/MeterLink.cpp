/*
 * Turns receive events of the port into text for the subclass's judge(), which passes it on to
 * decodeReceived(). One receive() runs at a time, guarded by m_handling; events that arrive
 * meanwhile are only noted in m_eventPending. Text handed over by m_pieces' own callback skips
 * that path and is judged as malformed.
 */
#include "meter/MeterLink.h"

#include "meter/Telegrams.h"

#include <utility>

namespace fx::meter {

MeterLink::MeterLink(serial::Port& port, Clock& clock, Prompter& prompter, TrialValues& tv, PortConfig cfg,
                     QString message, QObject* parent)
    : QObject(parent), m_port(port), m_clock(clock), m_prompter(prompter), m_tv(tv), m_cfg(std::move(cfg)),
      m_message(std::move(message)),
      m_pieces(clock, [this](QByteArray text) { m_tasks.start(judgeKept(std::move(text), true)); }) {
    connect(&m_port, &serial::Port::onComm, this, &MeterLink::onComm);
}

MeterLink::~MeterLink() {
    *m_alive = false;
    m_tasks.cancel();
}

// A cancelled receive() does not reach its own resets, so both flags are cleared here; with
// m_handling left set, onComm() would start no further handler.
void MeterLink::cancel() {
    m_tasks.cancel();
    m_handling = false;
    m_eventPending = false;
}

void MeterLink::setMessage(const QString& text) {
    m_message = text;
    emit messageChanged(text);
}

void MeterLink::onComm(int event) {
    if (event != serial::kEvReceive) return;
    m_pieces.holdQuietTimer();
    if (m_handling) {
        m_eventPending = true;
        return;
    }
    m_tasks.start(receive());
}

Task<> MeterLink::receive() {
    const std::shared_ptr<bool> alive = m_alive;
    m_handling = true;
    for (;;) {
        m_eventPending = false;
        co_await after(m_clock, settleMs());
        bool whole = true;
        if (m_port.portOpen()) {
            BlockPieces::Joined joined = m_pieces.join(m_port.input());
            whole = joined.kind != BlockPieces::Joined::Arriving; // else a block is still arriving
            m_malformed = joined.kind == BlockPieces::Joined::Malformed;
            if (whole) m_state.receiveText = std::move(joined.text);
        }
        if (whole) {
            co_await judge();
            if (!*alive) co_return;
        }
        const int threshold = m_port.rThreshold();
        // The threshold is read after judge(), which may have set it to 0. A noted event whose
        // characters were already read does not loop again: with a threshold of 10 and 4
        // characters left, the handler ends.
        if (!m_eventPending || !m_port.portOpen() || threshold <= 0 || m_port.inBufferCount() < threshold)
            break;
    }
    m_handling = false;
    m_eventPending = false;
}

Task<> MeterLink::judgeKept(QByteArray text, bool malformed) {
    m_state.receiveText = std::move(text);
    m_malformed = malformed;
    co_await judge();
}

std::optional<DecodeOutcome> MeterLink::decodeReceived() {
    const std::shared_ptr<bool> alive = m_alive;
    // The exchange clears the flag, so that the rejection applies to this buffer only.
    const DecodeOutcome out =
        std::exchange(m_malformed, false) ? rejectBuffer(m_state) : SEPERATE_DATA(m_state, m_tv);
    if (out.sendResendRequest) m_port.output(kCmdResendData);
    if (out.summary) setMessage(*out.summary);
    // The box comes last because the link may be destroyed while it is open; after it only locals
    // are touched.
    if (out.errorMessage) m_prompter.message(*out.errorMessage, PromptIcon::Error);
    if (!*alive) return std::nullopt;
    return out;
}

} // namespace fx::meter
