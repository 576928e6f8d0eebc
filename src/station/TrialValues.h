// The result of the current test as the meter reported it: targets, up to ten trials, averages and verdict.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace fx {

struct TrialValues {
    static constexpr int kTrials = 10; // trial n (1..10) lives at index n - 1

    std::array<double, kTrials> Opacity{};   // %, 1 decimal
    std::array<double, kTrials> KValue{};    // 1/m, 2 decimals
    std::array<int16_t, kTrials> IdleRpm{};  // rpm
    std::array<int16_t, kTrials> MaxRpm{};   // rpm
    std::array<double, kTrials> FlushTime{}; // s, 1 decimal
    std::array<double, kTrials> OilTemp{};   // °C, whole number

    // Targets as the meter sent them; untouched by reset().
    QString TargetOilTemp; // 3 digits as received
    QString TargetIdleRpm; // 4 digits as received
    double TargetMaxRpm = 0;

    double AvgOpacity = 0; // %; 999 for a test aborted at the meter
    // 1/m; 999 for a test aborted at the meter (the meter's "999" text: it prints and stores as "999" and
    // is above every K limit, so such a test is always judged FAIL).
    double AvgK = 0;
    QString Result = QStringLiteral("-1"); // "PASS", "FAIL", "ABORTED"; "-1" until the meter's verdict
    // 10 minus the trial number of the first trial telegram of the block (the meter sends the highest trial
    // first, so this is 10 minus the number of trials); -1 until a trial arrives.
    int16_t RecCount = -1;
    int16_t RpmTolerance = 0; // ± engine-speed tolerance, 300 or 500; 0 until the vehicle class is known
    // The name the meter gave in this test's identification reply; empty until it identified itself.
    QString MeterIdentity;

    // Clears the result of the previous test. Targets and RpmTolerance are kept: the vehicle-class query
    // clears RpmTolerance itself.
    void reset() {
        Opacity.fill(0);
        KValue.fill(0);
        IdleRpm.fill(0);
        MaxRpm.fill(0);
        FlushTime.fill(0);
        OilTemp.fill(0);
        AvgOpacity = 0;
        AvgK = 0;
        RecCount = -1;
        Result = QStringLiteral("-1");
        MeterIdentity.clear();
    }

    // Trial n (1..10) was recorded in this block.
    bool hasTrial(int n) const { return n >= 1 && n <= kTrials && RecCount >= 0 && n <= kTrials - RecCount; }
};

} // namespace fx
