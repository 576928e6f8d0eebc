// Kerala's certificate on stationery with the text pre-printed by this layout itself: RptKerala_Preprinted
// and the filling for the record shown on the viewer (certificate format 2).
#pragma once

#include "certificates/RptPrePrinted.h"
#include "platform/report/ReportLayout.h"
#include "station/PositionRow.h"

#include <memory>

namespace fx {
struct StationProfile;
}

namespace fx::cert {

// The design: captions, the boxes bound to the Certificate command and the labels the filling sets.
std::unique_ptr<report::Layout> RptKerala_Preprinted();

// Photo (pass only, at the pass row's photo size), station lines, the pass or rejection message, the
// REJECTED mark and the last five trials from the viewer's arrays.
void FillKeralaPreprinted(report::Layout& layout, const SheetInputs& in, const StationProfile& profile,
                          const PositionRow& pass);

inline constexpr const char* kKeralaPassMessage = "Certified that this vehicle's CO Emission level conforms "
                                                  "to the standards prescribed under Rule 115(2) of "
                                                  "CMV Rules 1989.This Certificate is valid upto ";
inline constexpr const char* kKeralaFailMessage =
    "The vehicle was checked for Emission and found not conforming to the prescribed Rule 115 & 116 of CMV "
    "Rules 1989.The owner/driver is directed to rectify the defects within 7(seven) days,so as to comply "
    "with "
    "the provisions of Sub-rule of Rule 115 & 116 of CMV Rules 1989 and produce the vehicle for re-test.";

} // namespace fx::cert
