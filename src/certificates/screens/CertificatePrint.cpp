#include "certificates/screens/CertificatePrint.h"

#include "certificates/RptCertificate.h"
#include "certificates/UniformCertificate.h"
#include "certificates/screens/PrePrintedPrint.h"
#include "certificates/screens/StatePrint.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/ReportWindowHost.h"
#include "shell/MDIForm1.h"
#include "station/AppContext.h"

#include <QAction>
#include <QDir>

namespace fx::cert {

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

report::ReportServices certificateServices(AppContext& ctx) {
    report::ReportServices services{ctx.clock, ctx.prompter, {}, nullptr, hostOf(ctx.frame)};
    services.setup.pdfFolder = ctx.settings.printFolder;
    services.setup.fallbackFolder = QDir(ctx.folder.root()).filePath(QStringLiteral("printed"));
    return services;
}

void PrintCertificate(AppContext& ctx, const SheetInputs& sheet, QWidget* viewer, PrintLease lease) {
    const ViewerRecord& record = sheet.record;
    switch (ctx.profile.CertificateFormat) {
    case 0: {
        // The standard certificate, or on a station set to it the uniform one (pass and rejection alike).
        const bool uniform = ctx.settings.uniformCertificate;
        std::unique_ptr<report::Layout> layout = uniform ? RptUniformCertificate() : RptCertificate();
        if (ctx.dataEnvironment)
            BindCertificate(*layout, *ctx.dataEnvironment, record.serial);
        else // no data environment (a tool without one): the row the viewer read is the command's one row
            layout->setData(report::ReportData::flat({record.row}));
        if (uniform)
            UniformCertificate(*layout, record, sheet.photo, ctx.profile);
        else
            StdCertificate(*layout, record, sheet.photo, ctx.profile);
        report::ReportViewer::open(std::move(layout), certificateServices(ctx), record.serial, viewer);
        return;
    }
    case 1:
        if (ctx.rules().pressesWbPreCertificate())
            WBCertificate(ctx, sheet, certificateServices(ctx), viewer, {}, std::move(lease));
        else if (record.result != QLatin1String("PASS"))
            RejPrePrintedCertficate(ctx, sheet, certificateServices(ctx), viewer, {}, std::move(lease));
        else
            PrePrintedCertficate(ctx, sheet, certificateServices(ctx), viewer, {}, std::move(lease));
        return;
    case 2:
        KeralaPrePrintedCertificate(ctx, sheet, certificateServices(ctx), viewer);
        return;
    default:
        return;
    }
}

} // namespace fx::cert
