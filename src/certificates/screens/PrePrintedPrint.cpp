#include "certificates/screens/PrePrintedPrint.h"

#include "certificates/RptCertificate.h"
#include "data/DataEnvironment.h"
#include "station/AppContext.h"

#include <QPointer>

#include <memory>

namespace fx::cert {

namespace {

// One sheet on its way to the printer: what the later steps need, shared by their continuations.
struct Job {
    Job(AppContext& c, const SheetInputs& i, const report::ReportServices& s) : ctx(c), in(i), services(s) {}
    AppContext& ctx;
    SheetInputs in;
    report::ReportServices services;
    std::unique_ptr<report::Layout> layout;
    PrintedFn printed;
    PrintLease lease;
    int unloadAfterMs = 4000;
};

using Fill = std::function<std::unique_ptr<report::Layout>(Job&)>;

// Binds a filled layout to its own copy of the Certificate command for the serial number taken at the key,
// or, without a data environment, to the row the viewer read.
void bindRows(Job& job) {
    if (job.ctx.dataEnvironment)
        BindCertificate(*job.layout, *job.ctx.dataEnvironment, job.in.record.serial);
    else
        job.layout->setData(report::ReportData::flat({job.in.record.row}));
}

void run(AppContext& ctx, const SheetInputs& in, const report::ReportServices& services, QObject* owner,
         PrintedFn printed, PrintLease lease, int unloadAfterMs, Fill fill) {
    auto job = std::make_shared<Job>(ctx, in, services);
    job->printed = std::move(printed);
    job->lease = std::move(lease);
    job->unloadAfterMs = unloadAfterMs;
    Clock& clock = ctx.clock;
    clock.singleShot(1000, owner, [job, owner, fill] {
        job->layout = fill(*job);
        bindRows(*job);
        job->layout->activate(); // shown: it becomes the current report and sets the printer's orientation
        job->ctx.clock.singleShot(1000, owner, [job, owner] {
            const QPointer<QObject> guard(owner);
            report::PrintResult result;
            try {
                const report::Document doc = report::compose(*job->layout, job->ctx.clock.now());
                result = report::ReportPrinter(job->services).print(doc, job->in.record.serial);
            } catch (const db::DbError& e) {
                job->layout->terminate();
                job->lease.end();
                job->ctx.prompter.message(e.message(), PromptIcon::Error);
                return;
            }
            // The sheet is out: the same test may be printed again from now on.
            job->lease.end();
            // The printer may have shown a box: the owner can be gone by now.
            if (!guard) {
                job->layout->terminate();
                return;
            }
            if (job->printed) job->printed(result);
            if (!guard) {
                job->layout->terminate();
                return;
            }
            job->ctx.clock.singleShot(job->unloadAfterMs, owner, [job] { job->layout->terminate(); });
        });
    });
}

} // namespace

void PrePrintedCertficate(AppContext& ctx, const SheetInputs& in, const report::ReportServices& services,
                          QObject* owner, PrintedFn printed, PrintLease lease) {
    run(ctx, in, services, owner, std::move(printed), std::move(lease), 4000, [](Job& job) {
        auto layout = RptPrePrinted();
        const PositionRow& pass = job.ctx.certificatePositions;
        FillPrePrinted(*layout, pass, job.in, job.ctx.profile, false);
        const report::Orientation o = orientationOf(pass);
        layout->onActivate = [o](report::Layout& l) { l.orientation = o; };
        return layout;
    });
}

void RejPrePrintedCertficate(AppContext& ctx, const SheetInputs& in, const report::ReportServices& services,
                             QObject* owner, PrintedFn printed, PrintLease lease) {
    if (ctx.rules().preprintedDelhiSheet()) {
        run(ctx, in, services, owner, std::move(printed), std::move(lease), 3000, [](Job& job) {
            auto layout = RptRejectionslip();
            FillRejectionSlip(*layout, job.in, job.ctx.profile);
            const report::Orientation o = orientationOf(job.ctx.rejCertificatePositions);
            layout->onActivate = [o](report::Layout& l) { l.orientation = o; };
            return layout;
        });
        return;
    }
    run(ctx, in, services, owner, std::move(printed), std::move(lease), 4000, [](Job& job) {
        auto layout = RptPrePrinted();
        FillPrePrinted(*layout, job.ctx.rejCertificatePositions, job.in, job.ctx.profile, true);
        // The printer is set up from the pass row's orientation, whichever row placed the fields.
        const report::Orientation o = orientationOf(job.ctx.certificatePositions);
        layout->onActivate = [o](report::Layout& l) { l.orientation = o; };
        return layout;
    });
}

} // namespace fx::cert
