// The vehicle-fitness checklist of a Bihar commercial vehicle: its fifteen items, the Bihar remarks, and the
// Fitness row it is stored as.
#pragma once

#include "platform/db/Database.h"

#include <QString>

#include <array>

namespace fx::cert {

constexpr int kFitnessItems = 15;
constexpr int kFitnessMarks = 5; // fitment, make/tyre/rating, condition, functioning, test
constexpr int kFitnessChecks = kFitnessItems * kFitnessMarks; // index = mark column x 15 + item - 1

// Item captions as the screen shows them; Bihar calls item 1 "High Tension cable".
QString fitnessItemCaption(int item, bool bihar); // item 1..15
// The remark Bihar stations start each item with.
QString biharDefaultRemark(int item); // item 1..15

// The header fields, in the order of the Fitness columns Vno .. Token.
enum FitnessField {
    VehicleNo,
    Expiry,
    Date,
    Issued,
    OwnerName,
    OwnerAddress,
    EngineNo,
    ChassisNo,
    Make,
    Model,
    Colour,
    TaxValidity,
    TokenNo,
    kFitnessFields
};

struct FitnessEntry {
    QString jobNo; // the serial number of the test
    std::array<QString, kFitnessFields> fields;
    std::array<bool, kFitnessChecks> checks{};
    std::array<QString, kFitnessItems> remarks;
    QString letterNo, letterValid;
};

// The Fitness column of a check: "chk<item><a..e>".
QString fitnessCheckColumn(int index); // 0..74

// Adds the row: header fields trimmed, "-" when empty; "OK" for a ticked box, "NA" otherwise; remarks
// trimmed; the letter of authority as typed.
void SaveFitness(db::Connection& main, const FitnessEntry& entry);

// The Fitness row of a test; an empty row when there is none.
db::Row LoadFitness(db::Connection& main, const QString& serial);

} // namespace fx::cert
