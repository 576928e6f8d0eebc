// The special-options password: stored as a salted PBKDF2-HMAC-SHA256 hash of its capital form.
#pragma once

#include "platform/db/Database.h"

#include <QString>

namespace fx {

struct StationProfile;

// Stored form: "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
constexpr int kPasswordIterations = 100000;

// The stored form of a password (taken in capitals) with a fresh random salt.
QString HashSpecialPassword(const QString& password, int iterations = kPasswordIterations);
bool IsHashedPassword(const QString& stored);

// Whether a typed password opens the special options. stored is customer column 9 as read: a hash, a plain
// value from an older station (compared in capitals), or empty (then defaultPassword applies).
bool SpecialPasswordMatches(const QString& typed, const QString& stored, const QString& defaultPassword);

// Stores the hash of a new password in the customer row and puts the stored form into the profile.
// Throws db::DbError when the row cannot be written (the profile is then unchanged).
void SetSpecialPassword(db::Connection& main, StationProfile& profile, const QString& password,
                        int iterations = kPasswordIterations);

// After a successful entry: a legacy plain value in the profile is replaced by the salted hash of the typed
// password (which matched it). A hash or an empty column is left alone. True when the hash was stored; a row
// that cannot be written leaves the plain value for the next entry.
bool ReplaceLegacyPassword(db::Connection& main, StationProfile& profile, const QString& typed,
                           int iterations = kPasswordIterations);

} // namespace fx
