// Key P for stations on pre-printed stationery: the pass certificate, the rejection certificate and Delhi's
// rejection slip, printed directly (no preview, no dialog) in steps on the clock.
#pragma once

#include "certificates/RptPrePrinted.h"
#include "certificates/screens/PrintLease.h"
#include "platform/report/ReportPrinter.h"

#include <QObject>

#include <functional>

namespace fx {
struct AppContext;
}

namespace fx::cert {

// Called once the sheet went to the printer (or its PDF), before the layout is unloaded.
using PrintedFn = std::function<void(const report::PrintResult&)>;

// The pass certificate from the pass positions. The steps: 1 s after the key the layout is filled from the
// sheet taken at the key, bound to its own copy of the Certificate command for that serial number and
// becomes current (printer orientation from the pass row); 1 s later it prints and the lease ends; 4 s later
// it is unloaded. Every step is owned by `owner`: once it is gone nothing more happens.
void PrePrintedCertficate(AppContext& ctx, const SheetInputs& in, const report::ReportServices& services,
                          QObject* owner, PrintedFn printed = {}, PrintLease lease = {});

// A test that did not pass: Delhi's rejection slip (orientation from the rejection row, unloaded 3 s after
// printing); elsewhere the pre-printed layout from the rejection positions, whose orientation still comes
// from the pass row.
void RejPrePrintedCertficate(AppContext& ctx, const SheetInputs& in, const report::ReportServices& services,
                             QObject* owner, PrintedFn printed = {}, PrintLease lease = {});

} // namespace fx::cert
