// Registers the masters and settings screens with the main frame under their names.
#pragma once

namespace fx {

struct AppContext;
class MDIForm1;

void RegisterMasterScreens(AppContext& ctx, MDIForm1& frame);

} // namespace fx
