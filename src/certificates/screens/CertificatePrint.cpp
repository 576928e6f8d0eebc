/*
 * Chooses the certificate by the station's CertificateFormat and hands it the record. Format 0
 * builds a layout for the report viewer, while formats 1 and 2 call the pre-printed routines.
 * Another format prints nothing.
 */
#include "certificates/screens/CertificatePrint.h"

#include "certificates/RptCertificate.h"
#include "certificates/UniformCertificate.h"
#include "certificates/screens/PrePrintedPrint.h"
#include "certificates/screens/StatePrint.h"
#include "platform/report/ReportViewer.h"
#include "shell/StationReports.h"
#include "station/AppContext.h"

namespace fx::cert {

void PrintCertificate(AppContext& ctx, const SheetInputs& sheet, QWidget* viewer, PrintLease lease) {
    const ViewerRecord& record = sheet.record;
    switch (ctx.profile.CertificateFormat) {
    case 0: {
        // The standard certificate, or on a station set to it the uniform one (pass and rejection alike).
        const bool uniform = ctx.settings.uniformCertificate;
        // The layout gets its data first, then its wording, and is moved into the viewer last; it
        // must not be touched after that.
        std::unique_ptr<report::Layout> layout = uniform ? RptUniformCertificate() : RptCertificate();
        if (ctx.dataEnvironment)
            BindCertificate(*layout, *ctx.dataEnvironment, record.serial);
        else // no data environment (a tool without one): the row the viewer read is the command's one row
            layout->setData(report::ReportData::flat({record.row}));
        if (uniform)
            UniformCertificate(*layout, record, sheet.photo, ctx.profile);
        else
            StdCertificate(*layout, record, sheet.photo, ctx.profile);
        report::ReportViewer::open(std::move(layout), stationReportServices(ctx), record.serial, viewer);
        return;
    }
    case 1:
        // The West Bengal rule is asked before the result, so its routine gets passes and
        // rejections alike. Elsewhere whatever is not exactly "PASS", an "ABORTED" test included,
        // takes the rejection form. These three calls take over the lease; in the other formats it
        // ends when this function returns.
        if (ctx.rules().pressesWbPreCertificate())
            WBCertificate(ctx, sheet, stationReportServices(ctx), viewer, {}, std::move(lease));
        else if (record.result != QLatin1String("PASS"))
            RejPrePrintedCertficate(ctx, sheet, stationReportServices(ctx), viewer, {}, std::move(lease));
        else
            PrePrintedCertficate(ctx, sheet, stationReportServices(ctx), viewer, {}, std::move(lease));
        return;
    case 2:
        KeralaPrePrintedCertificate(ctx, sheet, stationReportServices(ctx), viewer);
        return;
    default:
        return;
    }
}

} // namespace fx::cert
