// The document files that leave the station besides the printed certificates: Bihar's document with the
// sheets of one test (CreateWordFile, written as a PDF) and Tamil Nadu's data file of a date range
// (CreateTnDataFile).
#pragma once

#include "certificates/Frm_Bihar.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QDir>
#include <QPointF>
#include <QString>

namespace fx {
struct StationProfile;
}

namespace fx::cert {

// Where the document puts its pictures, in points from the page's top-left corner.
inline constexpr QPointF kDocCertificateAt{110, 100};
inline constexpr QPointF kDocFitnessAloneAt{110, 100};
inline constexpr QPointF kDocFitnessBelowAt{110, 390}; // below the certificate's 283.45 pt

struct FileResult {
    QString path;  // the file written; empty on failure
    QString error; // what went wrong
    bool ok() const { return !path.isEmpty(); }
};

// One A4 page with the pictures the choice asks for: the certificate at kDocCertificateAt, the fitness
// certificate at kDocFitnessAloneAt, or kDocFitnessBelowAt under the certificate. Saved as
// <dataFolder>/<serial>.pdf. The pictures go through JPEG files (quality 65) in a temporary folder made
// under workRoot, which is removed afterwards whatever happened.
FileResult CreateWordFile(const BiharSheets& sheets, int choice, const QString& dataFolder,
                          const QString& serial, const QString& workRoot = QDir::tempPath());

// The file name of Tamil Nadu's data file: <CentreCode>-D-<ddMMyyyy>-<ddMMyyyy>.txt.
QString tnDataFileName(const QString& centreCode, const QDate& from, const QDate& to);

// Every test from `from` to `to` (both included), ordered by serial number, one line of 40 fields each
// followed by ";", into <folder>/<tnDataFileName>. No test in the range: no file, and the error "No Data".
FileResult CreateTnDataFile(db::Connection& main, const StationProfile& profile, const QString& folder,
                            const QDate& from, const QDate& to);

inline constexpr const char* kNoData = "No Data";

} // namespace fx::cert
