// The numbers the entry screen shows for a new test: certificate serial number and job number.
#pragma once

#include "platform/db/Database.h"

#include <QString>

namespace fx {

struct StationProfile;

struct TestNumbers {
    QString serialNo;       // empty when the station's digit count is outside 1..6
    QString jobNo;          // plain number, no leading zeros
    bool jobVisible = true; // Delhi stations show no job number
};

// Read when the entry screen loads; nothing is reserved: the counters move only when a test is stored.
// Throws db::DbError when a counter cannot be read.
TestNumbers NumberTest(db::Connection& main, const StationProfile& profile);

} // namespace fx
