#include "app/RegisterScreens.h"

#include "app/AppContext.h"
#include "shell/MDIForm1.h"

namespace fx {

void RegisterScreens(AppContext& ctx, MDIForm1& frame) {
    // Each subsystem adds its screens here, e.g. frame.registerScreen(screens::kViewer, ...).
    Q_UNUSED(ctx);
    Q_UNUSED(frame);
}

}  // namespace fx
