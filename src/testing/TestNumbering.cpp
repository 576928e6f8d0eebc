/*
 * Formats the next test count as the serial number and adds the next job number, with the state's
 * rule on showing it.
 */
#include "testing/TestNumbering.h"

#include "station/StateRules.h"
#include "store/SerialFormat.h"
#include "store/StationProfile.h"

namespace fx {

TestNumbers NumberTest(db::Connection& main, const StationProfile& profile) {
    TestNumbers n;
    n.serialNo = SerialNumberFor(profile, static_cast<qint64>(NextTestCount(main))).value_or(QString());
    n.jobNo = QString::number(NextJobNumber(main));
    n.jobVisible = StateRules(profile).showsJobNumber();
    return n;
}

} // namespace fx
