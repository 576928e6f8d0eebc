/*
 * Reads each threshold through number() with its own default and range, so a rejected entry leaves
 * the other values as they were set.
 */
#include "store/FlagSettings.h"

#include <QSettings>

namespace fx {

namespace {

// The range is checked on the double, before a fraction is cut for an int: photo_days 2.7 gives 2,
// but 0.5 is below 1 and gives the default 30.
template <typename T> T number(QSettings& ini, const char* key, T fallback, T least, T most) {
    bool ok = false;
    const QVariant v = ini.value(QLatin1String(key));
    const double d = v.toDouble(&ok);
    if (!ok || d < double(least) || d > double(most)) return fallback;
    return static_cast<T>(d);
}

} // namespace

FlagSettings FlagSettings::load(QSettings& ini) {
    FlagSettings s;
    // T is deduced from the default and both limits together, so the double fields need 0.0, not
    // 0.
    s.photoDistance = number(ini, "flags/photo_distance", s.photoDistance, 0, kMaxPhotoDistance);
    s.photoDays = number(ini, "flags/photo_days", s.photoDays, 1, 3660);
    s.smokeOpacity = number(ini, "flags/smoke_opacity", s.smokeOpacity, 0.0, 100.0);
    s.smokeK = number(ini, "flags/smoke_k", s.smokeK, 0.0, 100.0);
    s.smokeRpm = number(ini, "flags/smoke_rpm", s.smokeRpm, 0, 10000);
    s.opacityKTolerance = number(ini, "flags/opacity_k_tolerance", s.opacityKTolerance, 0.0, 100.0);
    s.minOilTemp = number(ini, "flags/min_oil_temp", s.minOilTemp, -50.0, 200.0);
    s.minTestSeconds = number(ini, "flags/min_test_seconds", s.minTestSeconds, 0, 86400);
    s.retestsPerDay = number(ini, "flags/retests_per_day", s.retestsPerDay, 1, 1000);
    return s;
}

} // namespace fx
