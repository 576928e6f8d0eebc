// The service tools' screens, registered with the main frame under their names.
#pragma once

namespace fx {
struct AppContext;
class MDIForm1;
} // namespace fx

namespace fx::service {

void RegisterServiceScreens(AppContext& ctx, MDIForm1& frame);

} // namespace fx::service
