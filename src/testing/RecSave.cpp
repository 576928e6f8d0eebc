#include "testing/RecSave.h"

#include "store/StationProfile.h"
#include "testing/BsJudgement.h"

namespace fx {

double CategoryFee(const VehicleCategories& cats, const QString& vehicleType) {
    for (const VehicleCategory& c : cats.entries)
        if (c.name == vehicleType) return c.fee;
    return 0;
}

QString PendingEngineType(const QString& stateCode, const QString& typedEngineType) {
    const QString t = stateCode == QLatin1String("TN") ? typedEngineType : QStringLiteral("  ");
    return t.trimmed().isEmpty() ? QStringLiteral("-") : t;
}

double LeadingNumber(const QString& text) {
    const QString t = text.trimmed();
    int end = 0;
    bool point = false;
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
    pending.engineType = PendingEngineType(profile.StateCode, typedEngineType);
    pending.vehicleMode = 1;
    const BsLimits limits = BsLimitsFor(bsIndex);
    pending.kLimit = limits.kLimit;
    pending.oLimit = limits.oLimit;
}

} // namespace fx
