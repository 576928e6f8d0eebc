#include "shell/StationReports.h"

#include "platform/report/ReportWindowHost.h"
#include "shell/MDIForm1.h"
#include "station/AppContext.h"

#include <QAction>
#include <QDir>

namespace fx {

namespace {

// The main frame as the report windows' host: a report window is a screen on top of the viewer, and the
// frame's "Exit" item closes it. One per frame, living as long as the frame.
class FrameReportHost final : public QObject {
public:
    explicit FrameReportHost(MDIForm1* frame) : QObject(frame) {
        setObjectName(QStringLiteral("CertificateReportHost"));
        host.show = [frame](QWidget* w, QWidget* opener) { frame->push(w, opener); };
        host.registerWindow = [frame](QWidget* w) { frame->registerReportWindow(w); };
        host.closeWindow = [frame](QWidget*) { frame->reportExitAction()->trigger(); };
    }
    report::ReportHostFunctions host;
};

report::ReportWindowHost* hostOf(MDIForm1* frame) {
    if (!frame) return nullptr;
    auto* h = frame->findChild<FrameReportHost*>(QStringLiteral("CertificateReportHost"),
                                                 Qt::FindDirectChildrenOnly);
    if (!h) h = new FrameReportHost(frame);
    return &h->host;
}

} // namespace

report::ReportServices stationReportServices(AppContext& ctx) {
    report::ReportServices services{ctx.clock, ctx.prompter, {}, nullptr, hostOf(ctx.frame)};
    services.setup.pdfFolder = ctx.settings.printFolder;
    services.setup.fallbackFolder = QDir(ctx.folder.root()).filePath(QStringLiteral("printed"));
    return services;
}

} // namespace fx
