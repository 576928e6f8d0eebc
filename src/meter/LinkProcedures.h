// Opening the meter's port and the exchanges every screen with a link runs: identification by model
// name, the vehicle-class query, the handshake. The exchanges are tasks: each wait ends the step and the
// next one runs on the clock, inside the task scope of the link that started them.
#pragma once

#include "platform/clock/Clock.h"
#include "platform/clock/Task.h"
#include "platform/serial/Port.h"
#include "platform/ui/Prompter.h"
#include "station/TrialValues.h"

#include <functional>

namespace fx {
struct StationProfile;
struct StationSettings;
} // namespace fx

namespace fx::meter {

// Where the meter hangs: the station's port number and baud flag, or a device path from the settings.
struct PortConfig {
    int commPort = 1;
    bool baud9600 = false;
    QString device; // empty: the port number
};

PortConfig portConfigFor(const StationProfile& profile, const StationSettings& settings);
QString lineSettingsFor(bool baud9600); // "9600,N,8,1" or "4800,N,8,1"
// CommPort, device and Settings from the configuration; does not open.
void setUpPort(serial::Port& port, const PortConfig& cfg);

// Communication screen: true when the port is open (receive events from 2 characters on), false after
// "Port Already open" was shown.
bool OpenMeterPort(serial::Port& port, const PortConfig& cfg, Prompter& prompter);

// The port and clock are the caller's and outlive the task (the task belongs to the port's owner).

// True when the meter answered "QMN" with the model name within 5 attempts. Leaves RThreshold at 2;
// a port that fails (closes) on the way ends it at once with false and RThreshold as it was. `identity`
// (when given; it must outlive the task) gets the name the accepted reply carried.
Task<bool> IdentifyMeter(serial::Port& port, Clock& clock, QString* identity = nullptr);

// Asks "VT" up to 3 times: RpmTolerance 300 for vehicle class 4, 500 for any other reply, 0 without one.
Task<> QueryVehicleClass(serial::Port& port, Clock& clock, TrialValues& tv);

// The handshake: up to 10 attempts (the first only listens, the others send "QCV"), each polling 4 times
// 600 ms for "#CC" or "#CV". escRequested is read before every attempt; onAnswer runs when the reply is
// seen. True when the meter answered.
Task<bool> CheckCommunication(serial::Port& port, Clock& clock, std::function<bool()> escRequested,
                              std::function<void()> onAnswer);

// The keep-alive of the entry screen: "QCC" on every tick while the port is open.
class KeepAliveTimer {
public:
    KeepAliveTimer(serial::Port& port, Clock& clock);
    void start(int intervalMs = 1000) { m_timer->start(intervalMs); }
    void stop() { m_timer->start(0); } // interval 0 stops it
    bool isActive() const { return m_timer->isActive(); }

private:
    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace fx::meter
