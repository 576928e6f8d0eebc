#include "app/RegisterScreens.h"

#include "station/AppContext.h"
#include "certificates/screens/OpenCertificateViewer.h"
#include "masters/SerialFormat.h"
#include "masters/screens/FrmLastSno.h"
#include "masters/screens/FrmSerialNo.h"
#include "service/screens/RegisterServiceScreens.h"
#include "shell/MDIForm1.h"
#include "testing/screens/TestRunScreens.h"

namespace fx {

void RegisterScreens(AppContext& ctx, MDIForm1& frame) {
    // Each subsystem adds its screens here, e.g. frame.registerScreen(screens::kViewer, ...).
    RegisterTestRunScreens(ctx, frame);  // ENTER on the main screen starts a test
    cert::RegisterCertificateScreens(ctx, frame);
    service::RegisterServiceScreens(ctx, frame);  // the service console and its tools
    // Serial-number format: built at start-up after the profile; its two screens open from the settings menu
    // and the service console.
    ctx.loadSerialFormat = [&ctx] {
        if (ctx.mainDb) LoadSerialFormat(*ctx.mainDb, ctx.profile, ctx.clock);
    };
    frame.registerScreen(QStringLiteral("FrmSerialNo"),
                         [&ctx, &frame](QWidget* opener) { frame.push(new FrmSerialNo(ctx), opener); });
    frame.registerScreen(QStringLiteral("FrmLastSno"),
                         [&ctx, &frame](QWidget* opener) { frame.push(new FrmLastSno(ctx), opener); });
}

}  // namespace fx
