#include "testing/screens/MeterPort.h"

#include "platform/serial/SystemPort.h"
#include "station/AppContext.h"

namespace fx {

std::unique_ptr<serial::Port> MakeMeterPort(AppContext& ctx) {
    if (ctx.makeMeterPort) return ctx.makeMeterPort();
    return std::make_unique<serial::SystemPort>();
}

meter::PortConfig MeterPortConfig(const AppContext& ctx) {
    return meter::portConfigFor(ctx.profile, ctx.settings);
}

} // namespace fx
