// What the screen checks still find and the screen's owner has not mended yet: one line per screen, check and
// widget. Whoever mends a screen removes its lines; a finding not listed here fails the gallery test, and so
// does a line whose finding is gone.
#pragma once

#include <initializer_list>

namespace fx::gallery {

struct OpenFinding {
    const char* owner; // who mends it
    const char* screen;
    const char* check;
    const char* widget;
};

// A list (not an array), so that it may be empty.
inline constexpr std::initializer_list<OpenFinding> kOpenFindings = {
    // Shell, testing and certificate screens (gallery).
};

} // namespace fx::gallery
