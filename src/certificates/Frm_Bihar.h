// Bihar's two sheets of a commercial vehicle's test, drawn straight into images: the PUC certificate
// (Picture1) and the fitness certificate (Picture_Fitness); Rpt_Bihar prints them on one page.
#pragma once

#include "platform/db/Database.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportLayout.h"
#include "station/PositionRow.h"

#include <QDate>
#include <QImage>
#include <QSize>

#include <memory>

namespace fx {
struct StationProfile;
}

namespace fx::cert {

// The document choice of the Bihar questions.
enum BiharChoice { kBiharCertificate = 1, kBiharFitness = 2, kBiharBoth = 3 };
// 1, 2 or 3 for a whole number greater than 0 and less than 4; 0 for any other answer.
int biharChoice(const QString& answer);
inline bool wantsCertificate(int choice) {
    return choice == kBiharCertificate || choice == kBiharBoth;
}
inline bool wantsFitness(int choice) {
    return choice == kBiharFitness || choice == kBiharBoth;
}

inline constexpr QSize kCertificateSheetTwips{8787, 5669};
inline constexpr QSize kFitnessSheetTwips{12510, 6720};
inline constexpr int kSheetDpi = 192; // the images the sheets are drawn into
// The fitness sheet printed as wide as the certificate keeps its shape (Rpt_Bihar and the document).
inline constexpr int kFitnessPrintHeight = 8787 * 6720 / 12510;
// Rpt_Bihar's pictures stand 1 cm below the paper's top edge, inside what a printer can print.
inline constexpr int kRptBiharTop = 567;

// Whole months from the test date to the validity date, counted by calendar month.
int BiharMonths(const QDate& testDate, const QDate& validTill);

// What the sheets show: the test, its fitness checklist and the viewer's photo.
struct BiharSources {
    db::Row reading;
    db::Row fitness; // empty when the test has no fitness row: the fitness sheet prints empty fields
    QImage photo;
};
BiharSources loadBiharSources(db::Connection& main, const QString& serial, const QImage& photo);

// The designs, one sheet each, and their filling.
std::unique_ptr<report::Layout> BiharCertificateSheet();
std::unique_ptr<report::Layout> BiharFitnessSheet();
void FillBiharCertificate(report::Layout& sheet, const BiharSources& in, const StationProfile& profile,
                          const PositionRow& pass);
void FillBiharFitness(report::Layout& sheet, const BiharSources& in, const StationProfile& profile,
                      const PositionRow& pass);
// A filled sheet laid out on a page of its own size.
report::Document composeSheet(report::Layout& sheet, const QDateTime& at);

// The sheets of one test: Frm_Bihar draws those the choice asks for (the other stays null).
struct BiharSheets {
    QImage certificate;
    QImage fitness;
};
BiharSheets Frm_Bihar(const BiharSources& in, int choice, const StationProfile& profile,
                      const PositionRow& pass, const QDateTime& at);

// The colour of a stored colour number (red + 256 green + 65536 blue); white for one never chosen ("0",
// empty), so that a new station's sheets do not print black.
QColor sheetColour(const QString& number);

// Rpt_Bihar: the certificate image above the fitness image, each shown when the choice asks for it.
std::unique_ptr<report::Layout> Rpt_Bihar();
void FillRptBihar(report::Layout& layout, int choice, const BiharSheets& sheets);

inline constexpr const char* kBiharPassMessage =
    "Certified that this vehicle's smoke emission level conforms to the standards prescribed under Rule "
    "115(2) of central Motor vehicle Rules 1989.Accordingly,the certificate is valid for ";
inline constexpr const char* kBiharQuestion = "Enter '1' to print PUC certificate alone.\n"
                                              "Enter '2' to print FITNESS certificate alone.\n"
                                              "Enter '3' to print BOTH the certificate.";

} // namespace fx::cert
