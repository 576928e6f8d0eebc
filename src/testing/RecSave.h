// RecSave: turns the entry screen's typed values into the pending test (fee, engine type, limits).
#pragma once

#include "station/PendingTest.h"
#include "station/StateRules.h"

#include <QString>

namespace fx {

struct StationProfile;
struct VehicleCategories;

// The fee of the first category whose name equals the vehicle type; 0 when none does.
double CategoryFee(const VehicleCategories& cats, const QString& vehicleType);

// Tamil Nadu keeps the typed engine type, other states two blanks; "-" when that is blank.
QString PendingEngineType(const StateRules& rules, const QString& typedEngineType);

// The numeric value at the start of a text ("123" → 123, "12.5km" → 12.5, "" → 0).
double LeadingNumber(const QString& text);

// Completes `pending`, whose text fields the entry screen has filled as typed: kilometres from their
// text, fee, engine type, vehicle mode 1, and the limits of the Bharat-stage box's index.
void RecSave(PendingTest& pending, const QString& kmsText, const QString& typedEngineType, int bsIndex,
             const StationProfile& profile, const VehicleCategories& cats);

// The owner's mobile number as the uniform certificate needs it: ten digits, the first 6, 7, 8 or 9.
bool ValidOwnerMobile(const QString& number);

} // namespace fx
