// Key P on the certificate viewer: the certificate of the station's format for the record shown.
#pragma once

#include "certificates/RptPrePrinted.h"
#include "certificates/screens/PrintLease.h"
#include "platform/report/ReportPrinter.h"

#include <QImage>

class QWidget;

namespace fx {
struct AppContext;
}

namespace fx::cert {

// Standard format: the certificate in the report viewer, from which the operator prints it. Pre-printed
// stationery: the pass or rejection certificate straight to the printer (West Bengal: its own question
// first); pre-printed text: Kerala's certificate. The steps are owned by the viewer; the lease ends when the
// sheet is out (at once where nothing waits).
void PrintCertificate(AppContext& ctx, const SheetInputs& sheet, QWidget* viewer, PrintLease lease = {});

} // namespace fx::cert
