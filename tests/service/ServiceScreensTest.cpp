// The service console, the port check terminal, the clean-up and the archive viewer, worked from the
// keyboard and the buttons as a service engineer does, on virtual time.
#include "ServiceStation.h"

#include "platform/report/PageCheck.h"
#include "serial/FakePort.h"
#include "service/screens/FrmCleanup.h"
#include "service/screens/FrmSerialCheck.h"
#include "service/screens/FrmService.h"
#include "service/screens/FrmViewD.h"
#include "shell/BackupProgress.h"
#include "store/CalibrationLog.h"
#include "store/StationBackup.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// One byte of value 26, which closes each meter telegram scripted in the calibration tests. The
// port check terminal further down works with CR LF lines instead.
const QByteArray kTerm(1, char(26));

// Finds a widget anywhere below w by its object name, so renaming a control breaks the lookup at
// run time and not in the build. A missing one is reported by name and null is still returned,
// because gtest's ASSERT macros cannot be used in a function that returns a value.
template <class T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The console hands out no pointer to the report it opens, so the viewer is looked for among the
// application's top-level windows. The first one found is returned, or null when no report is
// open.
report::ReportViewer* openReport() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<report::ReportViewer*>(w)) return v;
    return nullptr;
}

// A station with the console open on a fake meter port. The console is declared last, so it is
// destroyed before the base part whose ctx it was built from. The tests use port straight after
// construction, so the factory has to have run by then.
struct Console : ServiceStation {
    serial::FakePort* port = nullptr;
    std::unique_ptr<service::FrmService> console;
    Console() {
        // Must be set before FrmService is built. The raw pointer is kept before ownership goes to
        // the caller, so it is valid as long as the caller keeps the port object, open or closed.
        ctx.makeMeterPort = [this] {
            auto p = std::make_unique<serial::FakePort>(clock);
            port = p.get();
            return p;
        };
        // This serial number comes back in the calibration rows and in the printed report's LbSno.
        ctx.profile.MeterSerialNo = QStringLiteral("SM-4471");
        ctx.serviceMode = ServiceMode::ServiceConsole;
        console = std::make_unique<service::FrmService>(ctx);
        console->show();
    }
    QPushButton* button(const char* name) { return child<QPushButton>(console.get(), name); }
    QString label(const char* name) { return child<QLabel>(console.get(), name)->text(); }
    // isVisible() is true when the frame and all its parents are shown, so it also needs the
    // console itself on screen. The button checks use isHidden() instead, which reads the button's
    // own state whatever frame it sits on.
    bool frameShown(const char* name) { return child<QWidget>(console.get(), name)->isVisible(); }
};

// The calibration rows of the station, oldest first.
std::vector<std::vector<QString>> calibrationRows(ServiceStation& s) {
    std::vector<std::vector<QString>> out;
    // Ordering by rowid gives the order the rows were written, which need not be the order of
    // Calibdate.
    for (const db::Row& r : s.ctx.mainDb->query(u"SELECT Calibdate, SetOpacity, SetK, MeasuredOpacity, "
                                                "MeasuredK, MeterModel, MeterSerial, Engineer, "
                                                "Duedate FROM calibration ORDER BY rowid"_s)) {
        std::vector<QString> row;
        // The 9 is the number of columns in the SELECT. A column added there needs this count and
        // the expected rows of the tests changed with it.
        for (int i = 0; i < 9; ++i)
            row.push_back(r.text(i));
        out.push_back(row);
    }
    return out;
}

TEST(ServiceConsole, CalibrationShowsTheMetersValuesAndPrintsWhatIsShown) {
    Console c;
    // The text after "#MN" becomes the MeterModel of the stored row. The sign-off test below
    // scripts no such reply and gets an empty model.
    c.port->reply("QMN", "#MNFUMETRIXSM" + kTerm, 30);
    c.button("CmdCalibration")->click();
    ASSERT_TRUE(c.console->calibrating());
    EXPECT_TRUE(c.port->portOpen());
    EXPECT_TRUE(c.frameShown("FrameCalib"));
    EXPECT_TRUE(c.button("CmdPrint")->isHidden()); // no values yet, nothing to print
    EXPECT_EQ(c.label("LbOpa0"), QString());

    // The meter starts its calibration ("#CC"), the console answers "QCC", the meter sends the values.
    c.port->reply("QCC", "#CR500120498119" + kTerm, 30);
    c.port->deliver("#CC0" + kTerm);
    c.clock.advance(600);
    // One "#CC" is answered with one "QCC", even though the clock has run on well past the answer.
    EXPECT_EQ(c.port->count("QCC"), 1);
    c.clock.advance(700);
    // The telegram's twelve digits are four fields of three, in tenths: 500, 120, 498 and 119
    // become 50.0, 12.0, 49.8 and 11.9. The first pair is the set opacity and K, the second the
    // measured pair, as the columns of the stored row show.
    EXPECT_EQ(c.label("LbOpa0"), QStringLiteral("50.0"));
    EXPECT_EQ(c.label("LbKval0"), QStringLiteral("12.0"));
    EXPECT_EQ(c.label("LbOpa1"), QStringLiteral("49.8"));
    EXPECT_EQ(c.label("LbKval1"), QStringLiteral("11.9"));
    EXPECT_FALSE(c.button("CmdPrint")->isHidden());
    // The check is recorded as the meter named itself, due 180 days on.
    const std::vector<QString> checked{u"2024-03-20"_s, u"50.0"_s,    u"12.0"_s, u"49.8"_s,      u"11.9"_s,
                                       u"FUMETRIXSM"_s, u"SM-4471"_s, u""_s,     u"2024-09-16"_s};
    // Comparing with a list of one also proves that the exchange wrote a single row. The engineer
    // is still empty, since nobody has signed the check off.
    EXPECT_EQ(calibrationRows(c), std::vector<std::vector<QString>>{checked});

    // A garbled reply and other telegrams leave the values as they are.
    c.port->deliver("#CR50012X" + kTerm + "#VT4" + kTerm);
    // The garbled telegram carries five digits and a letter where twelve digits belong, so not
    // even its readable first field may reach the labels.
    c.clock.advance(1000);
    EXPECT_EQ(c.label("LbOpa1"), QStringLiteral("49.8"));

    c.button("CmdPrint")->click();
    report::ReportViewer* v = openReport();
    ASSERT_NE(v, nullptr);
    const auto caption = [v](const char* n) { return v->layout().control(QLatin1String(n))->caption; };
    // The report numbers its controls from 1 and the console from 0. LbOpa1 is therefore the set
    // value 50.0 here, while the console's LbOpa1 is the measured 49.8.
    EXPECT_EQ(caption("LbOpa1"), QStringLiteral("50.0"));
    EXPECT_EQ(caption("LbK2"), QStringLiteral("11.9"));
    EXPECT_EQ(caption("LbSno"), QStringLiteral("SM-4471"));
    EXPECT_EQ(caption("LbDueDate"), QStringLiteral("16/09/2024")); // the due date stored
    EXPECT_EQ(caption("LbDate"), QStringLiteral("Date : 20/03/2024"));

    c.button("CmdCalibExit")->click();
    EXPECT_FALSE(c.console->calibrating());
    // Exit closes the port but leaves the port object alive, which is why c.port can still be used
    // below.
    EXPECT_FALSE(c.port->portOpen());
    EXPECT_EQ(c.port->rThreshold(), 5);
    EXPECT_FALSE(c.frameShown("FrameCalib"));
    EXPECT_TRUE(c.frameShown("Frame3"));
    // Counted after Exit, so whatever Exit itself sent is not mistaken for an answer. The same
    // "#CC0" that brought a "QCC" earlier must now bring no write at all.
    const int written = int(c.port->writes().size());
    c.port->deliver("#CC0" + kTerm);
    c.clock.advance(2000);
    EXPECT_EQ(int(c.port->writes().size()), written); // the loop is over
}

TEST(ServiceConsole, CalibrationDoneNamesTheEngineerOnTheRowOfTheValuesShown) {
    Console c;
    // Changed after the console was built, so the interval has to be read when the check is made
    // and not kept from construction.
    c.ctx.settings.calibrationIntervalDays = 30;
    c.button("CmdCalibration")->click();
    EXPECT_TRUE(c.button("CmdCalibDone")->isHidden()); // nothing measured, nothing to sign off
    // The values arrive without a "#CC" before them and are taken all the same. What matters is
    // that the calibration is running.
    c.port->deliver("#CR500120498119" + kTerm);
    c.clock.advance(1000);
    ASSERT_FALSE(c.button("CmdCalibDone")->isHidden());

    // An empty name records nothing; a typed one goes on the row, trimmed.
    const QString ask = QStringLiteral("Name of the service engineer who made the calibration");
    // Two spaces trim to an empty name, so the refusal message follows and the Done button can be
    // used again.
    c.prompter.expectInput(ask, QStringLiteral("  "))
        .expectMessage(QStringLiteral("Type the engineer's name."));
    c.button("CmdCalibDone")->click();
    c.prompter.expectInput(ask, QStringLiteral(" R. Kulkarni "))
        .expectMessage(QStringLiteral("Calibration by R. Kulkarni recorded."));
    c.button("CmdCalibDone")->click();
    EXPECT_TRUE(c.prompter.allConsumed());
    // The meter did not name itself: no model; due 30 days on, as the setting says.
    const std::vector<QString> done{u"2024-03-20"_s, u"50.0"_s,        u"12.0"_s,
                                    u"49.8"_s,       u"11.9"_s,        u""_s,
                                    u"SM-4471"_s,    u"R. Kulkarni"_s, u"2024-04-19"_s};
    // Still one row after the sign-off: the name is put on the row written when the values came,
    // and no second row is added. Thirty days from 20 March is 19 April.
    EXPECT_EQ(calibrationRows(c), std::vector<std::vector<QString>>{done});
}

// Both ends of the range count. 1 August 2023 and 20 March 2024 are the typed limits and are
// listed, while 31 July, one day earlier, is not.
TEST(ServiceConsole, CalibrationHistoryPrintsTheRowsOfTheRangeOnly) {
    Console c;
    // Writes straight to the station's main database, past the console, so that the dates and
    // their order can be chosen freely.
    const auto add = [&](const QDate& d, const char* engineer) {
        CalibrationRecord r{0,
                            d,
                            u"50.0"_s,
                            u"12.0"_s,
                            u"49.8"_s,
                            u"11.9"_s,
                            u"FUMETRIXSM"_s,
                            u"SM-4471"_s,
                            QString::fromLatin1(engineer),
                            d.addDays(180)};
        AddCalibration(*c.ctx.mainDb, r);
    };
    // Stored out of date order: the list is in date order whatever the order written.
    add(QDate(2024, 2, 1), "Second");
    add(QDate(2023, 8, 1), "First");
    add(QDate(2023, 7, 31), "Before the range");
    add(QDate(2024, 3, 20), "Last day");
    // Both answers are queued before the click, because the prompts come up while the click is
    // being handled.
    c.prompter.expectInput(QStringLiteral("Calibrations from"), QStringLiteral("01/08/2023"))
        .expectInput(QStringLiteral("Calibrations up to"), QStringLiteral("20/03/2024"));
    // Set up before the report is opened, so that it is there to record what the page check finds.
    // An empty list of findings means the page passed.
    report::PageCheckRecorder rec;
    c.button("CmdCalibHistory")->click();
    report::ReportViewer* v = openReport();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(rec.findings().isEmpty()) << rec.text().toStdString();
    QStringList engineers;
    // Fetches from the report's own data source, so this checks the rows the report was given and
    // not how they are drawn.
    for (const db::Row& r : v->layout().dataSource()->fetch().rows)
        engineers << r.text(QStringLiteral("Engineer"));
    EXPECT_EQ(engineers, QStringList({u"First"_s, u"Second"_s, u"Last day"_s}));

    // A typed date that is no date asks nothing more.
    c.prompter.expectInput(QStringLiteral("Calibrations from"), QStringLiteral("31/02/2024"))
        .expectMessage(QStringLiteral("Type the date as dd/mm/yyyy."));
    c.button("CmdCalibHistory")->click();
    EXPECT_TRUE(c.prompter.allConsumed());
}

TEST(ServiceConsole, ACalibrationPortThatDoesNotOpenLeavesTheConsoleAsItWasWithTheFocusBack) {
    Console c;
    // QApplication::focusWidget() gives null unless a window of the application is active, so the
    // focus checks below depend on this line.
    QApplication::setActiveWindow(c.console.get());
    // A first check shows values and Print; the next ones must not show them behind a port error.
    c.button("CmdCalibration")->click();
    c.port->deliver("#CR500120498119" + kTerm);
    c.clock.advance(1000);
    ASSERT_FALSE(c.button("CmdPrint")->isHidden());
    c.button("CmdCalibExit")->click();

    // Changed after a successful check. The second message below names this path, so the device is
    // read again at each try.
    c.ctx.settings.meterDevice = QStringLiteral("/dev/ttyUSB7");
    // A port in use gets a fixed text without the device. The other error is told with the device
    // path and the system's own reason.
    struct Case {
        serial::PortError error;
        const char* told;
    } cases[] = {
        {{serial::kPortInUse, QStringLiteral("busy")}, "Port Already open"},
        {{serial::kInvalidPort, QStringLiteral("No such file or directory")},
         "The meter port /dev/ttyUSB7 cannot be opened: No such file or directory"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.told);
        // Starts as true so that the check below also fails if the message is never shown and the
        // callback never runs.
        bool calibShownBehind = true;
        c.prompter.onShown(QLatin1String(k.told), [&] { calibShownBehind = c.frameShown("FrameCalib"); });
        c.port->failNextOpen(k.error);
        c.prompter.expectMessage(QLatin1String(k.told));
        c.button("CmdCalibration")->setFocus();
        // Worked by Return on the focused button, as from the keyboard, so there is a focus to
        // give back once the message is closed.
        QTest::keyClick(c.button("CmdCalibration"), Qt::Key_Return);
        EXPECT_TRUE(c.prompter.allConsumed());
        EXPECT_FALSE(calibShownBehind) << "the message shows over the Tools frame, not the old values";
        EXPECT_FALSE(c.console->calibrating());
        EXPECT_FALSE(c.frameShown("FrameCalib"));
        EXPECT_TRUE(c.frameShown("Frame3"));
        EXPECT_EQ(QApplication::focusWidget(), c.button("CmdCalibration"));
    }
    // The next try works, and starts without the last check's values.
    c.button("CmdCalibration")->click();
    // Each failNextOpen() is used up by one try, so this open succeeds with the device setting
    // unchanged.
    EXPECT_TRUE(c.console->calibrating());
    EXPECT_EQ(c.label("LbOpa1"), QString());
    EXPECT_TRUE(c.button("CmdPrint")->isHidden());
}

// The tab bar stays usable while the check runs. A tab chosen meanwhile is remembered and takes
// effect at Exit, and the focus then depends on whether the starting button is still on show.
TEST(ServiceConsole, ATabChosenDuringTheCalibrationShowsAloneAfterItsExitWithAButtonFocused) {
    Console c;
    QApplication::setActiveWindow(c.console.get());
    auto* tabs = child<QTabBar>(c.console.get(), "SSTab1");
    // Tabs 0, 1 and 2 show Frame1, Frame2 and Frame3, the last being Tools. Tab 3 has no frame and
    // asks whether to exit.
    tabs->setCurrentIndex(2);
    c.button("CmdCalibration")->setFocus();
    QTest::keyClick(c.button("CmdCalibration"), Qt::Key_Return);
    ASSERT_TRUE(c.console->calibrating());
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(c.frameShown("FrameCalib")) << "the check runs on until its Exit";
    EXPECT_FALSE(c.frameShown("Frame1"));
    // The focus has to stay in the calibration frame. If it went to the chosen tab, the Return key
    // below would not reach Exit.
    EXPECT_EQ(QApplication::focusWidget(), c.button("CmdCalibExit"));
    QTest::keyClick(c.button("CmdCalibExit"), Qt::Key_Return);
    EXPECT_FALSE(c.console->calibrating());
    EXPECT_TRUE(c.frameShown("Frame1"));
    EXPECT_FALSE(c.frameShown("Frame3")) << "the Tools frame does not come back over the chosen one";
    EXPECT_FALSE(c.frameShown("FrameCalib"));

    // Back on Tools, Exit gives the focus to the button that started the check.
    tabs->setCurrentIndex(2);
    c.button("CmdCalibration")->setFocus();
    QTest::keyClick(c.button("CmdCalibration"), Qt::Key_Return);
    QTest::keyClick(c.button("CmdCalibExit"), Qt::Key_Return);
    EXPECT_TRUE(c.frameShown("Frame3"));
    EXPECT_FALSE(c.frameShown("Frame1"));
    EXPECT_EQ(QApplication::focusWidget(), c.button("CmdCalibration"));
}

TEST(ServiceConsole, TheExitTabAsksAndNoLeavesNoButtonFrame) {
    Console c;
    auto* tabs = child<QTabBar>(c.console.get(), "SSTab1");
    tabs->setCurrentIndex(2);
    EXPECT_TRUE(c.frameShown("Frame3"));
    // Queued before the tab changes, because the question is asked inside setCurrentIndex().
    c.prompter.expectQuestion(QStringLiteral("Are you sure want to exit?"), false);
    tabs->setCurrentIndex(3);
    EXPECT_TRUE(c.prompter.allConsumed());
    for (const char* f : {"Frame1", "Frame2", "Frame3"})
        EXPECT_FALSE(c.frameShown(f)) << f;
    EXPECT_TRUE(c.console->isVisible());
    // Another tab works normally after a No. Going there also makes the next move to tab 3 a real
    // change, as QTabBar emits nothing when its current index is set again.
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(c.frameShown("Frame2"));
    c.prompter.expectQuestion(QStringLiteral("Are you sure want to exit?"), true);
    tabs->setCurrentIndex(3);
    // Leaving puts the mode back from ServiceConsole, which the fixture set, to SpecialOptions.
    EXPECT_EQ(c.ctx.serviceMode, ServiceMode::SpecialOptions);
    EXPECT_FALSE(c.console->isVisible());
}

TEST(ServiceConsole, ResetJobNumberAsksTwiceAndNoChangesNothing) {
    Console c;
    c.addTest(QDate(2024, 3, 1));
    // Yes to the first question and No to the second must leave the test in place. The data is
    // cleared when both are answered Yes.
    c.prompter.expectQuestion(QStringLiteral("Do you want to clear data and reset the jobno"), true)
        .expectQuestion(QStringLiteral("Are you sure to clear data and reset the jobno"), false);
    c.button("CmdResetJob")->click();
    EXPECT_EQ(c.tests(c.working()).size(), 1);
    c.prompter.expectQuestion(QStringLiteral("Do you want to clear data and reset the jobno"), true)
        .expectQuestion(QStringLiteral("Are you sure to clear data and reset the jobno"), true)
        .expectMessage(QStringLiteral("Data Cleared"));
    c.button("CmdResetJob")->click();
    EXPECT_TRUE(c.prompter.allConsumed());
    EXPECT_TRUE(c.tests(c.working()).isEmpty());
}

TEST(ServiceConsole, BackupAsksForTheFolderShowsItsProgressAndSaysHowItEnded) {
    Console c;
    // The manifest at the end must count these same 20 tests.
    for (int i = 0; i < 20; ++i)
        c.addTest(QDate(2024, 3, 1));
    QTemporaryDir stick;
    const QString ask = QStringLiteral("Folder to write the backup into (the USB stick or another disk)");
    // Despite its name this lists every entry in the folder, hidden ones included, so that a
    // half-written backup left under a hidden name would be counted too.
    const auto hidden = [&] {
        return QDir(stick.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    // The closing messages carry text that changes from run to run, such as the backup's name.
    // They are let through and read from shownTexts() instead of being scripted word for word.
    c.prompter.allowMessages(true);
    // CmdBackup can take the focus only while its frame is shown, and the focus is checked after
    // each run.
    child<QTabBar>(c.console.get(), "SSTab1")->setCurrentIndex(2); // Tools
    QPushButton* backup = c.button("CmdBackup");
    EXPECT_EQ(backup->text(), QStringLiteral("&Backup"));
    // Cancelled: nothing happens.
    c.prompter.expectInput(ask, std::nullopt);
    backup->setFocus();
    backup->click();
    EXPECT_FALSE(c.frameShown("FrameBackup"));
    EXPECT_TRUE(hidden().isEmpty());

    // The complete run comes first. The stopped and failed runs must then add nothing, which
    // leaves one entry in the folder for the manifest check at the end.
    const struct {
        const char* how;
        QString target, says;
    } cases[] = {
        {"complete", stick.path(), QStringLiteral("Backup complete: fumetrix-backup-")},
        {"stopped", stick.path(), QStringLiteral("The backup was stopped: no backup was made.")},
        {"failed", stick.filePath(QStringLiteral("no-stick")),
         QStringLiteral("is not there (is the stick plugged in?)")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.how);
        const int complete = hidden().size();
        c.prompter.expectInput(ask, k.target);
        backup->setFocus();
        backup->click();
        // The backup object exists right after the click, even for the missing folder, so that
        // failure is reported through the same path as the other endings.
        ASSERT_NE(c.console->backupPanel()->backup(), nullptr);
        const bool stop = QLatin1String(k.how) == QLatin1String("stopped");
        // One page per step keeps the backup unfinished after the 3 ms below, so that Esc finds it
        // still running.
        if (stop) c.console->backupPanel()->backup()->setPagesPerStep(1);
        // Step by step from the clock: the progress frame stands alone meanwhile.
        c.clock.advance(3);
        if (stop) {
            ASSERT_TRUE(c.console->backingUp());
            EXPECT_TRUE(c.frameShown("FrameBackup"));
            EXPECT_FALSE(c.frameShown("Frame1"));
            QTest::keyClick(c.console.get(), Qt::Key_Escape);
        }
        // The run goes forward with the virtual clock. The limit of 60000 turns a backup that
        // never ends into a failure instead of a hang.
        ASSERT_TRUE(c.clock.runUntil([&] { return !c.console->backingUp(); }, 60000));
        ASSERT_FALSE(c.prompter.shownTexts().isEmpty());
        EXPECT_TRUE(c.prompter.shownTexts().last().contains(k.says))
            << c.prompter.shownTexts().last().toStdString();
        // The console as it was, the focus back on the button.
        EXPECT_FALSE(c.frameShown("FrameBackup"));
        EXPECT_EQ(QApplication::focusWidget(), backup);
        // Counted against the number before this run: one more entry after a complete backup, the
        // same number after a stopped or failed one.
        EXPECT_EQ(hidden().size(), complete + (QLatin1String(k.how) == QLatin1String("complete") ? 1 : 0));
    }
    EXPECT_TRUE(c.prompter.allConsumed());
    BackupManifest m;
    EXPECT_EQ(CheckBackup(stick.filePath(hidden().first()), m), QString());
    EXPECT_EQ(m.tests, 20);
}

// Ports by device: ttyS1 (port 2) opens, ttyS3 (port 4) is held by another program, the rest are missing.
class MachinePorts final : public serial::Port {
public:
    bool portOpen() const override { return m_open; }
    // Passes bytes to the base class as if they had come in on the line. The test decides how they
    // are split, even in the middle of a line.
    void feed(const QByteArray& b) { received(b); }
    QByteArray written;

protected:
    // The line settings are ignored, and the device name alone decides the result. An empty
    // PortError means that the port opened.
    serial::PortError doOpen(const QString& device, const serial::LineSettings&) override {
        if (device == QLatin1String("/dev/ttyS1") || device == QLatin1String("/tmp/meter.pty")) {
            m_open = true;
            return {};
        }
        if (device == QLatin1String("/dev/ttyS3")) return {serial::kPortInUse, QStringLiteral("in use")};
        return {serial::kInvalidPort, QStringLiteral("no such device")};
    }
    void doClose() override { m_open = false; }
    bool doWrite(const QByteArray& b) override {
        written += b;
        return true;
    }

private:
    bool m_open = false;
};

TEST(PortCheck, ListsThePortsThatOpenOrAreInUseAndTalksToTheChosenOne) {
    ServiceStation s;
    s.ctx.settings.meterDevice = QStringLiteral("/tmp/meter.pty");
    MachinePorts* port = nullptr;
    // Only the last port made is remembered, and it belongs to whoever called the factory.
    s.ctx.makeMeterPort = [&port] {
        auto p = std::make_unique<MachinePorts>();
        port = p.get();
        return p;
    };
    service::FrmSerialCheck screen(s.ctx);
    screen.show();
    auto* box = child<QComboBox>(&screen, "CboPort");
    QStringList listed;
    for (int i = 0; i < box->count(); ++i)
        listed << box->itemText(i);
    // The held port is listed along with the ones that open, and missing ones are left out. The
    // configured device is no numbered port, so it is listed by its path.
    EXPECT_EQ(listed, (QStringList{u"2"_s, u"4"_s, u"/tmp/meter.pty"_s}));
    EXPECT_FALSE(port->portOpen()); // each tried port is closed again

    auto* line = child<QLineEdit>(&screen, "TxtSend");
    // Ports are listed but none has been chosen yet, so sending must ask for one and write
    // nothing.
    s.prompter.expectMessage(QStringLiteral("Select Comm port"));
    line->setText(QStringLiteral("QCC"));
    QTest::keyClick(line, Qt::Key_Return);

    s.prompter.expectMessage(QStringLiteral("Comm port already open"));
    box->setCurrentIndex(1);
    // QComboBox emits activated() for a user's choice and not for setCurrentIndex(), so the test
    // emits it by hand.
    emit box->activated(1);
    EXPECT_TRUE(s.prompter.allConsumed());

    box->setCurrentIndex(0);
    emit box->activated(0);
    ASSERT_TRUE(port->portOpen());
    line->setText(QStringLiteral("QCC"));
    QTest::keyClick(line, Qt::Key_Return);
    // The terminal adds the CR LF itself. The exact match also proves that the text sent earlier,
    // with no port chosen, was not written later.
    EXPECT_EQ(port->written, QByteArray("QCC\r\n"));
    EXPECT_TRUE(line->text().isEmpty());

    // What comes back is shown line by line, once a line is complete.
    port->feed("#CC");
    // Lets pending events run first, so that an empty log means the line is incomplete and not
    // merely unprocessed.
    QCoreApplication::processEvents();
    auto* log = child<QTextEdit>(&screen, "RichTextBox1");
    EXPECT_TRUE(log->toPlainText().isEmpty());
    port->feed("0  \r\n");
    QCoreApplication::processEvents();
    // The two pieces "#CC" and "0" are joined into one line, and the spaces before the CR LF are
    // dropped.
    EXPECT_EQ(log->toPlainText(), QStringLiteral("#CC0"));

    child<QPushButton>(&screen, "CmdExit")->click();
    EXPECT_FALSE(port->portOpen());
}

// The clean-up and archive pickers take a typed date as typed, or refuse it; they never make another one.
TEST(ServicePickers, ATypedDateIsTakenAsTypedOrRefused) {
    ServiceStation s;
    service::FrmCleanup cleanup(s.ctx);
    service::FrmViewD viewer(s.ctx);
    // The casts give both screens one type, which the braced list needs. Both then go through the
    // same steps with the same picker name.
    for (QWidget* screen : {static_cast<QWidget*>(&cleanup), static_cast<QWidget*>(&viewer)}) {
        SCOPED_TRACE(screen->objectName().toStdString());
        screen->show();
        auto* from = child<QDateEdit>(screen, "DTPicker1");
        from->setDate(QDate(2023, 3, 1)); // a year without 29 February showing while the day is typed
        from->setFocus();
        QTest::keyClicks(from, QStringLiteral("29/02/2024"));
        EXPECT_EQ(from->date(), QDate(2024, 2, 29));
        // Queued before the typing, because the refusal comes with the keys themselves and not
        // when the field is left.
        s.prompter.expectMessage(QStringLiteral("Invalid date"));
        QTest::keyClicks(from, QStringLiteral("31/02/2024"));
        EXPECT_TRUE(s.prompter.allConsumed());
        EXPECT_EQ(from->date(), QDate(2024, 2, 29)) << "a refused date changes nothing";
        screen->hide();
    }
}

TEST(Cleanup, MovesTheRangeIntoTheArchiveInChunksAndEscStopsBetweenThem) {
    ServiceStation s;
    // More than one chunk of 200, so the first run can be stopped with 50 tests still to move.
    constexpr int kTests = 250;
    {
        // One transaction for each database around the whole loop, instead of a commit for every
        // test.
        db::Transaction tx(s.station.main());
        db::Transaction ti(s.station.image());
        for (int i = 0; i < kTests; ++i)
            s.addTest(QDate(2024, 1, 1 + i % 28), i % 3 != 0);
        ti.commit();
        tx.commit();
    }
    // Lies after the cleared range, so it must be the one test left in the working database at the
    // end.
    const QString outside = s.addTest(QDate(2024, 2, 10));
    {
        service::FrmCleanup screen(s.ctx);
        screen.show();
        child<QDateEdit>(&screen, "DTPicker1")->setDate(QDate(2024, 1, 1));
        child<QDateEdit>(&screen, "DTPicker2")->setDate(QDate(2024, 1, 31));
        s.prompter.expectQuestion(QStringLiteral("Do you want to clear data?"), true);
        child<QPushButton>(&screen, "CmdOk")->click();
        ASSERT_TRUE(screen.moving());
        s.clock.advance(1); // one step of the run: a full chunk (the virtual clock stands still meanwhile)
        const int moved = int(s.tests(s.archive()).size());
        EXPECT_EQ(moved, 200);
        // Esc ends the run with a message that gives the count reached, where a full run says just
        // "Data Cleared".
        s.prompter.expectMessage(QStringLiteral("Data Cleared: %1 of 250 tests moved").arg(moved));
        QTest::keyClick(&screen, Qt::Key_Escape);
        s.clock.advance(100);
        EXPECT_FALSE(screen.moving());
        EXPECT_TRUE(s.prompter.allConsumed());
        EXPECT_EQ(int(s.tests(s.archive()).size()), moved); // what moved stays moved
    }
    {
        // A new screen over the same range picks up the 50 tests left behind. The totals below
        // show that none was lost.
        service::FrmCleanup screen(s.ctx);
        screen.show();
        child<QDateEdit>(&screen, "DTPicker1")->setDate(QDate(2024, 1, 1));
        child<QDateEdit>(&screen, "DTPicker2")->setDate(QDate(2024, 1, 31));
        s.prompter.expectQuestion(QStringLiteral("Do you want to clear data?"), true)
            .expectMessage(QStringLiteral("Data Cleared"));
        child<QPushButton>(&screen, "CmdOk")->click();
        s.clock.advance(100);
        EXPECT_TRUE(s.prompter.allConsumed());
    }
    EXPECT_EQ(s.tests(s.working()), QSet<QString>{outside});
    EXPECT_EQ(s.tests(s.archive()).size(), kTests);
    // Every third test, starting with the first, was added without a photo: (250 + 2) / 3 = 84 of
    // them, which leaves 166 photos.
    EXPECT_EQ(s.photos(s.archive()).size(), kTests - (kTests + 2) / 3);
    {
        service::FrmCleanup screen(s.ctx);
        screen.show();
        child<QDateEdit>(&screen, "DTPicker1")->setDate(QDate(2023, 5, 1));
        child<QDateEdit>(&screen, "DTPicker2")->setDate(QDate(2023, 5, 31));
        s.prompter.expectQuestion(QStringLiteral("Do you want to clear data?"), true)
            .expectMessage(QStringLiteral("No Data Found"));
        child<QPushButton>(&screen, "CmdOk")->click();
        // The clock is not advanced here: with nothing to move, the message and the closing of the
        // screen follow directly from the click.
        EXPECT_TRUE(s.prompter.allConsumed());
        EXPECT_FALSE(screen.isVisible());
    }
}

TEST(ArchiveViewer, ShowsDeletesRestoresAndEmpties) {
    ServiceStation s;
    const QString a = s.addTest(QDate(2024, 1, 5));
    const QString b = s.addTest(QDate(2024, 1, 6), false);
    const QString c = s.addTest(QDate(2024, 2, 7));
    const QString e = s.addTest(QDate(2024, 2, 8));
    {
        // Fills the archive directly, without the clean-up screen. The block ends the mover's life
        // before the viewer opens.
        service::TestMover m(s.working(), s.archive(), s.key());
        for (qint64 id : m.testsBetween(QDate(2024, 1, 1), QDate(2024, 3, 1)))
            m.move(id);
    }
    service::FrmViewD screen(s.ctx);
    screen.show();
    auto* grid = child<QTableView>(&screen, "DataGrid1");
    auto* picture = child<QLabel>(&screen, "Picture1");
    auto* serial = child<QLabel>(&screen, "LbSno");
    ASSERT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Serialno"));
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), a);
    // Nothing has been selected yet, so the viewer picks the first row itself and shows its photo
    // and serial number.
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_EQ(serial->text(), a);
    EXPECT_TRUE(serial->isVisible());

    grid->setCurrentIndex(grid->model()->index(1, 0)); // the test without a photo
    EXPECT_TRUE(picture->pixmap().isNull());
    EXPECT_FALSE(serial->isVisible());

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_D, Qt::ControlModifier); // deletes it, no question asked
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_FALSE(s.tests(s.archive()).contains(b));

    // A test with a photo goes with its photo, and only its own.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    // With the second test gone, row 1 is now the third one. This is made sure of before the next
    // delete, which asks no question.
    ASSERT_EQ(serial->text(), c);
    QTest::keyClick(grid, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(s.tests(s.archive()), (QSet<QString>{a, e}));
    EXPECT_EQ(s.photos(s.archive()), (QSet<QString>{a, e}));
    EXPECT_EQ(serial->text(), e); // the row that took its place, with its photo
    EXPECT_FALSE(picture->pixmap().isNull());

    // Restore January.
    child<QPushButton>(&screen, "CmdRestore")->click();
    // The screen cannot be left while the restore range is being chosen.
    EXPECT_FALSE(child<QPushButton>(&screen, "CmdExit")->isEnabled());
    for (const char* caption : {"LbFrom", "LbTo"}) {
        // Light text on the frame's navy: the captions can be read.
        QLabel* l = child<QLabel>(&screen, caption);
        // The label's corner is mapped to the screen's coordinates because grab() takes its
        // rectangle in those. Grabbing the screen and not the label brings in the frame's
        // background as it is really drawn.
        const QImage img = screen.grab(QRect(l->mapTo(&screen, QPoint(0, 0)), l->size())).toImage();
        int light = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) > 180) ++light;
        // Ten bright pixels are a low bar that any readable caption passes, while dark text on the
        // dark frame would give next to none.
        EXPECT_GT(light, 10) << caption;
    }
    child<QDateEdit>(&screen, "DTPicker1")->setDate(QDate(2024, 1, 1));
    child<QDateEdit>(&screen, "DTPicker2")->setDate(QDate(2024, 1, 31));
    s.prompter.expectQuestion(QStringLiteral("Do you want to restore data?"), true)
        .expectMessage(QStringLiteral("Data Restore"));
    child<QPushButton>(&screen, "CmdOk")->click();
    s.clock.advance(100);
    EXPECT_TRUE(s.prompter.allConsumed());
    EXPECT_TRUE(s.tests(s.working()).contains(a));
    EXPECT_TRUE(s.photos(s.working()).contains(a));
    // January held just the one test still in the archive, so the February one stays behind and
    // moves up to row 0.
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), e);

    s.prompter.expectMessage(QStringLiteral("Data Removed"));
    child<QPushButton>(&screen, "CmdEmpty")->click();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_TRUE(picture->pixmap().isNull());
    EXPECT_FALSE(serial->isVisible());
    EXPECT_FALSE(child<QPushButton>(&screen, "CmdEmpty")->isEnabled());
    // Nothing is left to empty or restore, so both buttons go off while Exit is free again.
    EXPECT_FALSE(child<QPushButton>(&screen, "CmdRestore")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&screen, "CmdExit")->isEnabled());
    EXPECT_TRUE(s.tests(s.archive()).isEmpty());
    EXPECT_TRUE(s.photos(s.archive()).isEmpty());
}

} // namespace
} // namespace fx::test
