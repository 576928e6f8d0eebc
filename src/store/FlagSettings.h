// The thresholds of the signs of a staged test (section [flags] of the installation settings).
#pragma once

class QSettings;

namespace fx {

struct FlagSettings {
    // Photo used again: a number-plate photo whose hash is at most this many bits from the photo of another
    // vehicle's test of the last photoDays days. 0..15; the look-up searches the hash's four 16-bit bands.
    int photoDistance = 6; // flags/photo_distance
    int photoDays = 30;    // flags/photo_days
    // Same smoke: every trial within these of a test of another vehicle the same day.
    double smokeOpacity = 0.5; // flags/smoke_opacity (% opacity)
    double smokeK = 0.02;      // flags/smoke_k (1/m)
    int smokeRpm = 30;         // flags/smoke_rpm (idle and maximum speed, rpm)
    // Implausible values.
    double opacityKTolerance = 2.0; // flags/opacity_k_tolerance: % opacity between N and 100(1 - e^(-K·0.43))
    double minOilTemp = 60;         // flags/min_oil_temp (°C)
    int minTestSeconds = 60;        // flags/min_test_seconds: ENTER to judgement
    // Re-test shopping: more tests of one vehicle number in a day than this.
    int retestsPerDay = 3; // flags/retests_per_day

    static constexpr int kMaxPhotoDistance = 15;
    // Keys that are missing, do not read as numbers or are out of range keep their defaults.
    static FlagSettings load(QSettings& ini);
};

} // namespace fx
