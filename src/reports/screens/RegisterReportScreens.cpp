/*
 * Tells the main frame how to create each report screen, under the name by which other code opens
 * it. Registration creates no screen: each entry holds a function that makes a new one when it is
 * opened and pushes it onto the frame together with its opener. The report menus look these names
 * up before opening a screen.
 */
#include "reports/screens/RegisterReportScreens.h"

#include "reports/screens/FrmDaily.h"
#include "reports/screens/FrmFeeReport.h"
#include "reports/screens/FrmResultwise.h"
#include "reports/screens/FrmYearly.h"
#include "reports/screens/Frmdailyrep.h"
#include "reports/screens/ReportMenu.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenNames.h"
#include "station/AppContext.h"
#include "station/ScreenRequests.h"

namespace fx::reports {

// The functions keep references to ctx and frame, so both must outlive the registrations.
void RegisterReportScreens(AppContext& ctx, MDIForm1& frame) {
    frame.registerScreen(QString::fromLatin1(fx::screens::kReportMenu),
                         [&ctx, &frame](QWidget* opener) { frame.push(new FrmReport(ctx), opener); });
    frame.registerScreen(QString::fromLatin1(fx::screens::kDelhiReportMenu),
                         [&ctx, &frame](QWidget* opener) { frame.push(new FrmDelhiReport(ctx), opener); });
    // The daily screens are built from a StatementRequest, so they are opened with one, as
    // ReportMenu::openPeriodScreen does; the other screens take no request.
    frame.registerScreen<StatementRequest>(QString::fromLatin1(screens::kDaily),
                                           [&ctx, &frame](const StatementRequest& r, QWidget* opener) {
                                               frame.push(new FrmDaily(ctx, r), opener);
                                           });
    frame.registerScreen<StatementRequest>(QString::fromLatin1(screens::kDailyRep),
                                           [&ctx, &frame](const StatementRequest& r, QWidget* opener) {
                                               frame.push(new Frmdailyrep(ctx, r), opener);
                                           });
    frame.registerScreen(QString::fromLatin1(screens::kYearly),
                         [&ctx, &frame](QWidget* opener) { frame.push(new FrmYearly(ctx), opener); });
    frame.registerScreen(QString::fromLatin1(screens::kFeeReport),
                         [&ctx, &frame](QWidget* opener) { frame.push(new FrmFeeReport(ctx), opener); });
    frame.registerScreen(QString::fromLatin1(screens::kResultwise),
                         [&ctx, &frame](QWidget* opener) { frame.push(new FrmResultwise(ctx), opener); });
}

} // namespace fx::reports
