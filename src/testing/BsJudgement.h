// The Bharat-stage judgement: the limits of the chosen stage and the verdict on the average K-value.
#pragma once

#include "station/Modes.h"

#include <QString>

namespace fx {

struct TrialValues;

// Index of the Bharat-stage box: 0 "BSIII & before", 1 "BSIV & above", -1 nothing chosen.
inline constexpr int kBsIIIAndBefore = 0;
inline constexpr int kBsIVAndAbove = 1;

struct BsLimits {
    double kLimit = 0; // 1/m
    double oLimit = 0; // %
};

// BSIII & before: 2.45 / 65; anything else (BSIV & above, or nothing chosen): 1.62 / 50.
BsLimits BsLimitsFor(int bsIndex);

// The test's stage from the box's text; None for any other text.
BsFlag BsFlagFor(const QString& bsText);

// "PASS" when avgK is at or below the limit (the limit itself passes), else "FAIL". A test aborted at the
// meter (average 999) is always above the limit.
QString JudgeAverageK(double avgK, double kLimit);

// Replaces the meter's verdict in tv.Result by the judgement against the stage's limit and returns the
// limits; the entry screen keeps them for the stored record.
BsLimits ApplyBsJudgement(TrialValues& tv, int bsIndex);

// The entry screen's message after a judged block: Result, average opacity and average K.
QString JudgementSummary(const TrialValues& tv);

} // namespace fx
