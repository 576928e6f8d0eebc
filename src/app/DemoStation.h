// A demo station: a new station folder with a filled-in profile, a few vehicle categories with fees, the
// simulator's line as meter, the test-pattern camera and printing into a folder.
#pragma once

#include <QString>

namespace fx {

// Creates the station in dir (refuses an existing one, as createStation does) and fills it.
void CreateDemoStation(const QString& dir);

} // namespace fx
