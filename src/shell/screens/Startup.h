// Wires the start-up into the main frame: one second after it is shown, the initialising screen runs.
#pragma once

namespace fx {

struct AppContext;
class MDIForm1;

void InstallStartup(AppContext& ctx, MDIForm1& frame);

} // namespace fx
