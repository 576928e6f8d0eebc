// The certificates printed onto pre-printed stationery: the layout RptPrePrinted placed field by field from a
// position row (pass or rejection), and Delhi's rejection slip RptRejectionslip.
#pragma once

#include "certificates/TrialRows.h"
#include "certificates/ViewerRecord.h"
#include "platform/report/ReportLayout.h"
#include "station/PositionRow.h"

#include <QImage>

#include <memory>

namespace fx {
struct StationProfile;
}

namespace fx::cert {

// What the viewer hands to a certificate besides the record's columns: its photo and its texts as shown.
struct SheetInputs {
    ViewerRecord record;
    QImage photo;
    QString testDateText;  // the test date as the viewer shows it (the station's date format)
    QString validTillText; // the valid-till date as the viewer shows it
    QString testTimeText;  // the test time as the viewer shows it
    KeralaLastFive kerala; // Kerala: opacity and K-value of the last five trials
};

// The design of the pre-printed layout: every control in the detail section.
std::unique_ptr<report::Layout> RptPrePrinted();
// The design of Delhi's one-page rejection slip.
std::unique_ptr<report::Layout> RptRejectionslip();

// The leftmost and rightmost enabled trial column as text "maxX.minX"; empty when no column is enabled.
QString ColumnSpan(const PositionRow& positions);
struct Span {
    int maxX = 0, minX = 0;
};
// Reads ColumnSpan's text: both 0 when it has no dot (no column enabled).
Span spanOf(const QString& columnSpan);

// Places a control: negative x or y print at the page edge; shown when show is not 0.
void RptCheck(int x, int y, int show, report::Control& control);

// Moves, shows and captions every control of RptPrePrinted from the position row for the viewer's record.
// `rejection`: the rejection certificate's differences (row numbers 300 left of the first column, no Gujarat
// or Puducherry rules, the test time and validity as the viewer shows them); Delhi's rules only on a pass.
void FillPrePrinted(report::Layout& layout, const PositionRow& positions, const SheetInputs& in,
                    const StationProfile& profile, bool rejection);

// Delhi's slip: centre code, name and address, and the reason the test failed.
void FillRejectionSlip(report::Layout& layout, const SheetInputs& in, const StationProfile& profile);

// The printer's orientation when a sheet becomes current: portrait for a stored non-zero, landscape for 0.
report::Orientation orientationOf(const PositionRow& positions);

inline constexpr const char* kReasonHigh = "Reason for fail : Rpm-Smoke density(K value) is High.";
inline constexpr const char* kReasonInvalid = "Reason for fail : Test not valid";
inline constexpr const char* kSlipLimits = " 65% / 2.45(1/m)";

} // namespace fx::cert
