#include "testing/BsJudgement.h"

#include "station/TrialValues.h"

#include <cmath>

namespace fx {

BsLimits BsLimitsFor(int bsIndex) {
    if (bsIndex == kBsIIIAndBefore) return {2.45, 65};
    return {1.62, 50};
}

BsFlag BsFlagFor(const QString& bsText) {
    if (bsText == QLatin1String("BSIII & before")) return BsFlag::BsIIIAndBefore;
    if (bsText == QLatin1String("BSIV & above")) return BsFlag::BsIVAndAbove;
    return BsFlag::None;
}

QString JudgeAverageK(double avgK, double kLimit) {
    // K-values come in hundredths: compare them as such so 2.45 from the meter equals the 2.45 limit
    // whatever the binary rounding of either.
    const auto hundredths = [](double v) { return std::llround(v * 100.0); };
    return hundredths(avgK) <= hundredths(kLimit) ? QStringLiteral("PASS") : QStringLiteral("FAIL");
}

BsLimits ApplyBsJudgement(TrialValues& tv, int bsIndex) {
    const BsLimits limits = BsLimitsFor(bsIndex);
    tv.Result = JudgeAverageK(tv.AvgK, limits.kLimit);
    return limits;
}

QString JudgementSummary(const TrialValues& tv) {
    return tv.Result + QStringLiteral("  OPA : ") + QString::number(tv.AvgOpacity) +
           QStringLiteral("    K-Val : ") + QString::number(tv.AvgK);
}

} // namespace fx
