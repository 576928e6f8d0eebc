// The suspicious-tests report: every test of a date range that was flagged as it was stored, with the
// reasons. A flag is a reason to look at a test, not proof that it was staged; the report says so.
#pragma once

#include "platform/report/ReportLayout.h"
#include "store/TestFlags.h"

#include <QDate>

#include <memory>

namespace fx {
struct StationProfile;
}

namespace fx::reports {

// A4 landscape: the station, the title, the period and the note, then date, serial number, vehicle number
// and the reasons (one line each; the row grows with them).
std::unique_ptr<report::Layout> RptSuspicious();

// Gives the layout its rows and fills the station, the period and the note; a period without flagged tests
// says so.
void fillSuspicious(report::Layout& layout, const QVector<flags::FlaggedTest>& tests,
                    const StationProfile& profile, const QDate& from, const QDate& to);

// The note printed under the title.
QString suspiciousNote();

} // namespace fx::reports
