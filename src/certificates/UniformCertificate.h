// The uniform PUC certificate of the 2021 rules: one form for pass and rejection, with the owner's mobile
// number, engine and chassis numbers masked to their last four characters, and a QR code holding the
// certificate's details as a compact text a register's reader can parse.
#pragma once

#include "certificates/ViewerRecord.h"
#include "platform/report/ReportLayout.h"

#include <QImage>
#include <QString>

#include <memory>

namespace fx {
struct StationProfile;
}

namespace fx::cert {

// "XXXXXXX1234": every character but the last four replaced by X; four characters or fewer stay as they are.
QString MaskToLastFour(const QString& number);

// The QR code's text: "PUC1" then "|KEY=value" fields in this order: CN certificate number, VN vehicle
// number, TD test date (YYYY-MM-DD), TT test time (HH:MM:SS), VU valid until (YYYY-MM-DD, empty for a
// rejection), RS result (PASS, FAIL, ABORTED), K average K-value, KL K-value limit, CC centre code. A
// backslash, "|" or "=" inside a value is written with a backslash before it.
QString UniformQrText(const ViewerRecord& record, const StationProfile& profile);
// The reverse, for readers and tests: field key → value; empty when the text is not of this form.
QHash<QString, QString> ParseUniformQrText(const QString& text);

// The QR code (error correction M) as a black-on-white image, `modulePixels` pixels a module, with the
// standard quiet zone of four modules.
QImage QrImage(const QString& text, int modulePixels = 8);

std::unique_ptr<report::Layout> RptUniformCertificate();

// The emission norms the test was judged by, from the K limit it kept: "BSIII & before", "BSIV & above",
// or "-" for a limit of neither stage (a test from before the limits were kept).
QString EmissionNorms(const QString& kLimit);
// Fills the layout for the record: the form's wording for a pass or a rejection, the station, the masked
// numbers, the mobile number, the photo and the QR code. The layout's rows come from the Certificate command.
void UniformCertificate(report::Layout& layout, const ViewerRecord& record, const QImage& photo,
                        const StationProfile& profile);

// The side of the printed QR code with its quiet zone: 1 800 twips, about 32 mm (the code itself over 25 mm).
inline constexpr int kQrTwips = 1800;

} // namespace fx::cert
