// Kerala's certificates print the last five recorded trials.
#include "certificates/TrialRows.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::cert {
namespace {

// RecCount counts down: 10 minus it trials are recorded, and they fill the rows from the first.
// With RecCount 2, rows 1 to 8 are taken and the last five, k4 to k8, come out in order; with 7
// there are three, and the other two positions are blank.
TEST(KeralaCheckTest, TakesTheLastFiveRecordedTrials) {
    std::array<QString, kTrialRows> opa, k;
    for (int i = 0; i < kTrialRows; ++i) {
        opa[i] = QStringLiteral("o%1").arg(i + 1);
        k[i] = QStringLiteral("k%1").arg(i + 1);
    }
    struct Case {
        int recCount;
        std::array<const char*, 5> k;
    } cases[] = {
        {7, {"k1", "k2", "k3", "", ""}},     // three trials
        {2, {"k4", "k5", "k6", "k7", "k8"}}, // eight trials
        {0, {"k6", "k7", "k8", "k9", "k10"}},
        {10, {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        KeralaLastFive a;
        // Stale text goes in first, so a blank proves that the call cleared the position.
        a.k.fill(QStringLiteral("old"));
        Kerala_check(c.recCount, opa, k, a);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(a.k[i], QLatin1String(c.k[i])) << "RecCount " << c.recCount << " position " << i;
            EXPECT_EQ(a.opacity[i], QString(a.k[i]).replace(u'k', u'o'));
        }
    }
    // A count outside 0..10 keeps what the arrays held.
    KeralaLastFive a;
    a.k.fill(QStringLiteral("old"));
    Kerala_check(11, opa, k, a);
    Kerala_check(-1, opa, k, a);
    EXPECT_EQ(a.k[0], u"old"_s);
}

} // namespace
} // namespace fx::cert
