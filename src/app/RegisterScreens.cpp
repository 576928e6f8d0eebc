#include "app/RegisterScreens.h"

#include "certificates/screens/OpenCertificateViewer.h"
#include "masters/screens/RegisterMasterScreens.h"
#include "reports/screens/RegisterReportScreens.h"
#include "service/screens/RegisterServiceScreens.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenNames.h"
#include "station/AppContext.h"
#include "store/SerialFormat.h"
#include "testing/screens/FrmEntry.h"
#include "testing/screens/FrmSelectCam.h"
#include "testing/screens/TestRunScreens.h"

namespace fx {

void RegisterScreens(AppContext& ctx, MDIForm1& frame) {
    // Each subsystem adds its screens here, e.g. frame.registerScreen(screens::kViewer, ...).
    RegisterTestRunScreens(ctx, frame); // ENTER on the main screen starts a test
    cert::RegisterCertificateScreens(ctx, frame);
    service::RegisterServiceScreens(ctx, frame); // the service console and its tools
    reports::RegisterReportScreens(ctx, frame);  // the Report button of the special options
    // Serial-number format: built at start-up after the profile.
    ctx.loadSerialFormat = [&ctx] {
        if (ctx.mainDb) LoadSerialFormat(*ctx.mainDb, ctx.profile, ctx.clock);
    };
    // Master menu, settings menu, serial-number format, profile editor, password change, categories, state
    // codes.
    RegisterMasterScreens(ctx, frame);
    // The camera choice of the master menu and the service console.
    frame.registerScreen(QLatin1String(screens::kCameraChoice), [&ctx, &frame](QWidget* opener) {
        auto* choice = new FrmSelectCam(ctx, opener);
        frame.push(choice, opener);
        choice->load();
    });
}

} // namespace fx
