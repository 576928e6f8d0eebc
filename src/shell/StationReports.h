// The report services every report window and direct print of the station uses.
#pragma once

#include "platform/report/ReportPrinter.h"

namespace fx {

struct AppContext;

// Clock, prompter, print folder and the main frame as host: a report window opens as a screen on the frame's
// stack and the frame's "Exit" item closes it.
report::ReportServices stationReportServices(AppContext& ctx);

} // namespace fx
