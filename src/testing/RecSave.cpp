/*
 * Fills in the figures of a pending test that are worked out rather than typed. RecSave calls the
 * small helpers and writes into the caller's object, whose vehicle type must already be set
 * because the fee is looked up by it.
 */
#include "testing/RecSave.h"

#include "store/StationProfile.h"
#include "testing/BsJudgement.h"

namespace fx {

double CategoryFee(const VehicleCategories& cats, const QString& vehicleType) {
    for (const VehicleCategory& c : cats.entries)
        if (c.name == vehicleType) return c.fee;
    return 0;
}

QString PendingEngineType(const StateRules& rules, const QString& typedEngineType) {
    // The two blanks trim to nothing, so a state that does not ask ends with "-". Typed text that
    // is not blank is returned untrimmed.
    const QString t = rules.asksEngineType() ? typedEngineType : QStringLiteral("  ");
    return t.trimmed().isEmpty() ? QStringLiteral("-") : t;
}

double LeadingNumber(const QString& text) {
    const QString t = text.trimmed();
    int end = 0;
    bool point = false;
    // The scan stops at a second point or any other character, so "12.5.3" gives 12.5 and "-5"
    // gives 0.
    while (end < t.size() && (t[end].isDigit() || (!point && t[end] == QLatin1Char('.')))) {
        if (t[end] == QLatin1Char('.')) point = true;
        ++end;
    }
    return t.left(end).toDouble(); // "" and "." give 0
}

void RecSave(PendingTest& pending, const QString& kmsText, const QString& typedEngineType, int bsIndex,
             const StationProfile& profile, const VehicleCategories& cats) {
    pending.kms = LeadingNumber(kmsText);
    pending.fee = CategoryFee(cats, pending.vehicleType);
    pending.engineType = PendingEngineType(StateRules(profile), typedEngineType);
    pending.vehicleMode = 1;
    const BsLimits limits = BsLimitsFor(bsIndex);
    pending.kLimit = limits.kLimit;
    pending.oLimit = limits.oLimit;
}

bool ValidOwnerMobile(const QString& number) {
    if (number.size() != 10) return false;
    for (QChar c : number)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return number.at(0) >= QLatin1Char('6');
}

} // namespace fx
