/*
 * Configures and opens the meter's serial port and runs the request and reply exchanges as
 * coroutines. Each one polls the input buffer between waits on the clock instead of relying on
 * receive events. Identification and the class query set the receive threshold to 0 for this
 * themselves; the handshake leaves it as its caller set it.
 */
#include "meter/LinkProcedures.h"

#include "meter/Telegrams.h"
#include "store/StationFolder.h"
#include "store/StationProfile.h"

namespace fx::meter {

// A device of blanks trims to empty, which selects the port number instead.
PortConfig portConfigFor(const StationProfile& profile, const StationSettings& settings) {
    return {profile.CommPort, profile.Baud9600 == 1, settings.meterDevice.trimmed()};
}

QString lineSettingsFor(bool baud9600) {
    return baud9600 ? QStringLiteral("9600,N,8,1") : QStringLiteral("4800,N,8,1");
}

void setUpPort(serial::Port& port, const PortConfig& cfg) {
    port.setCommPort(cfg.commPort);
    port.setDevice(cfg.device);
    port.setSettings(lineSettingsFor(cfg.baud9600));
}

bool OpenMeterPort(serial::Port& port, const PortConfig& cfg, Prompter& prompter) {
    setUpPort(port, cfg);
    if (!port.open().ok()) {
        prompter.message(QStringLiteral("Port Already open"), PromptIcon::None);
        return false;
    }
    port.setRtsEnable(true);
    port.setDtrEnable(false);
    port.setRThreshold(2);
    return true;
}

Task<bool> IdentifyMeter(serial::Port& port, Clock& clock, QString* identity) {
    constexpr int kAttempts = 5, kPolls = 3, kReplyLength = 14; // "#MN" + 10 letters + terminator
    port.setRThreshold(0);                                      // no receive events while polling
    QByteArray reply; // the last reply read; it survives into the next attempt
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (!port.portOpen()) co_return false;
        // Empties the buffer, so that leftovers of an earlier exchange do not count towards the 14
        // characters.
        port.input();
        if (attempt == kAttempts) co_await after(clock, 1000);
        if (!port.output(kCmdModelName).ok()) co_return false;
        for (int poll = 0; poll < kPolls; ++poll) {
            if (!port.portOpen()) co_return false;
            if (port.inBufferCount() >= kReplyLength) {
                reply = port.input();
                break;
            }
            co_await after(clock, 300);
        }
        // Cuts three characters off the front and one off the end: a 14-character reply leaves
        // characters 4 to 13, the ten letters to compare.
        if (reply.size() > 5 && reply.mid(3, reply.size() - 4) == kModelName) {
            if (identity) *identity = QString::fromLatin1(reply.mid(3, reply.size() - 4));
            port.setRThreshold(2);
            co_return true;
        }
    }
    if (!port.portOpen()) co_return false;
    port.setRThreshold(2);
    co_return false;
}

Task<> QueryVehicleClass(serial::Port& port, Clock& clock, TrialValues& tv) {
    port.setRThreshold(0);
    // Zeroed before the first send, so an exit without a reply leaves 0.
    tv.RpmTolerance = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!port.output(kCmdVehicleClass).ok()) co_return;
        // 31 polls of 10 ms give each request about 310 ms, so three unanswered ones take roughly
        // 0.9 s.
        for (int poll = 0; poll < 31; ++poll) {
            if (port.inBufferCount() > 2) {
                co_await after(clock, 100); // let the whole reply arrive
                const QByteArray reply = port.input();
                // The class digit is the 4th character ("#VT4"); a shorter reply counts as "not 4".
                tv.RpmTolerance = reply.size() >= 4 && reply[3] == '4' ? 300 : 500;
                co_return;
            }
            if (!port.portOpen()) co_return;
            co_await after(clock, 10);
        }
    }
}

Task<bool> CheckCommunication(serial::Port& port, Clock& clock, std::function<bool()> escRequested,
                              std::function<void()> onAnswer) {
    bool answered = false;
    // Ten silent attempts of 4 x 600 ms take 24 s. ESC and a closed port are noticed only between
    // attempts, so up to 2.4 s late.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (escRequested && escRequested()) break;
        if (!port.portOpen()) break; // the line went away
        if (attempt > 0) port.output(kCmdCommCheckV);
        for (int poll = 0; poll < 4; ++poll) {
            if (port.inBufferCount() < 3) {
                // The answer alone does not end the handshake: it returns once fewer than three
                // characters remain, so replies queued behind the first are read out before.
                if (answered) co_return true;
                co_await after(clock, 600);
                continue;
            }
            const QByteArray text = port.input();
            if (text.contains("#CC") || text.contains("#CV")) {
                if (!answered && onAnswer) onAnswer();
                answered = true;
            }
        }
    }
    co_return answered;
}

KeepAliveTimer::KeepAliveTimer(serial::Port& port, Clock& clock) : m_timer(clock.createTimer()) {
    // The callback holds the port by reference, so the port must outlive this timer.
    m_timer->setCallback([&port] {
        if (port.portOpen()) port.output(kCmdCommCheckC);
    });
}

} // namespace fx::meter
