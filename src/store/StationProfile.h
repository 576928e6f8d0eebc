// The station profile (the one customer row), the vehicle categories, the fee row, the counters, date
// formats.
#pragma once

#include "platform/db/Database.h"

#include <QString>

#include <array>
#include <optional>

namespace fx {

struct StationSettings;

struct StationProfile {
    QString StationName = QStringLiteral(" ");
    QString AddressLine1 = QStringLiteral(" ");
    QString CentreCode;
    int CommPort = 1;
    QString AddressLine2 = QStringLiteral(" ");
    QString StateName;
    QString StateCode = QStringLiteral("  ");
    QString TesterName = QStringLiteral(" ");
    QString SpecialPassword; // stored form (hash or legacy plain text); empty: the default setting applies
    QString PhoneNo = QStringLiteral("0");
    int CertificateFormat = 0; // 0 standard, 1 pre-printed, 2 pre-printed with pre-printed text
    int CameraIndex = 0;
    QString MeterSerialNo = QStringLiteral(" ");
    QString AuthorisationNo = QStringLiteral(" ");
    int PreviousJob = 0;
    int ValidityMonthsBS3 = 0;
    int ValidityMonthsBS4 = 0;
    QString DateFormat;
    QString LicenceValidity;
    QString LicenceNumber;
    int MaduraiStatement = 0;
    int Baud9600 = 0;
    int BmtcAfterTest = 0;
    QString SerialPrefix;
    int SerialDigits = 0;
};

struct VehicleCategory {
    QString name;
    int fee = 0;
};

// A category's fee: whole rupees from 0 up to this.
inline constexpr int kMaxCategoryFee = 100000;
// The fee typed as text when it is whole rupees in range ("150", " 0 "); nothing for "1.5", "-50", "abc",
// "" or "9999999999".
std::optional<int> ParseCategoryFee(const QString& text);

// The operator name as a test records it: the operator screen and the entry screen's box hold as much.
inline constexpr int kTesterNameLength = 20;

// Up to 51 entries, index 0–50; entries beyond the table's rows keep their earlier contents.
struct VehicleCategories {
    static constexpr int kMax = 51;
    std::array<VehicleCategory, kMax> entries{};
    int loaded = 0; // rows read by the last load
};

// The four per-type fees of table fee (columns 0, 1, 2 and 4).
struct FeeRow {
    double fee2W = 0, fee3W = 0, fee4W = 0, feeBus = 0;
};

// Fills the profile from the customer row; errors are ignored field by field (a field keeps its old value).
void LoadStationProfile(db::Connection& main, StationProfile& profile);
// testcount + 1 and jobcount + 1, no write. Throw db::DbError when the counter cannot be read (database
// locked or damaged, no customer row, not a number): a test must not start on a guessed number.
double NextTestCount(db::Connection& main);
int NextJobNumber(db::Connection& main);
void LoadVehicleCategories(db::Connection& main, VehicleCategories& cats);
void LoadFeeTotals(db::Connection& main, FeeRow& fees);
QString DateFormatOf(int index); // one of 22 patterns; empty for any other index

} // namespace fx
