// Key P for the certificates of one state (Kerala with pre-printed text, West Bengal, Bihar's sheets) and
// F10's Bihar document, each in steps on the clock owned by the viewer.
#pragma once

#include "certificates/DocumentExport.h"
#include "certificates/RptPrePrinted.h"
#include "certificates/screens/PrePrintedPrint.h"
#include "platform/report/ReportPrinter.h"

#include <QObject>

#include <functional>

namespace fx {
struct AppContext;
}

namespace fx::cert {

// Kerala, format 2: RptKerala_Preprinted for the serial number straight to the printer, unloaded 1 s later.
void KeralaPrePrintedCertificate(AppContext& ctx, const SheetInputs& in,
                                 const report::ReportServices& services, QObject* owner,
                                 PrintedFn printed = {});

// West Bengal, format 1: asks which certificate; "1" the pre-printed one, "2" RptWB straight to the printer
// (unloaded 4 s later); any other answer "Invalid Entry".
void WBCertificate(AppContext& ctx, const SheetInputs& in, const report::ReportServices& services,
                   QObject* owner, PrintedFn printed = {}, PrintLease lease = {});

// Shows or hides the viewer's "Please wait" box.
using PleaseWait = std::function<void(bool shown)>;

// Bihar's commercial vehicles: asks for the sheets (1 certificate, 2 fitness, 3 both), the listed test
// becomes the current one, "Please wait" shows, and 1 s later the sheets of the test in `in` are drawn and
// Rpt_Bihar goes to the printer; then the box hides and the lease ends.
void BH_WB_REPORT(AppContext& ctx, const SheetInputs& in, const report::ReportServices& services,
                  QObject* owner, PleaseWait pleaseWait, PrintedFn printed = {}, PrintLease lease = {});

using DocumentDone = std::function<void(const FileResult&)>;

// F10 after its question: "Please wait", 1 s later the sheets of the choice are drawn and the document of
// the test in `in` (named after its serial number) is written into the data folder; the box hides and the
// operator is told where it went (or what failed).
void BiharDocument(AppContext& ctx, const SheetInputs& in, int choice, QObject* owner, PleaseWait pleaseWait,
                   DocumentDone done = {}, PrintLease lease = {});

inline constexpr const char* kDocumentCreated = "PDF file created\n";

} // namespace fx::cert
