#include "certificates/screens/StatePrint.h"

#include "certificates/Frm_Bihar.h"
#include "certificates/RptCertificate.h"
#include "certificates/RptKerala_Preprinted.h"
#include "certificates/RptWB.h"
#include "data/DataEnvironment.h"
#include "station/AppContext.h"

#include <QDir>

#include <memory>

namespace fx::cert {

namespace {

// A layout on its way to the printer, kept alive by the step that unloads it.
struct Sheet {
    std::unique_ptr<report::Layout> layout;
    report::ReportServices services;
};

// Binds a layout to its own copy of the Certificate command for the serial number, or, without a data
// environment, to the row the viewer read.
void bindCertificate(AppContext& ctx, report::Layout& layout, const SheetInputs& in) {
    if (ctx.dataEnvironment)
        BindCertificate(layout, *ctx.dataEnvironment, in.record.serial);
    else
        layout.setData(report::ReportData::flat({in.record.row}));
}

// Shows the layout (it becomes the current report), prints it at once and unloads it unloadAfterMs later,
// unless the owner is gone by then.
void printThenUnload(AppContext& ctx, std::unique_ptr<report::Layout> layout,
                     const report::ReportServices& services, const QString& record, QObject* owner,
                     int unloadAfterMs, const PrintedFn& printed) {
    auto sheet = std::make_shared<Sheet>(Sheet{std::move(layout), services});
    report::PrintResult result;
    try {
        sheet->layout->activate();
        const report::Document doc =
            report::compose(*sheet->layout, ctx.clock.now(), report::defaultPaper(sheet->services));
        result = report::ReportPrinter(sheet->services).print(doc, record);
    } catch (const db::DbError& e) {
        sheet->layout->terminate();
        ctx.prompter.message(e.message(), PromptIcon::Error);
        return;
    }
    if (printed) printed(result);
    if (unloadAfterMs <= 0) {
        sheet->layout->terminate();
        return;
    }
    ctx.clock.singleShot(unloadAfterMs, owner, [sheet] { sheet->layout->terminate(); });
}

// The Bihar sheets of the test the key was pressed on, after the "Please wait" box had its second on the
// screen. The listed test becomes the current one, but the sheets read the serial number and photo taken at
// the key: a second key on another test during the wait re-points the current test, not this print.
void afterPleaseWait(AppContext& ctx, const SheetInputs& in, QObject* owner, PleaseWait pleaseWait,
                     std::function<void(const BiharSheets&)> next, int choice, PrintLease lease) {
    ctx.currentSerialNo = in.record.serial;
    if (pleaseWait) pleaseWait(true);
    ctx.clock.singleShot(1000, owner, [&ctx, in, pleaseWait, next, choice, lease] {
        BiharSheets sheets;
        try {
            if (!ctx.mainDb)
                throw db::DbError(db::ErrorKind::OpenFailed, QStringLiteral("no database is open"));
            const BiharSources sources = loadBiharSources(*ctx.mainDb, in.record.serial, in.photo);
            sheets = Frm_Bihar(sources, choice, ctx.profile, ctx.certificatePositions, ctx.clock.now());
        } catch (const db::DbError& e) {
            if (pleaseWait) pleaseWait(false);
            lease.end();
            ctx.prompter.message(e.message(), PromptIcon::Error);
            return;
        }
        next(sheets);
        lease.end();
    });
}

} // namespace

void KeralaPrePrintedCertificate(AppContext& ctx, const SheetInputs& in,
                                 const report::ReportServices& services, QObject* owner, PrintedFn printed) {
    auto layout = RptKerala_Preprinted();
    bindCertificate(ctx, *layout, in);
    FillKeralaPreprinted(*layout, in, ctx.profile, ctx.certificatePositions);
    printThenUnload(ctx, std::move(layout), services, in.record.serial, owner, 1000, printed);
}

void WBCertificate(AppContext& ctx, const SheetInputs& in, const report::ReportServices& services,
                   QObject* owner, PrintedFn printed, PrintLease lease) {
    const std::optional<QString> answer = ctx.prompter.input(QLatin1String(kWBQuestion));
    const int choice = westBengalChoice(answer.value_or(QString()));
    if (choice == 0) {
        ctx.prompter.message(QStringLiteral("Invalid Entry"), PromptIcon::Error);
        return;
    }
    if (choice == 1) {
        PrePrintedCertficate(ctx, in, services, owner, std::move(printed), std::move(lease));
        return;
    }
    auto layout = RptWB();
    bindCertificate(ctx, *layout, in);
    FillWB(*layout, in, ctx.profile);
    printThenUnload(ctx, std::move(layout), services, in.record.serial, owner, 4000, printed);
}

void BH_WB_REPORT(AppContext& ctx, const SheetInputs& in, const report::ReportServices& services,
                  QObject* owner, PleaseWait pleaseWait, PrintedFn printed, PrintLease lease) {
    const std::optional<QString> answer = ctx.prompter.input(QLatin1String(kBiharQuestion));
    const int choice = biharChoice(answer.value_or(QString()));
    if (choice == 0) {
        ctx.prompter.message(QStringLiteral("Invalid Entry"), PromptIcon::Error);
        return;
    }
    const QString serial = in.record.serial;
    afterPleaseWait(
        ctx, in, owner, pleaseWait,
        [&ctx, services, owner, pleaseWait, printed, choice, serial](const BiharSheets& sheets) {
            auto layout = Rpt_Bihar();
            // The layout reads the one-row customer table (its own copy), so its detail prints once.
            if (ctx.dataEnvironment)
                layout->bind(ctx.dataEnvironment->command(QStringLiteral("dbyr")).unopenedCopy());
            else
                layout->setData(report::ReportData::flat({db::Row()}));
            FillRptBihar(*layout, choice, sheets);
            printThenUnload(ctx, std::move(layout), services, serial, owner, 0, printed);
            if (pleaseWait) pleaseWait(false);
        },
        choice, std::move(lease));
}

void BiharDocument(AppContext& ctx, const SheetInputs& in, int choice, QObject* owner, PleaseWait pleaseWait,
                   DocumentDone done, PrintLease lease) {
    const QString serial = in.record.serial;
    afterPleaseWait(
        ctx, in, owner, pleaseWait,
        [&ctx, pleaseWait, done, choice, serial](const BiharSheets& sheets) {
            // Named after the test the key was pressed on, not whatever is listed by now.
            const FileResult result = CreateWordFile(sheets, choice, ctx.folder.dataDir(), serial);
            if (pleaseWait) pleaseWait(false);
            if (result.ok())
                ctx.prompter.message(QLatin1String(kDocumentCreated) + QDir::toNativeSeparators(result.path),
                                     PromptIcon::Information);
            else
                ctx.prompter.message(result.error, PromptIcon::Information);
            if (done) done(result);
        },
        choice, std::move(lease));
}

} // namespace fx::cert
