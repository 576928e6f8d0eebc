// The standard certificate on plain paper: the layout RptCertificate and StdCertificate, which fills it for
// the record shown on the viewer.
#pragma once

#include "certificates/ViewerRecord.h"
#include "platform/report/ReportLayout.h"

#include <QImage>

#include <memory>

namespace fx {
struct StationProfile;
namespace data {
class DataEnvironment;
}
} // namespace fx

namespace fx::cert {

// The design of the layout: every section and control with its design caption, binding and position.
std::unique_ptr<report::Layout> RptCertificate();

// Binds the layout to its own copy of the Certificate command ("Select * from reading where serialno=?")
// for the serial number: a later print re-pointing the environment's command does not change this sheet.
void BindCertificate(report::Layout& layout, data::DataEnvironment& env, const QString& serial);

// Sets what depends on the record and the station: hidden trial rows, photo, pass or rejection wording and
// colours, the station lines (moved for Kerala), the date format and the limit line. The layout's rows come
// from the Certificate command for the record's serial number.
void StdCertificate(report::Layout& layout, const ViewerRecord& record, const QImage& photo,
                    const StationProfile& profile);

// Wording the filling code puts on the sheet.
inline constexpr const char* kPassRule = "Certified that this vehicle's Smoke Emission level conforms to the "
                                         "standard prescribed under Rule 115(2) "
                                         "of CMV Rules 1989.";
inline constexpr const char* kFailRule =
    "Certified that this vehicle's Smoke Emission level does not conform to the standard prescribed under "
    "Rule 115(2) of CMV Rules 1989.Hence it must resubmitted for test after rectification.";
inline constexpr const char* kPassCap = "Thank you for keeping your Vehicle clean and Environment Green";
inline constexpr const char* kFailCap = "Please Check your Vehicle and Keep Environment Green";
inline constexpr const char* kLimitBs4 = "Permissible limit of k-Value is 1.62 1/m(Opacity: 50%)";
inline constexpr const char* kLimitBs3 = "Permissible limit of k-Value is 2.45 1/m(Opacity: 65%)";

} // namespace fx::cert
