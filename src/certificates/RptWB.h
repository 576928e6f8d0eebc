// West Bengal's plain-paper certificate RptWB and its filling for the record shown on the viewer.
#pragma once

#include "certificates/RptPrePrinted.h"
#include "platform/report/ReportLayout.h"

#include <memory>

namespace fx {
struct StationProfile;
}

namespace fx::cert {

// The design: the department's heading, the trial table, the vehicle block and the licence line.
std::unique_ptr<report::Layout> RptWB();

// Rows beyond the recorded trials hidden, photo, station lines, licence line and grade.
void FillWB(report::Layout& layout, const SheetInputs& in, const StationProfile& profile);

// The answer to the West Bengal question: 1 the pre-printed certificate, 2 this one; 0 for anything else.
int westBengalChoice(const QString& answer);

inline constexpr const char* kWBQuestion = "Enter '1' to print Pre-certificate.\n"
                                           "Enter '2' to print standard certificate.";
inline constexpr const char* kWBRule =
    "This Vehicle meets the Emission standards prescribed by Rule 115 (2) of "
    "Central Motor Vehicle Rules, 1989.";

} // namespace fx::cert
