/*
 * Tests the program's outer layer: parsing its arguments, importing an old data folder, making a
 * demo station and registering the screens. The checks look at what a run leaves behind: a parsed
 * CommandLine, text in a temporary file, a station folder opened again, or the screen on top of
 * the frame. Stations are made inside a QTemporaryDir, which is removed when its test ends, and a
 * VirtualClock stands in for real time where start-up or a serial number depends on it. The import
 * of the sample needs FX_SOURCE_DIR and FX_BINARY_DIR set in the environment.
 */
#include "ScriptedPrompter.h"
#include "app/CommandLine.h"
#include "app/DemoStation.h"
#include "app/LegacyImportCommand.h"
#include "app/RegisterScreens.h"
#include "platform/clock/Clock.h"
#include "platform/db/Database.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenNames.h"
#include "shell/screens/Startup.h"
#include "station/AppContext.h"
#include "store/SerialFormat.h"
#include "store/StationFolder.h"
#include "store/StationProfile.h"

#include "platform/clock/Clock.h"
#include "store/SerialFormat.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

namespace fx {
namespace {

TEST(CommandLine, ActionsAndFolders) {
    // A row gives the arguments without the program name, then the expected result. legacy and
    // target default to empty, so a row that leaves them out still checks that the parser did not
    // fill them.
    struct Case {
        QStringList args;
        CommandLine::Action action;
        QString dir;
        bool demo;
        QString legacy = {};
        QString target = {};
    };
    // Relative folders are expected back as absolute paths under the current folder: "rel/st"
    // becomes cwd + "/rel/st". Absolute ones come back unchanged.
    const QString cwd = QDir::currentPath();
    // The rows fix these rules: --demo goes with --create-station, before or after it; an option
    // name is not taken as a folder, so "--station --demo" is invalid; a folder without an option
    // is refused. Import and restore take a source and a new folder and refuse --station, while
    // backup accepts it and otherwise uses the default root. The new folder lands in stationDir;
    // the old data lands in legacyDir, and the backup to write or read in target.
    const Case cases[] = {
        {{}, CommandLine::Run, StationFolder::defaultRoot(), false},
        {{QStringLiteral("--station"), QStringLiteral("/srv/st")},
         CommandLine::Run,
         QStringLiteral("/srv/st"),
         false},
        {{QStringLiteral("--station"), QStringLiteral("rel/st")},
         CommandLine::Run,
         cwd + QStringLiteral("/rel/st"),
         false},
        {{QStringLiteral("--create-station"), QStringLiteral("/srv/new")},
         CommandLine::Create,
         QStringLiteral("/srv/new"),
         false},
        {{QStringLiteral("--create-station"), QStringLiteral("/srv/new"), QStringLiteral("--demo")},
         CommandLine::Create,
         QStringLiteral("/srv/new"),
         true},
        {{QStringLiteral("--demo"), QStringLiteral("--create-station"), QStringLiteral("/d")},
         CommandLine::Create,
         QStringLiteral("/d"),
         true},
        {{QStringLiteral("--station")}, CommandLine::Invalid, {}, false},
        {{QStringLiteral("--station"), QStringLiteral("--demo")}, CommandLine::Invalid, {}, false},
        {{QStringLiteral("--demo")}, CommandLine::Invalid, {}, false},
        {{QStringLiteral("--station"), QStringLiteral("/a"), QStringLiteral("--create-station"),
          QStringLiteral("/b")},
         CommandLine::Invalid,
         {},
         false},
        {{QStringLiteral("/srv/st")}, CommandLine::Invalid, {}, false},
        {{QStringLiteral("--import-legacy"), QStringLiteral("/old"), QStringLiteral("rel/new")},
         CommandLine::ImportLegacy,
         cwd + QStringLiteral("/rel/new"),
         false,
         QStringLiteral("/old")},
        {{QStringLiteral("--import-legacy"), QStringLiteral("/old")}, CommandLine::Invalid, {}, false},
        {{QStringLiteral("--import-legacy"), QStringLiteral("/old"), QStringLiteral("--demo")},
         CommandLine::Invalid,
         {},
         false},
        {{QStringLiteral("--import-legacy"), QStringLiteral("/o"), QStringLiteral("/n"),
          QStringLiteral("--station"), QStringLiteral("/s")},
         CommandLine::Invalid,
         {},
         false},
        {{QStringLiteral("--backup"), QStringLiteral("--station"), QStringLiteral("/s"),
          QStringLiteral("/stick")},
         CommandLine::Backup,
         QStringLiteral("/s"),
         false,
         {},
         QStringLiteral("/stick")},
        {{QStringLiteral("--backup"), QStringLiteral("rel/stick")},
         CommandLine::Backup,
         StationFolder::defaultRoot(),
         false,
         {},
         cwd + QStringLiteral("/rel/stick")},
        {{QStringLiteral("--backup")}, CommandLine::Invalid, {}, false},
        {{QStringLiteral("--backup"), QStringLiteral("/a"), QStringLiteral("/b")},
         CommandLine::Invalid,
         {},
         false},
        {{QStringLiteral("--backup"), QStringLiteral("/a"), QStringLiteral("--verify")},
         CommandLine::Invalid,
         {},
         false},
        {{QStringLiteral("--restore"), QStringLiteral("/stick/b"), QStringLiteral("rel/new")},
         CommandLine::Restore,
         cwd + QStringLiteral("/rel/new"),
         false,
         {},
         QStringLiteral("/stick/b")},
        {{QStringLiteral("--restore"), QStringLiteral("/stick/b")}, CommandLine::Invalid, {}, false},
        {{QStringLiteral("--restore"), QStringLiteral("/b"), QStringLiteral("/n"),
          QStringLiteral("--station"), QStringLiteral("/s")},
         CommandLine::Invalid,
         {},
         false},
    };
    // parse() expects the program name first, as in argv, so it is put before the arguments of
    // each row. The trace prints those arguments with a failure, since the failing line is the
    // same for every row.
    for (const Case& c : cases) {
        const CommandLine cl = CommandLine::parse(QStringList{QStringLiteral("fumetrix")} + c.args);
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(cl.action, c.action);
        // For a refused command line only the presence of an error text is checked. The folder and
        // demo values in such a row are placeholders and are not compared.
        if (c.action == CommandLine::Invalid) {
            EXPECT_FALSE(cl.error.isEmpty());
            continue;
        }
        EXPECT_EQ(cl.stationDir, c.dir);
        EXPECT_EQ(cl.demo, c.demo);
        EXPECT_EQ(cl.legacyDir, c.legacy);
        EXPECT_EQ(cl.target, c.target);
    }
}

// Returns everything written to f so far. The flush is needed before a stream changes from writing
// to reading, and the rewind makes reading start at the first byte. The file stays open, so the
// caller closes it.
QString readBack(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    QByteArray out;
    char buf[4096];
    // fread returns 0 at the end of the file, which ends the loop; the last block is usually
    // shorter than buf, so n bytes are appended and not the whole buffer.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        out.append(buf, qsizetype(n));
    return QString::fromLocal8Bit(out);
}

// The import command on the sample with a database password: a line per table, the summary, exit code 0;
// the second import into the same folder is refused with exit code 1.
TEST(LegacyImportCommand, ImportsTheSampleThenRefusesASecondImport) {
    QTemporaryDir tmp;
    const QString old = tmp.filePath(QStringLiteral("old"));
    QDir().mkpath(old + QStringLiteral("/data"));
    // The sample is copied under the name and subfolder of an old installation. The importer
    // prints the path relative to the old folder, which is why the expected lines start with
    // "data/Fumetrix.mdb".
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("FX_SOURCE_DIR") +
                                QStringLiteral("/tests/fixtures/legacy-mdb/V2000_with-password.mdb"),
                            old + QStringLiteral("/data/Fumetrix.mdb")));
    const QString station = tmp.filePath(QStringLiteral("station"));
    qputenv("FX_MDB_READER", qgetenv("FX_BINARY_DIR") + "/bin/fumetrix-mdb-reader"); // this build's reader
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // An assertion and not an expectation, because the second half of the test needs the station
    // this run creates.
    ASSERT_EQ(RunLegacyImport(old, station, out, err), 0);
    const QString printed = readBack(out);
    EXPECT_TRUE(printed.contains(QStringLiteral("data/Fumetrix.mdb  table 1/1  Table1: 3 of 3 rows\n")))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("  data/Fumetrix.mdb: tables 1, rows 3, photos 0\n")));
    EXPECT_TRUE(readBack(err).isEmpty());

    // The second run gets streams of its own, so that its refusal cannot be confused with output
    // of the first.
    std::FILE* out2 = std::tmpfile();
    std::FILE* err2 = std::tmpfile();
    EXPECT_EQ(RunLegacyImport(old, station, out2, err2), 1);
    EXPECT_TRUE(readBack(err2).contains(QStringLiteral("a station already exists")));
    for (std::FILE* f : {out, err, out2, err2})
        std::fclose(f);
}

// On a terminal a table's line is rewritten in place and ends with the table; the next table has a line of
// its own.
TEST(LegacyImportCommand, TerminalProgressRewritesItsLine) {
    std::FILE* out = std::tmpfile();
    // The second argument asks for the terminal form. It is passed by hand because a temporary
    // file is not a terminal.
    TerminalProgress progress(out, true);
    legacy::Progress p;
    p.database = QStringLiteral("data/Fumetrix.mdb");
    p.table = QStringLiteral("reading");
    p.tableIndex = 1;
    p.tableCount = 2;
    p.rowCount = 1000;
    for (qint64 rows : {500, 1000}) {
        p.rows = rows;
        progress(p);
    }
    // The finished table is reported once more with the same row count, so its line for 1000 rows
    // appears twice in the output. The line break comes with this last report.
    p.tableDone = true;
    progress(p);
    // Clears the state of the first table, tableDone included, before the second is described.
    p = {};
    p.database = QStringLiteral("data/Fumetrix.mdb");
    p.table = QStringLiteral("fee");
    p.tableIndex = 2;
    p.tableCount = 2;
    // The second table has a single report, already finished: one carriage return, the text and
    // the line break.
    p.rows = p.rowCount = 1;
    p.tableDone = true;
    progress(p);
    const QString line = QStringLiteral("data/Fumetrix.mdb  table 1/2  reading: %1 of 1000 rows");
    // Each report starts with a carriage return and brings none at its end, so the cursor stays on
    // the line until the table is done. For the first table that gives three writes, 500, 1000 and
    // 1000, and one line break.
    EXPECT_EQ(readBack(out), QStringLiteral("\r") + line.arg(500) + QStringLiteral("\r") + line.arg(1000) +
                                 QStringLiteral("\r") + line.arg(1000) + QStringLiteral("\n") +
                                 QStringLiteral("\rdata/Fumetrix.mdb  table 2/2  fee: 1 of 1 rows\n"));
    std::fclose(out);
}

TEST(DemoStation, FilledProfileCategoriesAndSettings) {
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("demo"));
    CreateDemoStation(dir);
    const StationFolder folder(dir);
    // Settings are read back from the ini file rather than taken from the creating call, and the
    // database password needed below comes from them.
    const StationSettings s = StationSettings::load(folder.iniPath());
    EXPECT_EQ(s.printFolder, QDir(dir).filePath(QStringLiteral("printed")));
    EXPECT_TRUE(QFileInfo(s.printFolder).isDir());
    EXPECT_TRUE(s.cameraTestPattern);
    EXPECT_EQ(s.meterDevice, QDir(dir).filePath(QStringLiteral("meter.pty")));

    auto main = db::Connection::open(folder.mainDb(), s.databasePassword);
    StationProfile p;
    LoadStationProfile(*main, p);
    EXPECT_EQ(p.StationName, QStringLiteral("DEMO PUC CENTRE"));
    EXPECT_EQ(p.StateCode, QStringLiteral("MH"));
    EXPECT_EQ(p.ValidityMonthsBS3, 6);
    EXPECT_EQ(p.ValidityMonthsBS4, 12);
    // A fixed date makes the serial number predictable, as the year in it comes from this clock.
    // State code MH, year 2026 and number 1 padded to four digits give MH20260001.
    VirtualClock clock(QDateTime(QDate(2026, 12, 31), QTime(9, 0)));
    // Works on the profile loaded above, so the profile has to be read first.
    LoadSerialFormat(*main, p, clock);
    EXPECT_EQ(SerialNumberFor(p, 1), QStringLiteral("MH20260001"));
    VehicleCategories cats;
    LoadVehicleCategories(*main, cats);
    EXPECT_EQ(cats.loaded, 3);
    EXPECT_EQ(cats.entries[0].name, QStringLiteral("3Wheeler"));
    EXPECT_EQ(cats.entries[2].fee, 200);
    FeeRow fees;
    LoadFeeTotals(*main, fees);
    EXPECT_EQ(fees.feeBus, 200);

    EXPECT_THROW(CreateDemoStation(dir), std::runtime_error); // an existing station is never overwritten
}

TEST(DemoStation, TheProgramReachesTheMainScreenWithTheStationsNameAndState) {
    QTemporaryDir tmp;
    // The launcher goes into the temporary folder, not onto the real desktop.
    const QByteArray home = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME"),
                     config = qgetenv("XDG_CONFIG_HOME");
    // The folders must be redirected before CreateDemoStation runs, as that call places the
    // launcher.
    qputenv("HOME", tmp.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", tmp.filePath(QStringLiteral("share")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", tmp.filePath(QStringLiteral("config")).toLocal8Bit());
    const QString dir = tmp.filePath(QStringLiteral("demo"));
    CreateDemoStation(dir);
    const StationFolder folder(dir);
    VirtualClock clock;
    test::ScriptedPrompter prompter;
    AppContext ctx(folder, StationSettings::load(folder.iniPath()), clock, prompter);
    {
        // The frame lives in an inner block so that it is destroyed while the context, clock and
        // prompter it was set up with still exist.
        MDIForm1 frame(clock);
        // Start-up and the screens are put in place before start(), which then opens screens by
        // name.
        InstallStartup(ctx, frame);
        RegisterScreens(ctx, frame);
        frame.start();
        // Moves virtual time on by 1500 in one step, so the test reaches the main screen without
        // waiting for it.
        clock.advance(1500);
        ASSERT_TRUE(frame.topScreen());
        EXPECT_EQ(frame.topScreen()->objectName(), QStringLiteral("FrmWelcome"));
        EXPECT_EQ(frame.topScreen()->findChild<QLabel*>(QStringLiteral("LbName"))->text(),
                  QStringLiteral("DEMO PUC CENTRE"));
        // The profile holds the code MH; the screen is expected to show the state's full name.
        EXPECT_EQ(frame.topScreen()->findChild<QLabel*>(QStringLiteral("LbState"))->text(),
                  QStringLiteral("MAHARASHTRA"));
        EXPECT_EQ(ctx.categories.loaded, 3);
    }
    // The environment belongs to the whole process, so the values read at the beginning are put
    // back once the frame is gone.
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", data);
    qputenv("XDG_CONFIG_HOME", config);
}

// Screens open each other by name: a name spelled in the names' header and registered by no subsystem (or
// registered under a name the header lacks) would be a button that does nothing.
TEST(RegisterScreens, EveryScreenNameIsRegisteredAndNothingElse) {
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("demo"));
    CreateDemoStation(dir);
    const StationFolder folder(dir);
    VirtualClock clock;
    test::ScriptedPrompter prompter;
    AppContext ctx(folder, StationSettings::load(folder.iniPath()), clock, prompter);
    MDIForm1 frame(clock);
    // InstallStartup is not called in this test, so the context is given its frame by hand before
    // the screens are registered.
    ctx.frame = &frame;
    RegisterScreens(ctx, frame);
    QStringList named;
    for (const char* name : screens::kAll)
        named << QString::fromLatin1(name);
    // List equality depends on order, so the names are sorted to match the order screenNames()
    // gives.
    named.sort();
    // removeDuplicates() returns how many entries it took out; 0 means that no name stands twice
    // in the header's list.
    EXPECT_EQ(named.removeDuplicates(), 0);
    // Comparing whole lists catches both directions: a name without a screen and a screen without
    // a name.
    EXPECT_EQ(frame.screenNames(), named);
}

} // namespace
} // namespace fx
