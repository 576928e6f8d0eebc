/*
 * Enters the service screens in the main frame's table of names. Nothing is built here: each
 * opener creates a new screen when its name is opened and pushes it over the opener. The lambdas
 * keep references, so ctx and frame must outlive the registrations.
 */
#include "service/screens/RegisterServiceScreens.h"

#include "service/screens/FrmCleanup.h"
#include "service/screens/FrmSerialCheck.h"
#include "service/screens/FrmService.h"
#include "service/screens/FrmViewD.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenNames.h"

namespace fx::service {

void RegisterServiceScreens(AppContext& ctx, MDIForm1& frame) {
    frame.registerScreen(QString::fromLatin1(screens::kServiceConsole), [&ctx, &frame](QWidget* opener) {
        // Hides the opener; the other screens use push's default mode.
        frame.push(new FrmService(ctx), opener, MDIForm1::OpenerMode::Hide);
    });
    frame.registerScreen(QLatin1String(screens::kSerialCheck),
                         [&ctx, &frame](QWidget* opener) { frame.push(new FrmSerialCheck(ctx), opener); });
    frame.registerScreen(QLatin1String(screens::kCleanup),
                         [&ctx, &frame](QWidget* opener) { frame.push(new FrmCleanup(ctx), opener); });
    frame.registerScreen(QLatin1String(screens::kViewArchive),
                         [&ctx, &frame](QWidget* opener) { frame.push(new FrmViewD(ctx), opener); });
}

} // namespace fx::service
