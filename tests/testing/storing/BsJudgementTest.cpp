// The Bharat-stage verdict and the entry screen's RecSave values.
#include "testing/BsJudgement.h"
#include "station/TrialValues.h"
#include "store/StationProfile.h"
#include "testing/RecSave.h"

#include <gtest/gtest.h>

namespace fx {
namespace {

// Result is set to the meter's word before the call, often the opposite of what is wanted, so a
// verdict left untouched shows up. The BSIV rows lie on the limit and one hundredth above it.
TEST(BsJudgement, AverageKAgainstTheLimitOfTheChosenStage) {
    struct Case {
        int bsIndex;
        int avgKHundredths; // as the meter's TA telegram carries it
        const char* meterVerdict;
        const char* want;
        double kLimit, oLimit;
    };
    const std::vector<Case> cases{
        {kBsIIIAndBefore, 250, "PASS", "FAIL", 2.45, 65}, // the meter's TS "0" is overruled
        {kBsIIIAndBefore, 245, "FAIL", "PASS", 2.45, 65}, // the limit itself passes
        {kBsIVAndAbove, 162, "PASS", "PASS", 1.62, 50},
        {kBsIVAndAbove, 163, "PASS", "FAIL", 1.62, 50},
        {-1, 162, "PASS", "PASS", 1.62, 50},                   // nothing chosen counts as BSIV
        {kBsIIIAndBefore, 99900, "ABORTED", "FAIL", 2.45, 65}, // aborted at the meter: K "999"
    };
    for (const Case& c : cases) {
        TrialValues tv;
        // The division must be by 100.0: with whole numbers 162 and 163 would both become 1 and
        // pass the 1.62 limit. 245 / 100.0 gives the same double as the literal 2.45, so the row
        // on the limit compares as equal.
        tv.AvgK = c.avgKHundredths / 100.0;
        tv.Result = QLatin1String(c.meterVerdict);
        const BsLimits limits = ApplyBsJudgement(tv, c.bsIndex);
        EXPECT_EQ(tv.Result, QLatin1String(c.want)) << c.bsIndex << " " << c.avgKHundredths;
        EXPECT_EQ(limits.kLimit, c.kLimit);
        EXPECT_EQ(limits.oLimit, c.oLimit);
    }
}

TEST(BsJudgement, SummaryLineAndFlag) {
    TrialValues tv;
    tv.AvgOpacity = 999;
    tv.AvgK = 999;
    // Result has no value until this call, so the FAIL in the summary line comes from here: 999 is
    // above 2.45.
    ApplyBsJudgement(tv, kBsIIIAndBefore);
    EXPECT_EQ(JudgementSummary(tv), QStringLiteral("FAIL  OPA : 999    K-Val : 999"));
    EXPECT_EQ(BsFlagFor(QStringLiteral("BSIII & before")), BsFlag::BsIIIAndBefore);
    EXPECT_EQ(BsFlagFor(QStringLiteral("BSIV & above")), BsFlag::BsIVAndAbove);
}

// One PendingTest goes through all three calls, so the later checks also show that values from an
// earlier call are replaced, not kept.
TEST(RecSave, CompletesThePendingTestFromTheEntryScreen) {
    VehicleCategories cats;
    cats.entries[0] = {QStringLiteral("2Wheeler"), 50};
    cats.entries[1] = {QStringLiteral("Bus"), 150};
    cats.entries[2] = {QStringLiteral("Bus"), 999}; // first match wins
    StationProfile tn;
    tn.StateCode = QStringLiteral("TN");
    StationProfile ka;
    ka.StateCode = QStringLiteral("KA");

    PendingTest p;
    p.vehicleType = QStringLiteral("Bus");
    p.vehicleMode = 0;
    RecSave(p, QStringLiteral("12345"), QStringLiteral("4 STROKE"), kBsIIIAndBefore, tn, cats);
    EXPECT_EQ(p.fee, 150);
    EXPECT_EQ(p.kms, 12345);
    EXPECT_EQ(p.engineType, QStringLiteral("4 STROKE"));
    EXPECT_EQ(p.vehicleMode, 1);
    EXPECT_EQ(p.kLimit, 2.45);
    EXPECT_EQ(p.oLimit, 65);

    // No category has this name, so the fee must drop from 150 to 0, and the null kilometre text
    // must turn 12345 into 0.
    p.vehicleType = QStringLiteral("Tractor");
    RecSave(p, QString(), QStringLiteral("4 STROKE"), kBsIVAndAbove, ka, cats);
    EXPECT_EQ(p.fee, 0);
    EXPECT_EQ(p.kms, 0);
    EXPECT_EQ(p.engineType, QStringLiteral("-")); // only Tamil Nadu records the engine type
    EXPECT_EQ(p.kLimit, 1.62);

    // An engine type of spaces alone counts as none, even for the state that records it.
    RecSave(p, QStringLiteral("0"), QStringLiteral("   "), kBsIVAndAbove, tn, cats);
    EXPECT_EQ(p.engineType, QStringLiteral("-"));
}

} // namespace
} // namespace fx
