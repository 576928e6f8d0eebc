// Printing a laid-out report: the default printer without a dialog, and the PDF copy in the print folder.
#pragma once

#include "platform/clock/Clock.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/Prompter.h"

#include <QString>

namespace fx::report {

class ReportWindowHost;

// Where printed reports go besides the printer.
struct PrintSetup {
    QString pdfFolder;      // the print/folder setting: every print also lands there as a PDF; empty: none
    QString fallbackFolder; // where the PDF goes when no printer is installed and pdfFolder is empty
};

// The system's printer, or a stand-in in tests.
class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;
    virtual bool available() const = 0; // a default printer is installed
    virtual QString name() const = 0;
    // All pages, no dialog, in the document's orientation; false with `error` set on failure.
    virtual bool print(const Document& doc, QString* error) = 0;
    // The paper loaded by default: layouts that name no paper are laid out on it.
    virtual QPageSize defaultPaper() const { return QPageSize(QPageSize::A4); }
};

// The default printer through QPrinter (CUPS on Linux).
class SystemPrinter final : public PrinterDevice {
public:
    bool available() const override;
    QString name() const override;
    bool print(const Document& doc, QString* error) override;
    QPageSize defaultPaper() const override; // A4 when no printer is installed
};

// What a report window and direct printing use.
struct ReportServices {
    Clock& clock;
    Prompter& prompter;
    PrintSetup setup;
    PrinterDevice* printer = nullptr; // nullptr: the system's default printer
    ReportWindowHost* host = nullptr; // nullptr: a free-standing window (tools, tests)
};

struct PrintResult {
    bool printed = false; // went to a printer
    QString pdfPath;      // the PDF written, if any
    bool ok() const { return printed || !pdfPath.isEmpty(); }
};

class ReportPrinter {
public:
    explicit ReportPrinter(ReportServices& services);
    // Prints every page and writes the PDF copy. With no printer installed the PDF is the print and the
    // operator is told where it went; every failure is told too.
    PrintResult print(const Document& doc, const QString& record);

    // "<layout>_<record>_<yyyyMMdd-HHmmss>.pdf", with characters unsafe in a file name replaced.
    static QString pdfFileName(const QString& layout, const QString& record, const QDateTime& at);

private:
    QString writeCopy(const Document& doc, const QString& folder, const QString& record, QString* error);
    ReportServices& m_services;
};

// The paper of the printer these services print on.
QPageSize defaultPaper(const ReportServices& services);

// Direct printing of a layout (certificates): Activate, lay out, print all pages, Terminate.
PrintResult printDirect(Layout& layout, ReportServices& services, const QString& record);

} // namespace fx::report
