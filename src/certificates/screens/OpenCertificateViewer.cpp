#include "certificates/screens/OpenCertificateViewer.h"

#include "certificates/CertificatePositions.h"
#include "certificates/screens/FrmFitness.h"
#include "certificates/screens/FrmReportshow.h"
#include "certificates/screens/PositionEditor.h"
#include "certificates/screens/PrintFormat.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenNames.h"
#include "station/AppContext.h"
#include "station/ScreenRequests.h"

namespace fx::cert {

FrmReportshow* openCertificateViewer(AppContext& ctx, const ViewerRequest& request, QWidget* opener) {
    auto* viewer = new FrmReportshow(ctx, request);
    MDIForm1* frame = ctx.frame;
    const ViewerMode mode = request.mode;
    QObject::connect(viewer, &FrmReportshow::closed, viewer, [viewer, frame, mode] {
        if (!frame) {
            viewer->close();
            viewer->deleteLater();
            return;
        }
        frame->closeScreen(viewer);
        // After a test the main screen takes over, whoever opened the viewer.
        if (mode == kJustCompleted && frame->topScreen()) frame->topScreen()->setFocus();
    });
    if (frame) {
        frame->push(viewer, opener);
    } else {
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->show();
    }
    return viewer;
}

void RegisterCertificateScreens(AppContext& ctx, MDIForm1& frame) {
    InstallPositionLoaders(ctx);
    RegisterPositionEditors(ctx, frame);
    RegisterPrintFormat(ctx, frame);
    RegisterFitness(ctx, frame);
    frame.registerScreen<ViewerRequest>(QString::fromLatin1(screens::kViewer),
                                        [&ctx](const ViewerRequest& request, QWidget* opener) {
                                            openCertificateViewer(ctx, request, opener);
                                        });
}

} // namespace fx::cert
