// The serial port control a test screen opens for the meter, and where the meter hangs.
#pragma once

#include "meter/LinkProcedures.h"
#include "platform/serial/Port.h"

#include <memory>

namespace fx {

struct AppContext;

// A fresh port control: the context's factory (a scripted meter in tests), else the system's port.
std::unique_ptr<serial::Port> MakeMeterPort(AppContext& ctx);
// The station's port number and baud flag, or the device path of the installation settings.
meter::PortConfig MeterPortConfig(const AppContext& ctx);

} // namespace fx
