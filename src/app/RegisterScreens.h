// Registers the screens of every subsystem with the main frame, by the names the shell opens them with.
#pragma once

namespace fx {

struct AppContext;
class MDIForm1;

// One line per subsystem's registration function (see shell/ScreenNames.h for the names the shell opens).
void RegisterScreens(AppContext& ctx, MDIForm1& frame);

} // namespace fx
