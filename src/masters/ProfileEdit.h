// Writing the station profile editor's fields and the operator name into the customer row.
#pragma once

#include "platform/db/Database.h"

#include <QString>

#include <optional>

namespace fx {

struct StationProfile;

namespace masters {

// What the editor writes. Optional fields are left as stored when unset.
struct ProfileEdit {
    QString stationName, address1, address2, stateName, stateCode, phoneNo, centreCode;
    QString authorisationNo, dateFormat, licenceNumber, licenceValidity;
    std::optional<int> validityBs3, validityBs4;
    int madurai = 0, baud9600 = 0, bmtc = 0;
    std::optional<int> commPort;         // only when a port of the list was chosen
    std::optional<QString> passwordHash; // the stored form of a newly typed password, only when typed
};

// Writes every field (texts trimmed, an empty name as " ", PREVIOUSJOB 0) in one transaction, adding the
// row when the table has none. Throws db::DbError; nothing is written then.
void SaveProfileEdit(db::Connection& main, const ProfileEdit& edit);
// Writes only the Madurai RTO statement choice. Throws db::DbError.
void SaveMaduraiChoice(db::Connection& main, int madurai);
// Writes the operator name (column 8). Throws db::DbError.
void SaveTesterName(db::Connection& main, const QString& name);

// The count the next test's serial number follows (customer.testcount); 0 without one.
qint64 lastTestCount(db::Connection& main);
// Sets that count, only while the station has no test: false, and nothing written, once one is stored (in
// the archive or deleted there too: its seal stays in the chain). The check and the write are one
// transaction. Throws db::DbError.
bool setLastTestCount(db::Connection& main, qint64 count);

// Today's date in the date pattern of a station (the patterns of DateFormatOf).
QString DateInPattern(const QDate& date, const QString& pattern);
// The index of a stored pattern in the list of DateFormatOf (ignoring case), -1 when it is none of them.
int DateFormatIndex(const QString& pattern);

} // namespace masters
} // namespace fx
