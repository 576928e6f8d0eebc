// A whole test from ENTER on the main screen to the stored record, and the ways it can end early.
#include "../FullDisk.h"
#include "meter/EntryLink.h"
#include "platform/camera/TestPatternCamera.h"
#include "testrun/TestRunFixture.h"

#include "shell/ScreenHelpers.h"
#include "shell/screens/FrmWelcome.h"
#include "store/CalibrationLog.h"
#include "store/RecordSeal.h"
#include "store/TestFlags.h"
#include "testing/PhotoFiles.h"
#include "testing/PhotoHash.h"
#include "testing/screens/FrmEntry.h"
#include "testing/screens/FrmTestOver.h"
#include "testing/screens/PhotoCapture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// Drives the real screens through their widgets: reachEntryScreen() opens the form, fillEntry()
// types the fields, save() starts the meter exchange and deliver() hands over the result block.
// The order matters, since each step needs the state the one before it leaves. What was stored is
// then read back from the databases.
TEST_F(TestRun, FromEnterToTheStoredRecordWithEveryColumnFeesMasterPhotoAndCounters) {
    FrmEntry* entry = reachEntryScreen();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(control<QLabel>("LbSerialNo")->text(), QStringLiteral("KA0042"));
    EXPECT_EQ(control<QLabel>("LbJobNo")->text(), QStringLiteral("18"));
    EXPECT_EQ(control<QLabel>("LbDate")->text(), QStringLiteral("15/03/2024"));
    // The customer name must have the focus before fillEntry() starts, because the fields are
    // filled by typing.
    EXPECT_EQ(focused()->objectName(), QStringLiteral("TxtCname"));

    fillEntry();
    save();
    EXPECT_TRUE(prompter.allConsumed());
    serial::FakePort* port = lastPort();
    ASSERT_EQ(ports.size(), 2); // the communication screen's and the entry screen's own
    // QCC is also the keep-alive, so how often it is sent depends on how far the clock ran. Only a
    // lower bound holds here.
    EXPECT_GE(port->count("QCC"), 1);
    EXPECT_EQ(port->rThreshold(), 10); // identified and armed
    EXPECT_FALSE(control<QWidget>("Frame1")->isVisible());
    EXPECT_EQ(control<QLabel>("LbMesg")->text(), QStringLiteral("Communication established with Fumetrix"));
    // Saving alone writes no record. The row appears only once the meter's block has arrived.
    EXPECT_EQ(readingRows(), 0);

    deliver(exampleBlock());
    // VT goes out once for an accepted block. The test with a foreign meter expects none for the
    // same block.
    EXPECT_EQ(port->count("VT"), 1);
    EXPECT_EQ(control<QLabel>("LbMesg")->text(), QStringLiteral("PASS  OPA : 0.6    K-Val : 0.01"));
    expectStoredAndOver();

    const db::Row r = station.main().first(u"SELECT * FROM reading"_s);
    ASSERT_FALSE(r.isEmpty());
    // The fixed columns come first. The list is not const because the loop below appends the sixty
    // numbered trial columns, six for each of ten trials.
    std::vector<std::pair<QString, Expected>> want{
        {u"Jobno"_s, u"18"_s},
        {u"Serialno"_s, u"KA0042"_s},
        {u"Customername"_s, u"RAVI KUMAR"_s},
        {u"VehicleNo"_s, u"KA05MN1234"_s},
        {u"EngNo"_s, u"E123"_s},
        {u"Chassisno"_s, u"C456"_s},
        {u"kmscovered"_s, 45000.0},
        {u"make"_s, u"TATA"_s},
        {u"model"_s, u"ACE"_s},
        {u"vehicletype"_s, u"4Wheeler"_s},
        {u"YrReg"_s, u"2024"_s},
        {u"vehiclecolor"_s, u"WHITE"_s},
        {u"TestedBy"_s, u"SURESH"_s},
        {u"Testdate"_s, u"2024-03-15"_s},
        {u"Validtill"_s, u"2024-09-14"_s}, // BSIII: the station's 6 months
        {u"Fee"_s, 100.0},
        {u"Oavg"_s, u"0.6"_s},
        {u"Kavg"_s, u"0.01"_s},
        {u"Result"_s, u"PASS"_s},
        {u"RecCount"_s, 6.0},
        {u"PrePrintedNo"_s, u"-----"_s},
        {u"Remarks"_s, u"-----"_s},
        {u"EngType"_s, u"-"_s},
        {u"SpecOT"_s, u"027"_s},
        {u"SpecIr"_s, u"0541"_s},
        {u"SpecMr"_s, u"5481"_s},
        {u"RPMLIMITS"_s, u"300"_s}, // vehicle class 4
        {u"cancel"_s, u"0"_s},
        {u"VHMODE"_s, 1.0},
        {u"OLIMIT"_s, u"65"_s},
        {u"KLIMIT"_s, u"2.45"_s},
    };
    // Trials 4, 2 and 1 arrived; trial 3 and those above 4 stay 0.
    const double opacity[10] = {0.9, 0.6, 0, 0.6}, k[10] = {0.02, 0.01, 0, 0.01};
    // The arrays name only the first four trials. C++ fills the remaining elements with 0.0, which
    // is just what the unused columns must hold.
    const double idle[10] = {541, 542, 0, 542}, max[10] = {5474, 5474, 0, 5479},
                 time[10] = {4.5, 1.0, 0, 1.0};
    // These are pointers, so elements left out would be null and not "0". All ten are therefore
    // written out.
    const char* oil[10] = {"67", "67", "0", "67", "0", "0", "0", "0", "0", "0"};
    for (int i = 0; i < 10; ++i) {
        // Columns count from 1 and the arrays from 0. With i = 3 the row must hold O4 = 0.6, K4 =
        // 0.01, ir4 = 542, mr4 = 5479, tm4 = 1.0 and OT4 = "67".
        const QString n = QString::number(i + 1);
        want.emplace_back(u"O"_s + n, opacity[i]);
        want.emplace_back(u"K"_s + n, k[i]);
        want.emplace_back(u"ir"_s + n, idle[i]);
        want.emplace_back(u"mr"_s + n, max[i]);
        want.emplace_back(u"tm"_s + n, time[i]);
        want.emplace_back(u"OT"_s + n, QString::fromLatin1(oil[i]));
    }
    expectColumns(r, want);
    // The clock moves on while the meter is talked to, so only the start is compared: any time
    // from 10:20 to 10:29 passes.
    EXPECT_TRUE(r.text(u"Testtime"_s).startsWith(QStringLiteral("10:2")));

    expectColumns(station.main().first(u"SELECT * FROM feesummary"_s),
                  {{u"dte"_s, u"2024-03-15"_s}, {u"type"_s, u"1"_s}, {u"Fee"_s, 100.0}});
    // The daily total is 40 although the record and feesummary both carry 100. The two fee tables
    // do not hold the same amount, so one cannot stand in for the other here.
    expectColumns(
        station.main().first(u"SELECT * FROM dailyfee"_s),
        {{u"dte"_s, u"2024-03-15"_s}, {u"FeeTotal"_s, 40.0}, {u"Count4W"_s, 1.0}, {u"CountBus"_s, 0.0}});
    expectColumns(station.main().first(u"SELECT * FROM master"_s), {{u"Make"_s, u"TATA"_s},
                                                                    {u"Model"_s, u"ACE"_s},
                                                                    {u"Category"_s, u"4Wheeler"_s},
                                                                    {u"DelCat"_s, u"CAR"_s}});
    const auto images = station.image().query(u"SELECT Jobno, Photo FROM image1"_s);
    // A fatal check, because images[0] below would be out of range on an empty result.
    ASSERT_EQ(images.size(), 1);
    // Despite its name, the Jobno column of image1 holds the serial number KA0042 and not the job
    // number 18.
    EXPECT_EQ(images[0].text(0), QStringLiteral("KA0042"));
    // QImage gives a null image of width 0 when the bytes cannot be decoded, so this proves that
    // the stored photo is readable and not merely present.
    EXPECT_TRUE(QImage::fromData(images[0].value(1).toByteArray(), "JPG").width() > 0);
    // Once the photo is in the image database, no working copy may stay behind in the photo
    // folder.
    EXPECT_TRUE(QDir(station.folder().photoDir()).entryList({u"*.jpg"_s, u"*.bmp"_s}, QDir::Files).isEmpty());
    // The counters start at 41 and 17, as the tests that store nothing show. The job number 18 on
    // the entry screen was thus shown before the counter itself moved.
    EXPECT_EQ(customerValue("testcount"), 42);
    EXPECT_EQ(customerValue("jobcount"), 18);

    // Standard certificates: no form number is asked; the viewer shows the new test.
    EXPECT_FALSE(control<QWidget>("Frame1")->isVisible());
    EXPECT_EQ(control<QLabel>("Label2")->text(), FrmTestOver::kGenerating);
    // The report opens from a timer on the fake clock, so nothing is opened until the clock is
    // moved by the full delay.
    clock.advance(FrmTestOver::kReportDelayMs);
    EXPECT_EQ(opened, QStringList{u"FrmReportshow"_s});
    ASSERT_EQ(viewerRequests.size(), 1u);
    EXPECT_EQ(viewerRequests[0].mode, ViewerMode::JustCompleted);
    EXPECT_EQ(viewerRequests[0].currentSerial, QStringLiteral("KA0042"));
    // The serial number stays in the context after the test is over, while the entry mode is back
    // to normal.
    EXPECT_EQ(ctx.currentSerialNo, QStringLiteral("KA0042"));
    EXPECT_EQ(ctx.entryMode, EntryMode::NormalTest);
}

// The K limit overrules the meter's own pass or fail. BSIII allows up to 2.45, so 2.45 passes and
// 2.5 fails; at BSIV 1.62 passes and 1.63 fails. An aborted test fails whatever its figures are.
TEST_F(TestRun, TheBharatStageLimitDecidesAndTheLimitItselfPasses) {
    struct Case {
        const char* what;
        // The verdict the meter itself sends: '0' for pass, '1' for fail and '2' for aborted.
        char ts;
        // K in hundredths, as the meter sends it: "245" is stored as "2.45" and "250" as "2.5",
        // without the trailing zero. In the aborted case "999" is stored undivided.
        QByteArray avgK;
        int bsIndex;
        const char* result;
        const char* oavg;
        const char* kavg;
    } const cases[] = {
        {"meter says pass, K 2.50 at BSIII", '0', "250", 0, "FAIL", "6", "2.5"},
        {"meter says fail, K 2.45 at BSIII", '1', "245", 0, "PASS", "6", "2.45"},
        {"K 1.62 at BSIV", '0', "162", 1, "PASS", "6", "1.62"},
        {"K 1.63 at BSIV", '0', "163", 1, "FAIL", "6", "1.63"},
        {"aborted at the meter", '2', "999", 0, "FAIL", "999", "999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The query below takes the first row it finds, so the row of the previous case has to go.
        station.main().exec(u"DELETE FROM reading"_s);
        ASSERT_NE(reachEntryScreen(), nullptr);
        fillEntry(c.bsIndex);
        save();
        deliver(verdictBlock(c.ts, c.avgK));
        expectStoredAndOver();
        const db::Row r = station.main().first(u"SELECT Result, Oavg, Kavg, Validtill FROM reading"_s);
        EXPECT_EQ(r.text(0), QString::fromLatin1(c.result));
        EXPECT_EQ(r.text(1), QString::fromLatin1(c.oavg));
        EXPECT_EQ(r.text(2), QString::fromLatin1(c.kavg));
        // Compares two truth values: a failed test must have the asterisks as its validity date,
        // and a passed one must not.
        EXPECT_EQ(r.text(3) == QLatin1String("*****"), QLatin1String(c.result) == QLatin1String("FAIL"));
        // Lets the pending report timer fire before its screen is closed, so that it cannot run
        // into the next case.
        clock.advance(FrmTestOver::kReportDelayMs);
        // Leaves only the main screen, which is where reachEntryScreen() begins.
        for (QWidget* s : frame.screens())
            if (s != welcome) frame.closeScreen(s);
    }
}

// Esc is tried at two moments: after save() has returned and the port is armed, and in the middle
// of the handshake, where it has to break into a save() still running.
TEST_F(TestRun, EscDuringTheExchangeStoresNothingAndMovesNoCounter) {
    for (const bool duringHandshake : {false, true}) {
        SCOPED_TRACE(duringHandshake ? "during the handshake" : "while waiting for the block");
        ASSERT_NE(reachEntryScreen(), nullptr);
        fillEntry();
        // Esc closes this screen, and a QPointer turns null if the widget is deleted, where a
        // plain pointer would dangle.
        QPointer<QWidget> entry = frame.topScreen();
        if (duringHandshake) {
            // The meter stays silent; the operator gives up a few seconds into the handshake.
            meterAnswers = false;
            // This must be scheduled before save(). With a silent meter the handshake uses up fake
            // time inside that call, so the key press arrives at 3000 ms while save() is still
            // running.
            clock.singleShot(3000, entry, [entry] { QTest::keyClick(entry, Qt::Key_Escape); });
        }
        save();
        // The port may be destroyed together with the entry screen. The check further down accepts
        // either a port that is gone or one that is closed.
        QPointer<serial::FakePort> port = lastPort();
        if (!duringHandshake) {
            ASSERT_EQ(port->rThreshold(), 10);
            QTest::keyClick(entry, Qt::Key_Escape);
        } else {
            // A handshake that runs to its end against a silent meter sends QCV 9 times, as the
            // Reconnect test shows. Fewer means that Esc cut it short.
            EXPECT_LT(port->count("QCV"), 9); // no further attempt started
        }
        EXPECT_EQ(frame.topScreen(), static_cast<QWidget*>(welcome));
        EXPECT_TRUE(welcome->isEnabled());
        EXPECT_TRUE(port.isNull() || !port->portOpen());
        // Gives any timer left over from the abandoned exchange the time to fire, so that a late
        // write would show in the checks below.
        clock.advance(5000);
        EXPECT_EQ(readingRows(), 0);
        EXPECT_EQ(customerValue("testcount"), 41);
        EXPECT_EQ(customerValue("jobcount"), 17);
        EXPECT_EQ(station.main().first(u"SELECT count(*) FROM feesummary"_s).value(0).toInt(), 0);
        EXPECT_EQ(ctx.entryMode, EntryMode::NormalTest);
        meterAnswers = true;
    }
}

TEST_F(TestRun, AMeterThatIsNotOursHasItsBlockRefusedAndOnlyEscLeaves) {
    ASSERT_NE(reachEntryScreen(), nullptr);
    fillEntry();
    meterAnswers = false;
    // The factory is replaced only after reachEntryScreen(), so the communication screen still met
    // the right meter. Only the port that the entry screen opens for itself answers QMN with a
    // foreign name.
    ctx.makeMeterPort = [this]() -> std::unique_ptr<serial::Port> {
        auto port = std::make_unique<serial::FakePort>(clock);
        port->reply("QCV", telegram("CV"))
            .reply("QCC", telegram("CC"))
            .reply("QMN", telegram("MNOTHERMETER"));
        port->reply("VT", telegram("VT4"));
        // The list keeps a plain pointer for lastPort(), while ownership passes to the caller with
        // the return. The entry is usable only as long as the screen keeps its port.
        ports << port.get();
        return port;
    };
    save();
    serial::FakePort* port = lastPort();
    EXPECT_EQ(port->count("QMN"), 5); // identification failed
    // The label reads the same as for an identified meter. What tells the two apart is that the
    // block is ignored: no VT and no row.
    EXPECT_EQ(control<QLabel>("LbMesg")->text(), QStringLiteral("Communication established with Fumetrix"));
    deliver(exampleBlock());
    clock.advance(5000);
    EXPECT_EQ(port->count("VT"), 0);
    EXPECT_EQ(control<QLabel>("LbMesg")->text(), QStringLiteral("Communication established with Fumetrix"));
    EXPECT_EQ(readingRows(), 0);
    EXPECT_EQ(topName(), QStringLiteral("FrmEntry"));
    key(Qt::Key_Escape);
    EXPECT_EQ(frame.topScreen(), static_cast<QWidget*>(welcome));
    EXPECT_EQ(readingRows(), 0);
    EXPECT_EQ(customerValue("testcount"), 41);
}

TEST_F(TestRun, AFailedPhotoReturnsToTheFilledFieldsWithoutAMeterExchange) {
    ASSERT_NE(reachEntryScreen(), nullptr);
    fillEntry();
    // The camera stops giving frames (its driver went away), the preview is still on the screen.
    qobject_cast<FrmEntry*>(frame.topScreen())->camera().Disconnect_camera();
    // Both messages are queued before the key press, because they come up while that key is being
    // handled.
    prompter.expectMessage(QStringLiteral("Focus the camera towards the number plate"));
    prompter.expectMessage(QStringLiteral("Problem saving frame"));
    key(Qt::Key_Return);
    EXPECT_TRUE(prompter.allConsumed());
    // The one port is the communication screen's. A normal run has two by this point, so the photo
    // must come before the entry screen opens its own.
    EXPECT_EQ(ports.size(), 1); // the entry screen opened no port
    // The fields are back in view with their contents, so the operator can try again without
    // typing them anew.
    EXPECT_TRUE(control<QWidget>("Frame1")->isVisible());
    EXPECT_FALSE(control<QWidget>("Frame_Mesg")->isVisible());
    EXPECT_EQ(control<QLineEdit>("TxtVno")->text(), QStringLiteral("KA05MN1234"));
    EXPECT_EQ(control<QLineEdit>("TxtMake")->text(), QStringLiteral("TATA"));
    EXPECT_EQ(readingRows(), 0);
}

TEST_F(TestRun, ReconnectAfterTheMeterDidNotAnswerTakesNoSecondPhoto) {
    ASSERT_NE(reachEntryScreen(), nullptr);
    fillEntry();
    meterAnswers = false;
    save();
    EXPECT_TRUE(control<QWidget>("FrameError")->isVisible());
    EXPECT_FALSE(control<QWidget>("Frame_Mesg")->isVisible());
    // Taken before Reconnect and used again after it, which works because the retry keeps the same
    // port and does not ask for a new one.
    serial::FakePort* port = lastPort();
    EXPECT_EQ(port->count("QCV"), 9); // every attempt but the first asks
    // The count is noted first, so that three more seconds on the clock can show that it no longer
    // grows.
    const int keepAlives = port->count("QCC");
    clock.advance(3000);
    EXPECT_EQ(port->count("QCC"), keepAlives); // the keep-alive stopped with the frame

    // The meter is switched on; Reconnect tries again on the port that is still open.
    answerLikeTheMeter(*port);
    QTest::mouseClick(control<QPushButton>("CmdReconnect"), Qt::LeftButton);
    // Lets the retried handshake run to its end before the screen is examined.
    settle();
    EXPECT_TRUE(prompter.allConsumed()); // no "Focus the camera" again
    EXPECT_FALSE(control<QWidget>("FrameError")->isVisible());
    EXPECT_EQ(port->rThreshold(), 10);
    deliver(exampleBlock());
    expectStoredAndOver();
    // One image after two attempts shows that the photo from the first Save was kept and stored
    // once.
    EXPECT_EQ(station.image().first(u"SELECT count(*) FROM image1"_s).value(0).toInt(), 1);
}

// Both error frames come up with "Reconnect" focused and highlighted: ENTER answers them at once.
TEST_F(TestRun, TheErrorFramesComeUpWithReconnectFocused) {
    ASSERT_NE(reachEntryScreen(), nullptr);
    fillEntry();
    meterAnswers = false;
    save();
    ASSERT_TRUE(control<QWidget>("FrameError")->isVisible());
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("CmdReconnect"));
    // Having the focus is not enough. The button must also be painted in the focus colour, which
    // is set through its palette.
    EXPECT_EQ(focused()->palette().color(QPalette::Button), kFocusFace);
    answerLikeTheMeter(*lastPort());
    key(Qt::Key_Return);
    settle();
    EXPECT_FALSE(control<QWidget>("FrameError")->isVisible());
    EXPECT_EQ(lastPort()->rThreshold(), 10); // reconnected and waiting for the block
}

TEST_F(TestRun, ExitOnThePortInUseFrameLeavesAfterTheQuestion) {
    ASSERT_NE(reachEntryScreen(), nullptr);
    fillEntry();
    meterAnswers = false;
    // Replaced after the communication screen is done, so only the entry screen's port fails to
    // open, with the error for a port in use. That brings up FrameCommError and not the FrameError
    // of a silent meter.
    ctx.makeMeterPort = [this]() -> std::unique_ptr<serial::Port> {
        auto port = std::make_unique<serial::FakePort>(clock);
        port->failNextOpen({serial::kPortInUse, u"in use"_s});
        ports << port.get();
        return port;
    };
    prompter.expectMessage(QStringLiteral("Focus the camera towards the number plate"));
    key(Qt::Key_Return);
    EXPECT_TRUE(control<QWidget>("FrameCommError")->isVisible());
    EXPECT_EQ(control<QLabel>("LbCommError")->text(), meter::EntryLink::kPortInUse);
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("CmdCommReconnect"));
    // The second argument is the answer given to the question. True means yes, and the screen then
    // closes without storing anything.
    prompter.expectQuestion(QStringLiteral("Do you want to exit?"), true);
    QTest::mouseClick(control<QPushButton>("CmdCommExit"), Qt::LeftButton);
    EXPECT_EQ(frame.topScreen(), welcome);
    EXPECT_EQ(readingRows(), 0);
}

TEST_F(TestRun, ThePrePrintedNumberIsAskedAfterAPassOnStationeryOnly) {
    struct Case {
        int format;
        char ts;
        QByteArray avgK;
        bool asked;
    } const cases[] = {
        {1, '0', "100", true}, {2, '0', "100", true}, {1, '1', "300", false}, {0, '0', "100", false}};
    for (const Case& c : cases) {
        // Packs format and verdict into one number for the failure text: format 1 with verdict '1'
        // gives 11, format 2 with '0' gives 20.
        SCOPED_TRACE(c.format * 10 + (c.ts - '0'));
        station.main().exec(u"DELETE FROM reading"_s);
        // The list of opened screens grows across the cases, and the check at the end expects
        // exactly one entry.
        opened.clear();
        ctx.profile.CertificateFormat = c.format;
        ASSERT_NE(reachEntryScreen(), nullptr);
        fillEntry();
        save();
        deliver(verdictBlock(c.ts, c.avgK));
        expectStoredAndOver();
        EXPECT_EQ(control<QWidget>("Frame1")->isVisible(), c.asked);
        if (c.asked) {
            EXPECT_EQ(focused()->objectName(), QStringLiteral("TxtPrintedNo"));
            // Typed with a blank on either side to show that the number is trimmed before it is
            // stored.
            type(u" 123456 "_s);
            key(Qt::Key_Return);
            // The first ENTER only moves on to the button. The second one presses it, and the
            // number is read back from the record after that.
            EXPECT_EQ(focused()->objectName(), QStringLiteral("CmdContinue"));
            EXPECT_TRUE(opened.isEmpty());
            key(Qt::Key_Return);
            EXPECT_EQ(station.main().first(u"SELECT PrePrintedNo FROM reading"_s).text(0),
                      QStringLiteral("123456"));
        }
        {
            // Signed when stored, and signed again with its pre-printed number.
            const QString serial = station.main().first(u"SELECT Serialno FROM reading"_s).text(0);
            EXPECT_EQ(seal::CheckTest(station.main(), ctx.settings.sealKey, serial), seal::SealState::Valid);
        }
        // The report waits for its timer in every case, whether or not a number was asked.
        clock.advance(FrmTestOver::kReportDelayMs);
        EXPECT_EQ(opened, QStringList{u"FrmReportshow"_s});
        for (QWidget* s : frame.screens())
            if (s != welcome) frame.closeScreen(s);
    }
}

TEST_F(TestRun, AStoringFailureShowsTheDatabaseErrorAndKeepsTheEntry) {
    ASSERT_NE(reachEntryScreen(), nullptr);
    fillEntry();
    save();
    // A TEMP trigger exists only on the SQLite connection that created it, so it must be made and
    // later dropped through the same one. It lets the exchange run normally and fails just the
    // insert into reading.
    ctx.mainDb->exec(
        u"CREATE TEMP TRIGGER fail BEFORE INSERT ON main.reading BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
    // The error text comes from the database, so messages are let through here and examined
    // afterwards, not queued word for word.
    prompter.allowMessages(true);
    deliver(exampleBlock());
    ASSERT_FALSE(prompter.shown().empty());
    EXPECT_TRUE(prompter.shown().back().text.contains(QStringLiteral("disk full")));
    EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Error);
    EXPECT_EQ(topName(), QStringLiteral("FrmEntry"));
    EXPECT_TRUE(control<QWidget>("Frame1")->isVisible());
    EXPECT_EQ(control<QLineEdit>("TxtCname")->text(), QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(readingRows(), 0);
    // The failed insert must take everything with it: the counter stays at 41 and no fee is booked
    // for a test that has no record.
    EXPECT_EQ(customerValue("testcount"), 41);
    EXPECT_EQ(station.main().first(u"SELECT count(*) FROM feesummary"_s).value(0).toInt(), 0);

    // The operator saves again once the fault is gone: no second photo, the meter is asked afresh.
    prompter.allowMessages(false);
    ctx.mainDb->exec(u"DROP TRIGGER temp.fail"_s);
    // Only the start message is expected. A "Focus the camera" message here would mean that a
    // second photo is being taken.
    prompter.expectMessage(QStringLiteral("Start the test in Fumetrix"));
    QTest::mouseClick(control<QPushButton>("CmdSave"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(prompter.allConsumed());
    // This time the meter reports a single trial: nothing of the first block's four stays behind.
    deliver(verdictBlock('0', "100"));
    expectStoredAndOver();
    EXPECT_EQ(readingRows(), 1);
    const db::Row r = station.main().first(u"SELECT RecCount, K1, K2, K4, O4 FROM reading"_s);
    EXPECT_EQ(r.value(0).toInt(), 9);
    EXPECT_NE(r.value(1).toDouble(), 0.0);
    // Columns 2 to 4 of the query are K2, K4 and O4, which the first block would have filled with
    // 0.01, 0.01 and 0.6. Trial 3 is left out because it was 0 in that block as well.
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(r.value(i).toDouble(), 0.0) << r.names().at(i).toStdString();
    EXPECT_EQ(station.image().first(u"SELECT count(*) FROM image1"_s).value(0).toInt(), 1);
}

TEST_F(TestRun, KarnatakaDirectEntryStoresWithoutAMeterExchange) {
    // Must be set before ENTER, which then leads straight to the entry screen without the
    // communication screen.
    ctx.profile.BmtcAfterTest = 1;
    QTest::keyClick(welcome, Qt::Key_Return);
    clock.advance(10); // the camera frame is painted first
    ASSERT_EQ(topName(), QStringLiteral("FrmEntry"));
    // Direct entry opens no port at all, and the same check after storing shows that Save did not
    // open one either.
    EXPECT_TRUE(ports.isEmpty());
    fillEntry();
    prompter.expectMessage(QStringLiteral("Focus the camera towards the number plate"));
    key(Qt::Key_Return);
    EXPECT_TRUE(prompter.allConsumed());
    expectStoredAndOver();
    EXPECT_TRUE(ports.isEmpty());
    const db::Row r = station.main().first(u"SELECT * FROM reading"_s);
    // With no meter there is no verdict: the result is -1, no validity date is given and the
    // averages are 0.
    std::vector<std::pair<QString, Expected>> want{{u"Result"_s, u"-1"_s},
                                                   {u"RecCount"_s, 0.0},
                                                   {u"Validtill"_s, u"*****"_s},
                                                   {u"Oavg"_s, u"0"_s},
                                                   {u"Kavg"_s, u"0"_s}};
    // Adds fifty columns, five for each of ten trials, all of which must be 0.
    for (int i = 1; i <= 10; ++i)
        for (const char* col : {"O", "K", "ir", "mr", "tm"})
            want.emplace_back(QLatin1String(col) + QString::number(i), 0.0);
    expectColumns(r, want);
    EXPECT_EQ(station.image().first(u"SELECT count(*) FROM image1"_s).value(0).toInt(), 1);
}

TEST_F(TestRun, KarnatakaDirectEntryOnAFullDiskStoresTheTestWithoutAPhoto) {
    // The camera system has to be replaced before ENTER, as the entry screen already shows a
    // camera frame when it opens.
    ctx.cameras = std::make_unique<TinyFrameCameras>(std::make_unique<camera::TestPatternSystem>(clock));
    ctx.profile.BmtcAfterTest = 1;
    QTest::keyClick(welcome, Qt::Key_Return);
    clock.advance(10); // the camera frame is painted first
    ASSERT_EQ(topName(), QStringLiteral("FrmEntry"));
    fillEntry();
    // The disk fills up while the operator reads the camera message, and has room again for the record.
    std::optional<FullDisk> full;
    // The hook runs while the message is on the screen, so the disk is full exactly when the photo
    // is written. The next hook ends that before the record is stored.
    prompter.onShown(QStringLiteral("Focus the camera towards the number plate"),
                     [&] { full.emplace(kBetweenTinyBmpAndJpeg); });
    prompter.onShown(QStringLiteral("Problem saving frame"), [&] { full.reset(); });
    prompter.expectMessage(QStringLiteral("Focus the camera towards the number plate"))
        .expectMessage(QStringLiteral("Problem saving frame"));
    key(Qt::Key_Return);
    // Frees the disk even if the second message never came up, so that a failure there does not
    // spill over into the checks below.
    full.reset();
    EXPECT_TRUE(prompter.allConsumed());
    expectStoredAndOver();
    EXPECT_EQ(readingRows(), 1);
    // A missing photo does not hold the test back: the record is there, image1 is empty, and no
    // half-written file is left in the folder.
    EXPECT_EQ(station.image().first(u"SELECT count(*) FROM image1"_s).value(0).toInt(), 0);
    EXPECT_EQ(QDir(station.folder().photoDir()).entryList(QDir::Files), QStringList());
}

TEST_F(TestRun, DirectEntryWithoutACameraDoesNotStart) {
    ctx.profile.BmtcAfterTest = 1;
    ctx.profile.CameraIndex = 5; // no such driver
    prompter.expectMessage(QStringLiteral("Ensure that the camera is connected"));
    QTest::keyClick(welcome, Qt::Key_Return);
    // The same 10 ms in which the other direct-entry tests reach the entry screen, so finding the
    // main screen still on top means that the start was refused and not just pending.
    clock.advance(10);
    EXPECT_TRUE(prompter.allConsumed());
    EXPECT_EQ(frame.topScreen(), welcome);
}

TEST_F(TestRun, BiharGoesOnToTheFitnessScreenAndWithoutItBackToTheMainScreen) {
    // Set before the entry screen opens, as the address and vehicle mode frames are checked as
    // soon as it is there.
    ctx.profile.StateCode = QStringLiteral("BH");
    ASSERT_NE(reachEntryScreen(), nullptr);
    EXPECT_TRUE(control<QWidget>("FrameAddress")->isVisible());
    EXPECT_TRUE(control<QWidget>("FrameVehicleMode")->isVisible());
    fillEntry(); // the operator name leads through the three address lines
    save();
    deliver(exampleBlock());
    expectStoredAndOver();
    clock.advance(FrmTestOver::kReportDelayMs);
    EXPECT_EQ(opened, QStringList{u"FrmFitness"_s});

    // A frame without the fitness screen shows the main screen, the test left in the context.
    MDIForm1 bare(clock);
    // The context holds a plain pointer to the frame. The test over screen is built on this
    // context, so the switch has to come first.
    ctx.frame = &bare;
    auto* home = new QWidget;
    bare.push(home);
    auto* over = new FrmTestOver(ctx);
    bare.push(over, home);
    // Starts the report delay. When it runs out, this frame has nothing to open and goes back to
    // its home screen.
    over->load();
    clock.advance(FrmTestOver::kReportDelayMs);
    EXPECT_EQ(bare.topScreen(), home);
    EXPECT_EQ(ctx.currentSerialNo, QStringLiteral("KA0042"));
    // The local frame ends with this function while the context belongs to the fixture, so the
    // pointer must be put back or it would dangle.
    ctx.frame = &frame;
}

} // namespace
} // namespace fx::test

namespace fx::test {
namespace {

// A station printing the uniform certificate asks for the owner's mobile number after the last field,
// refuses one that is not a mobile number, and stores it with the test.
TEST_F(TestRun, AUniformCertificateStationAsksForTheOwnersMobileAndStoresIt) {
    ctx.settings.uniformCertificate = true;
    ASSERT_NE(reachEntryScreen(), nullptr);
    fillEntry();
    ASSERT_EQ(focused()->objectName(), QStringLiteral("TxtMobile"));
    // Ten digits, but the first is a 5, so only the rule about the first digit is broken.
    type(QStringLiteral("5123456789"));
    key(Qt::Key_Return);
    // Leaving the field does not check it. The refusal comes at Save, which then puts the focus
    // back on the number.
    EXPECT_EQ(focused()->objectName(), QStringLiteral("CmdSave"));
    prompter.expectMessage(
        QStringLiteral("Enter the owner's mobile number: ten digits, the first 6, 7, 8 or 9"));
    key(Qt::Key_Return);
    EXPECT_TRUE(prompter.allConsumed());
    ASSERT_EQ(focused()->objectName(), QStringLiteral("TxtMobile"));
    control<QLineEdit>("TxtMobile")->clear();
    // Eleven keys are typed and ten digits remain: 98765 and 43210 close up to 9876543210.
    type(QStringLiteral("98765x43210")); // the letter never gets in
    // Moves on to the Save button, from which save() continues.
    key(Qt::Key_Return);
    save();
    deliver(exampleBlock());
    expectStoredAndOver();
    EXPECT_EQ(station.main().first(u"SELECT OwnerMobile FROM reading"_s).text(0),
              QStringLiteral("9876543210"));
}

// The stored test names what stood behind it: the meter as it identified itself at Save, the calibration
// in force, the operator as typed over the profile's name, and when ENTER started it beside when it was
// judged.
TEST_F(TestRun, TheStoredTestNamesItsMeterCalibrationOperatorAndStart) {
    // This calibration ran out on 28 February 2024, before the test day of 15 March. The later one
    // covers 1 March to 28 August, so its id is the one the record must carry.
    CalibrationRecord older;
    older.date = QDate(2023, 9, 1);
    older.due = QDate(2024, 2, 28);
    AddCalibration(station.main(), older);
    CalibrationRecord latest = older;
    latest.date = QDate(2024, 3, 1);
    latest.due = QDate(2024, 8, 28);
    const qint64 inForce = AddCalibration(station.main(), latest);

    // Read before the main screen gets its ENTER, because the stored start is that moment and not
    // the time of Save.
    const QDateTime enter = clock.now();
    ASSERT_NE(reachEntryScreen(), nullptr);
    fillEntry();
    auto* testedBy = control<QLineEdit>("TxtTestedBy");
    testedBy->setFocus();
    testedBy->clear();
    type(QStringLiteral("RAMESH"));
    // The operator name was changed out of turn, so the focus is put back where fillEntry() had
    // left it for save().
    control<QWidget>("CmdSave")->setFocus();
    clock.advance(20000); // the operator takes a while over the form
    save();
    deliver(exampleBlock());
    expectStoredAndOver();

    const db::Row r = station.main().first(u"SELECT * FROM reading"_s);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.text(u"MeterModel"_s), QStringLiteral("FUMETRIXSM"));
    EXPECT_EQ(r.value(u"CalibId"_s).toLongLong(), inForce);
    EXPECT_EQ(r.text(u"TestedBy"_s), QStringLiteral("RAMESH"));
    EXPECT_EQ(r.text(u"Startdate"_s), enter.date().toString(Qt::ISODate));
    EXPECT_EQ(r.text(u"Starttime"_s), enter.time().toString(QStringLiteral("HH:mm:ss")));
    // At least 20 seconds, not exactly: the meter exchange after Save adds its own time to the
    // 20000 ms spent on the form.
    EXPECT_GE(QTime::fromString(r.text(u"Starttime"_s)).secsTo(QTime::fromString(r.text(u"Testtime"_s))), 20);
    EXPECT_EQ(seal::CheckTest(station.main(), ctx.settings.sealKey, r.text(u"Serialno"_s)),
              seal::SealState::Valid);
    // The next test gets a start of its own, not this one's.
    EXPECT_FALSE(ctx.pendingTest.started.isValid());
}

// The number-plate photo of this test is the photo an earlier test of another vehicle was stored with: the
// test is stored all the same, flagged, and the flag names the earlier test.
TEST_F(TestRun, APhotoOfAnotherVehiclesEarlierTestIsFlaggedWhenTheTestIsStored) {
    // The earlier test is planted between save() and deliver(). Before Save there is no photo to
    // take the hash from, and once the block is stored the comparison is over.
    FrmEntry* entry = reachEntryScreen();
    ASSERT_NE(entry, nullptr);
    fillEntry();
    save();
    // The photo was taken at Save; the earlier test of another vehicle had the same picture.
    const QString photo = PhotoPathsFor(station.folder().photoDir(), QStringLiteral("18")).jpg;
    const std::optional<quint64> hash = photoFileHash(photo);
    ASSERT_TRUE(hash) << photo.toStdString();
    // Only the columns the comparison's message needs are filled. The flag data written next
    // refers to the same serial number.
    station.main().exec(
        QStringLiteral("INSERT INTO reading (Serialno, VehicleNo, Testdate) VALUES ('KA0041', "
                       "'KA01AB0001', '2024-03-10')"));
    // Gives KA0041 the hash of the photo just taken. The vehicle number is in small letters here,
    // while the flag's reason below shows it in capitals, as in the reading row.
    flags::writeFlags(
        station.main(), {},
        {QStringLiteral("KA0041"), QDate(2024, 3, 10), QStringLiteral("ka01ab0001"), hash, std::nullopt, {}});

    deliver(exampleBlock());
    expectStoredAndOver();
    // The planted row and the new one: a flag marks the test but does not stop it from being
    // stored.
    EXPECT_EQ(readingRows(), 2);
    const QVector<flags::Flag> f = flags::flagsOf(station.main(), QStringLiteral("KA0042"));
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(f[0].kind, QLatin1String(flags::kPhoto));
    // The reason names the earlier test in full, with the stored date 2024-03-10 turned into
    // 10/03/2024.
    EXPECT_TRUE(f[0].reason.contains(QStringLiteral("test KA0041 (vehicle KA01AB0001, 10/03/2024)")))
        << f[0].reason.toStdString();
    EXPECT_TRUE(flags::verifyFlags(station.main(), ctx.settings.sealKey).clean());
}

} // namespace
} // namespace fx::test
