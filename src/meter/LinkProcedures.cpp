#include "meter/LinkProcedures.h"

#include "meter/Telegrams.h"
#include "store/StationFolder.h"
#include "store/StationProfile.h"

#include <QPointer>

namespace fx::meter {

namespace {

// A screen may close inside a wait and take its port with it; every wait is followed by this check, so a
// procedure never touches a port that is gone.
bool waitAlive(Clock& clock, int ms, const QPointer<serial::Port>& port) {
    clock.waitMs(ms);
    return !port.isNull();
}

} // namespace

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

int OpenMeterPort(serial::Port& port, const PortConfig& cfg, Prompter& prompter) {
    setUpPort(port, cfg);
    if (!port.open().ok()) {
        prompter.message(QStringLiteral("Port Already open"), PromptIcon::None);
        return 1;
    }
    port.setRtsEnable(true);
    port.setDtrEnable(false);
    port.setRThreshold(2);
    return 0;
}

int IdentifyMeter(serial::Port& port, Clock& clock) {
    constexpr int kAttempts = 5, kPolls = 3, kReplyLength = 14; // "#MN" + 10 letters + terminator
    const QPointer<serial::Port> guard(&port);
    port.setRThreshold(0); // no receive events while polling
    QByteArray reply;      // the last reply read; it survives into the next attempt
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (!port.portOpen()) return 0;
        port.input();
        if (attempt == kAttempts && !waitAlive(clock, 1000, guard)) return 0;
        if (!port.output(kCmdModelName).ok()) return 0;
        for (int poll = 0; poll < kPolls; ++poll) {
            if (!port.portOpen()) return 0;
            if (port.inBufferCount() >= kReplyLength) {
                reply = port.input();
                break;
            }
            if (!waitAlive(clock, 300, guard)) return 0;
        }
        if (reply.size() > 5 && reply.mid(3, reply.size() - 4) == kModelName) {
            port.setRThreshold(2);
            return 1;
        }
    }
    if (!port.portOpen()) return 0;
    port.setRThreshold(2);
    return 0;
}

void QueryVehicleClass(serial::Port& port, Clock& clock, TrialValues& tv) {
    const QPointer<serial::Port> guard(&port);
    port.setRThreshold(0);
    tv.RpmTolerance = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!port.output(kCmdVehicleClass).ok()) return;
        for (int poll = 0; poll < 31; ++poll) {
            if (port.inBufferCount() > 2) {
                if (!waitAlive(clock, 100, guard)) return; // let the whole reply arrive
                const QByteArray reply = port.input();
                // The class digit is the 4th character ("#VT4"); a shorter reply counts as "not 4".
                tv.RpmTolerance = reply.size() >= 4 && reply[3] == '4' ? 300 : 500;
                return;
            }
            if (!port.portOpen()) return;
            if (!waitAlive(clock, 10, guard)) return;
        }
    }
}

int CheckCommunication(serial::Port& port, Clock& clock, const std::function<bool()>& escRequested,
                       const std::function<void()>& onAnswer) {
    const QPointer<serial::Port> guard(&port);
    bool answered = false;
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (escRequested && escRequested()) break;
        if (attempt > 0) port.output(kCmdCommCheckV);
        for (int poll = 0; poll < 4; ++poll) {
            if (port.inBufferCount() < 3) {
                if (answered) return 1;
                if (!waitAlive(clock, 600, guard)) return 0;
                continue;
            }
            const QByteArray text = port.input();
            if (text.contains("#CC") || text.contains("#CV")) {
                if (!answered && onAnswer) onAnswer();
                if (!guard) return 0;
                answered = true;
            }
        }
    }
    return answered ? 1 : 0;
}

KeepAliveTimer::KeepAliveTimer(serial::Port& port, Clock& clock) : m_timer(clock.createTimer()) {
    m_timer->setCallback([&port] {
        if (port.portOpen()) port.output(kCmdCommCheckC);
    });
}

} // namespace fx::meter
