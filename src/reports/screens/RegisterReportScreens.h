// Registers the report menus and period screens with the main frame.
#pragma once

namespace fx {
struct AppContext;
class MDIForm1;
} // namespace fx

namespace fx::reports {

void RegisterReportScreens(AppContext& ctx, MDIForm1& frame);

} // namespace fx::reports
