// A station on virtual time with a filled pending test and meter result, ready for the storing step.
#pragma once

#include "TempStation.h"
#include "platform/clock/Clock.h"
#include "station/PendingTest.h"
#include "station/TrialValues.h"
#include "store/StationProfile.h"
#include "testing/TestStore.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

namespace fx::test {

class StoringFixture : public ::testing::Test {
protected:
    StoringFixture();

    StoreContext context() {
        return {station.main(),
                station.folder().imageDb(),
                station.settings().databasePassword,
                station.folder().photoDir(),
                profile,
                fees,
                clock};
    }
    StoreOutcome store() { return StoreTest(context(), pending, trials, bsFlag); }

    // The block of a four-trial test as the meter sends it, verdict PASS.
    static TrialValues fourTrialPass();
    // Writes photo/<job>.jpg with the given bytes.
    void writePhoto(const QByteArray& bytes);
    bool photoFilesLeft() const;
    // Every row of every table of both databases, as text, to compare a whole station before and after.
    QStringList snapshot();
    double customerValue(const QString& column);

    TempStation station;
    VirtualClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))};
    StationProfile profile;
    FeeRow fees;
    PendingTest pending;
    TrialValues trials;
    BsFlag bsFlag = BsFlag::BsIIIAndBefore;
};

} // namespace fx::test
