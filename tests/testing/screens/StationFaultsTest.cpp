// The test run on a station whose tables are not as a new station has them: an empty position table, and
// counters that cannot be read.
#include "testrun/TestRunFixture.h"

#include "shell/screens/FrmWelcome.h"
#include "testing/screens/FrmEntry.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

TEST_F(TestRun, KarnatakaDirectEntryOnAStationWithoutPositionRows) {
    // The position table may be empty: the photo then takes the design size.
    station.main().exec(u"DELETE FROM printersetting"_s);
    station.main().exec(u"DELETE FROM rejprintersetting"_s);
    ctx.profile.BmtcAfterTest = 1;
    QTest::keyClick(welcome, Qt::Key_Return);
    clock.advance(10); // the camera frame is painted first
    ASSERT_EQ(topName(), QStringLiteral("FrmEntry"));
    EXPECT_EQ(control<QLabel>("LbSerialNo")->text(), QStringLiteral("KA0042"));
}

TEST_F(TestRun, CountersThatCannotBeReadStopTheTestBeforeItStarts) {
    enum Fault { LockedByAnotherProgram, NotANumber };
    // The lock is held on purpose: the program's connection gives up after 200 ms instead of its 2 s.
    ctx.mainDb->setBusyTimeout(200);
    for (const bool direct : {true, false}) {
        for (const Fault fault : {LockedByAnotherProgram, NotANumber}) {
            SCOPED_TRACE(testing::Message() << (direct ? "direct entry" : "after the meter") << " " << fault);
            ctx.profile.BmtcAfterTest = direct ? 1 : 0;
            std::unique_ptr<db::Connection> other;
            if (fault == LockedByAnotherProgram) {
                other = db::Connection::open(station.folder().mainDb(), station.settings().databasePassword);
                other->exec(u"BEGIN EXCLUSIVE"_s);
            } else {
                station.setCustomer(u"jobcount"_s, QStringLiteral("x17"));
            }
            prompter.allowMessages(true);
            if (direct) {
                QTest::keyClick(welcome, Qt::Key_Return);
                clock.advance(10);
            } else {
                reachEntryScreen();
            }
            ASSERT_FALSE(prompter.shown().empty());
            EXPECT_TRUE(prompter.shown().back().text.startsWith(
                QStringLiteral("The test cannot start: the serial and job numbers cannot be read")))
                << prompter.shown().back().text.toStdString();
            EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Error);
            if (other) other->exec(u"ROLLBACK"_s);
            station.setCustomer(u"jobcount"_s, 17);

            // The entry screen goes without a number on it, and nothing can be stored from it.
            clock.advance(FrmEntry::kUnloadDelayMs);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(frame.topScreen(), welcome);
            EXPECT_EQ(readingRows(), 0);
            prompter.allowMessages(false);
        }
    }
}

} // namespace
} // namespace fx::test
