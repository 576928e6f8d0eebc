// Which of the ten trial rows a record shows and in which colour, and Kerala's last-five values.
#pragma once

#include <QColor>
#include <QString>

#include <array>

namespace fx::cert {

constexpr int kTrialRows = 10;

// RecCount holds 10 minus the trials recorded, so row r (1-based) was recorded when recCount <= 10 - r.
inline bool trialRowRecorded(int row, int recCount) {
    return recCount <= kTrialRows - row;
}

// The old viewer's sky blue (0, 175, 240) taken deeper in the same hue: white on it was 2.5:1 and
// yellow 1.5:1, now both read at 5.5:1 or better.
inline const QColor kViewerBackground{0, 105, 145};
inline const QColor kPlainText{255, 255, 255};
inline const QColor kCountedText{255, 255, 0}; // the trials the averages were taken from

struct TrialRowLook {
    std::array<bool, kTrialRows> visible{};
    std::array<QColor, kTrialRows> colour{};
};

// The viewer's CountCheck: rows beyond the recorded trials hidden; all text white, except that a pass (or an
// aborted test with an opacity average above 0) shows its last four recorded trials in yellow.
TrialRowLook CountCheck(int recCount, const QString& result, const QString& opacityAverage);

// Opacity and K-value texts of the last five recorded trials (fewer when fewer were recorded, the rest
// empty), in row order. A record count outside 0..10 leaves both arrays as they were.
struct KeralaLastFive {
    std::array<QString, 5> opacity;
    std::array<QString, 5> k;
};
void Kerala_check(int recCount, const std::array<QString, kTrialRows>& opacityRows,
                  const std::array<QString, kTrialRows>& kRows, KeralaLastFive& arrays);

} // namespace fx::cert
