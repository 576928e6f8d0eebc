/*
 * Turns the stored count, which runs down from ten, into the number of the last recorded row, and
 * picks from it the rows to show, to colour or to copy.
 */
#include "certificates/TrialRows.h"

#include "certificates/LeadingNumber.h"

#include <algorithm>

namespace fx::cert {

TrialRowLook CountCheck(int recCount, const QString& result, const QString& opacityAverage) {
    TrialRowLook look;
    for (int r = 1; r <= kTrialRows; ++r) {
        look.visible[r - 1] = trialRowRecorded(r, recCount);
        look.colour[r - 1] = kPlainText;
    }
    const bool counted = result == QLatin1String("PASS") ||
                         (result == QLatin1String("ABORTED") && leadingNumber(opacityAverage) > 0);
    if (counted) {
        // With recCount 4 the last recorded row is 6 and rows 3 to 6 turn yellow. The cap keeps a
        // negative count inside the arrays; at 10 the loop does not run.
        const int n = std::min(kTrialRows, kTrialRows - recCount);
        for (int r = std::max(1, n - 3); r <= n; ++r)
            look.colour[r - 1] = kCountedText;
    }
    return look;
}

void Kerala_check(int recCount, const std::array<QString, kTrialRows>& opacityRows,
                  const std::array<QString, kTrialRows>& kRows, KeralaLastFive& arrays) {
    if (recCount < 0 || recCount > kTrialRows) return;
    const int n = kTrialRows - recCount;
    // With recCount 3 this copies rows 3 to 7; with 8 it copies rows 1 and 2 and blanks the other
    // three places.
    const int first = std::max(1, n - 4);
    for (int i = 0; i < 5; ++i) {
        const int row = first + i;
        const bool used = row <= n;
        arrays.opacity[i] = used ? opacityRows[row - 1] : QString();
        arrays.k[i] = used ? kRows[row - 1] : QString();
    }
}

} // namespace fx::cert
