#include "shell/screens/Startup.h"

#include "shell/MDIForm1.h"
#include "shell/screens/FrmBlack.h"
#include "station/AppContext.h"

namespace fx {

void InstallStartup(AppContext& ctx, MDIForm1& frame) {
    ctx.frame = &frame;
    frame.setStartStep([&ctx, &frame] { frame.push(new FrmBlack(ctx)); });
}

} // namespace fx
