/*
 * Sends a composed report to a printer, a PDF file or both, and tells the operator what became of
 * it. printDirect() activates a layout, composes it on the default paper and hands the document to
 * ReportPrinter::print(), which picks the device and decides whether writeCopy() runs. Failures
 * come back as text through the error pointers and become prompts in ReportPrinter::print(). The
 * layout stays active until the printing is over; a guard then terminates it.
 */
#include "platform/report/ReportPrinter.h"

#include "platform/files/OwnerOnly.h"
#include "platform/report/PrintQueue.h"
#include "platform/report/ReportPdf.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace fx::report {

bool SystemPrinter::available() const {
    return !QPrinterInfo::defaultPrinter().isNull();
}

// With no printer the empty QPageSize is invalid, so that case and a printer without a valid
// default size both end in A4.
QPageSize SystemPrinter::defaultPaper() const {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    const QPageSize size = info.isNull() ? QPageSize() : info.defaultPageSize();
    return size.isValid() ? size : QPageSize(QPageSize::A4);
}

QPageSize defaultPaper(const ReportServices& services) {
    if (services.printer) return services.printer->defaultPaper();
    return SystemPrinter().defaultPaper();
}

QString SystemPrinter::name() const {
    return QPrinterInfo::defaultPrinter().printerName();
}

bool SystemPrinter::print(const Document& doc, QString* error) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        if (error) *error = QStringLiteral("no printer is installed");
        return false;
    }
    // A stopped queue would hold the job until someone resumes it, and a rejecting one drops it without a
    // word to the program: either way the sheet does not come out now, so the operator hears it now.
    const QString problem = queueProblem(info.printerName(), queueState(info.printerName()));
    if (!problem.isEmpty()) {
        if (error) *error = problem;
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFullPage(true); // coordinates from the paper's corner
    printer.setPageLayout(pageLayoutOf(doc));
    printer.setDocName(doc.name);
    QPainter p;
    if (!p.begin(&printer)) {
        if (error) *error = QStringLiteral("the printer %1 cannot be opened").arg(info.printerName());
        return false;
    }
    for (int i = 0; i < doc.pageCount(); ++i) {
        // Painting begins on the first page already, so only later pages ask for a new one: three
        // pages make two newPage() calls.
        if (i > 0) printer.newPage();
        doc.render(i, p, printer.resolution());
    }
    // Ending the painter finishes the job, so the state read next covers the whole document.
    p.end();
    if (printer.printerState() == QPrinter::Error) {
        if (error) *error = QStringLiteral("the printer %1 reported an error").arg(info.printerName());
        return false;
    }
    return true;
}

ReportPrinter::ReportPrinter(ReportServices& services) : m_services(services) {}

// A run of unsafe characters becomes one dash: layout "Test Report" with record "A/12 B" gives
// "Test-Report_A-12-B_" plus the time stamp. An empty record drops out together with its
// underscore. The replacements work on copies, since QString::replace() changes the string in
// place.
QString ReportPrinter::pdfFileName(const QString& layout, const QString& record, const QDateTime& at) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]+"));
    QStringList parts{QString(layout).replace(unsafe, QStringLiteral("-"))};
    const QString rec = QString(record).replace(unsafe, QStringLiteral("-"));
    if (!rec.isEmpty()) parts << rec;
    parts << at.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return parts.join(u'_') + QStringLiteral(".pdf");
}

// Returns the path written, or an empty string on failure. `error` must not be null: the folder
// failure is stored without a check.
QString ReportPrinter::writeCopy(const Document& doc, const QString& folder, const QString& record,
                                 QString* error) {
    // A folder made here for the printed reports is the owner's only; a folder that was set up already keeps
    // its mode (the files in it are owner-only in any case).
    const bool existed = QFileInfo(folder).isDir();
    // mkpath() also succeeds for a folder that is there already, so only `existed`, read before
    // this call, tells whether the mode may be changed.
    if (!QDir().mkpath(folder) || (!existed && !files::MakeOwnerOnly(folder))) {
        *error = QStringLiteral("the folder %1 cannot be created").arg(folder);
        return {};
    }
    // The name is fixed once and each retry builds on it: "x.pdf", then "x-2.pdf", then "x-3.pdf",
    // not "x-2-3.pdf".
    const QString name = pdfFileName(doc.name, record, m_services.clock.now());
    QString path = QDir(folder).filePath(name);
    // Two prints within one second keep both files.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QFileInfo(name).completeBaseName() + QStringLiteral("-%1.pdf").arg(n));
    return writePdf(doc, path, error) ? path : QString();
}

PrintResult ReportPrinter::print(const Document& doc, const QString& record) {
    SystemPrinter system;
    // `system` lives to the end of this function, so the reference may point at it when the
    // services name no device.
    PrinterDevice& printer = m_services.printer ? *m_services.printer : system;
    Prompter& prompter = m_services.prompter;
    const PrintSetup& setup = m_services.setup;
    PrintResult result;
    QString error;

    if (!printer.available()) {
        const QString folder = setup.pdfFolder.isEmpty() ? setup.fallbackFolder : setup.pdfFolder;
        if (folder.isEmpty())
            error = QStringLiteral("no folder is set for printed reports");
        else
            result.pdfPath = writeCopy(doc, folder, record, &error);
        // An empty path covers both a missing folder setting and a failed write; `error` holds the
        // text for the prompt.
        if (result.pdfPath.isEmpty())
            prompter.message(QStringLiteral("No printer is installed and the report could not be saved: ") +
                                 error,
                             PromptIcon::Error);
        else
            prompter.message(QStringLiteral("No printer is installed. The report was saved as ") +
                                 QDir::toNativeSeparators(result.pdfPath),
                             PromptIcon::Information);
        return result;
    }

    result.printed = printer.print(doc, &error);
    if (!result.printed)
        prompter.message(QStringLiteral("The report could not be printed: ") + error, PromptIcon::Error);
    // The copy is attempted even after a failed print, so the operator may still get the report as
    // a file. The fallback folder plays no part here.
    if (!setup.pdfFolder.isEmpty()) {
        QString copyError;
        result.pdfPath = writeCopy(doc, setup.pdfFolder, record, &copyError);
        if (result.pdfPath.isEmpty())
            prompter.message(QStringLiteral("The PDF copy of the report could not be written: ") + copyError,
                             PromptIcon::Warning);
        else if (!result.printed)
            prompter.message(QStringLiteral("The report was saved as ") +
                                 QDir::toNativeSeparators(result.pdfPath),
                             PromptIcon::Information);
    }
    return result;
}

PrintResult printDirect(Layout& layout, ReportServices& services, const QString& record) {
    // Terminate also when reading the data fails, so the next use starts afresh.
    struct Terminate {
        Layout& l;
        ~Terminate() { l.terminate(); }
    } guard{layout};
    layout.activate();
    const Document doc = compose(layout, services.clock.now(), defaultPaper(services));
    // The result is built before the guard's destructor runs, so the layout is terminated after
    // the printing.
    return ReportPrinter(services).print(doc, record);
}

} // namespace fx::report
