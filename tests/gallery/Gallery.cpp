/*
 * Opens the program's screens in many states, pictures them and collects findings on layout,
 * background, focus and access keys. RenderAll runs a Renderer, which builds an Env per size and
 * station kind, takes the states to show from scenes(), and leads each from the main screen
 * through open, picture, checks and back. Timed work goes by the Env's virtual clock, so a scene
 * shows the moment reached by the last advance. The scenes of one Env share its database, settings
 * and context, so a scene that changes them for its picture puts them back through its after
 * function or the restored state code.
 */
#include "Gallery.h"

#include "Checks.h"
#include "app/DemoStation.h"
#include "app/RegisterScreens.h"
#include "meter/Telegrams.h"
#include "platform/camera/TestPatternCamera.h"
#include "platform/clock/Clock.h"
#include "platform/db/Database.h"
#include "platform/ui/Fonts.h"
#include "serial/FakePort.h"
#include "service/screens/FrmService.h"
#include "shell/BackupProgress.h"
#include "shell/MDIForm1.h"
#include "shell/QtPrompter.h"
#include "shell/ScreenNames.h"
#include "shell/screens/FrmMenu.h"
#include "shell/screens/FrmPassword.h"
#include "shell/screens/FrmWelcome.h"
#include "shell/screens/Shutdown.h"
#include "shell/screens/Startup.h"
#include "station/AppContext.h"
#include "station/ScreenRequests.h"
#include "store/CalibrationLog.h"
#include "store/RecordSeal.h"
#include "store/StationCreation.h"
#include "store/TestFlags.h"
#include "testing/screens/FrmEntry.h"
#include "testing/screens/FrmTestOver.h"
#include "testing/screens/TestRunScreens.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace fx::gallery {

namespace {

// Answers every box at once (no to a question, cancel to an input) and, while a scene opens, hands the box
// as the program shows it to the gallery first.
class GalleryPrompter final : public Prompter {
public:
    // Gets the box built but not yet shown. It must show, place, grab and hide it before it
    // returns, because the box lives on the stack of show().
    std::function<void(QMessageBox&)> capture;
    bool answer = false;
    // Null until Env has made the frame. A box shown before that would have no owner, and no
    // window would be made active after it.
    QWidget* parent = nullptr;

    void message(const QString& text, PromptIcon icon) override { show(text, icon, false); }
    bool ask(const QString& text, PromptIcon icon) override {
        show(text, icon, true);
        return answer;
    }
    // Does not pass through show(), so a request for input is cancelled without a picture.
    std::optional<QString> input(const QString&, const QString&) override { return std::nullopt; }

private:
    void show(const QString& text, PromptIcon icon, bool question) {
        // Without a capture no box is built at all, so the focus stays untouched while screens are
        // closed or access keys are tried.
        if (!capture) return;
        // The box the real prompter shows, titled and parented the same way; shown without its own loop.
        QMessageBox box(parent);
        PrepareBox(box, QString::fromLatin1(kProgramTitle), text, icon, question);
        // As the real prompter does, the frame and its focused control get the focus back after the box.
        QPointer<QWidget> focus = QApplication::focusWidget();
        auto keep = std::move(capture); // a box shown while capturing is not captured again
        keep(box);
        // Put back so that a second box of the same scene is pictured too; runScene numbers them
        // for that reason.
        capture = std::move(keep);
        // The frame has to be the active window before the next line, since a widget in an
        // inactive window does not become QApplication::focusWidget().
        if (parent) QApplication::setActiveWindow(parent);
        // The capture runs events, which may delete or hide the control that had the focus; the
        // QPointer is then null, or isVisible() false, and the focus is left as it is.
        if (focus && focus->isVisible()) focus->setFocus(Qt::ActiveWindowFocusReason);
    }
};

// One station run by the real shell on virtual time.
struct Env {
    // Serves three ends: it chooses how the station is made, is matched against Scene::kinds, and
    // is a folder in the path of the pictures.
    QString kind; // "new", "demo", "badkey"
    // Declared ahead of ctx and frame, and so destroyed after them: the folder is removed only
    // when the context that works in it is gone.
    QTemporaryDir dir;
    QString root;
    // Fixed, so that dates and times on the screens are the same in each run. Other dates here
    // lean on it: the tests of addTests are of 30 December, and the viewer is opened for December
    // 2026.
    VirtualClock clock{QDateTime(QDate(2026, 12, 31), QTime(10, 20, 30))};
    GalleryPrompter prompter;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<MDIForm1> frame;
    // The top screen once the start-up has had 1600 ms. With the "badkey" station this is whatever
    // screen came up instead of the main one, and shootTop pictures it only if its objectName is
    // the one asked for.
    QWidget* welcome = nullptr;
    QWidget* black = nullptr; // the initialising screen, caught while the start-up runs
    QImage blackShot;

    // The order matters: the folder must exist before its settings are loaded, the context before
    // the frame is fitted out from it, and the test camera and meter port must be in place before
    // start() sets the program going.
    Env(const QString& k, QSize size) : kind(k) {
        root = dir.filePath(QStringLiteral("station"));
        if (kind == QLatin1String("demo"))
            CreateDemoStation(root);
        else
            createStation(root);
        const StationFolder folder(root);
        StationSettings settings = StationSettings::load(folder.iniPath());
        settings.cameraTestPattern = true;
        // Only the loaded copy gets the wrong password. The station on disk was created in the
        // same way as the "new" one, so the key alone is what keeps the database from opening.
        if (kind == QLatin1String("badkey")) settings.databasePassword = QStringLiteral("not the key");
        ctx = std::make_unique<AppContext>(folder, settings, clock, prompter);
        frame = std::make_unique<MDIForm1>(clock);
        prompter.parent = frame.get();
        InstallStartup(*ctx, *frame);
        RegisterScreens(*ctx, *frame);
        ctx->cameras = std::make_unique<camera::TestPatternSystem>(clock);
        // Makes a new port with the full set of replies at each call, so one opening of the test
        // screen does not use up the answers of the next. It captures this and the clock, so it is
        // good only while the Env lives.
        ctx->makeMeterPort = [this]() -> std::unique_ptr<serial::Port> {
            auto port = std::make_unique<serial::FakePort>(clock);
            // Frames an answer as the meter sends it: '#', the text, then the terminator, so "CV"
            // goes out as "#CV" followed by kTerminator.
            const auto t = [](const QByteArray& s) { return '#' + s + meter::kTerminator; };
            port->reply("QCV", t("CV"))
                .reply("QCC", t("CC"))
                .reply("QMN", t("MN" + meter::kModelName))
                .reply("VT", t("VT4"));
            return port;
        };
        frame->start();
        // Leaves a maximised or full-screen state, so that the geometry set by resize() on the
        // next line holds.
        frame->showNormal();
        resize(size);
        QApplication::setActiveWindow(frame.get());
        clock.advance(1000); // the initialising screen is up
        black = frame->topScreen();
        // The picture is taken now because the screen is replaced during the next 600 ms.
        // Afterwards black is only tested for null and not followed, as its widget may be gone.
        if (black) blackShot = frame->grab().toImage();
        clock.advance(600);
        welcome = frame->topScreen();
        // Without an open database there is nowhere to put the tests, so the step is skipped.
        if (kind == QLatin1String("demo") && ctx->mainDb) addTests();
    }
    // Two tests of the day before, a pass and a failure, for the viewer and the lists to show.
    void addTests() {
        // The calibration in force for the pass: the viewer shows its due date.
        CalibrationRecord calibration;
        // In force from 2 November 2026 to 1 May 2027, which takes in both the day of the pass, 30
        // December, and the clock's own day.
        calibration.date = QDate(2026, 11, 2);
        calibration.due = QDate(2027, 5, 1);
        calibration.meterModel = QStringLiteral("FUMETRIXSM");
        calibration.meterSerial = QStringLiteral("SM-5120");
        // Added before the tests because the pass stores the id of this row in CalibId.
        const qint64 calibrationId = AddCalibration(*ctx->mainDb, calibration);
        // n = 1 gives the pass, MH000001 on vehicle MH12AB1234, and n = 2 the failure, MH000002 on
        // MH12AB1235. Other scenes rely on this: the register scenes name MH000001 as the test
        // that differs, and the altered record is looked for in the last row.
        for (int n = 1; n <= 2; ++n) {
            const bool pass = n == 1;
            QHash<QString, QVariant> v{
                {QStringLiteral("Jobno"), QString::number(n)},
                {QStringLiteral("Serialno"), QStringLiteral("MH%1").arg(n, 6, 10, QLatin1Char('0'))},
                {QStringLiteral("Customername"), QStringLiteral("RAM PRASAD")},
                {QStringLiteral("VehicleNo"), QStringLiteral("MH12AB%1").arg(1233 + n)},
                {QStringLiteral("make"), QStringLiteral("TATA")},
                {QStringLiteral("model"), QStringLiteral("INDICA")},
                {QStringLiteral("vehicletype"), QStringLiteral("4 Wheeler")},
                {QStringLiteral("YrReg"), QStringLiteral("2015")},
                {QStringLiteral("kmscovered"), QStringLiteral("84500")},
                {QStringLiteral("Chassisno"), QStringLiteral("MAT448123K5A12345")},
                {QStringLiteral("EngNo"), QStringLiteral("475IDI12AB34")},
                {QStringLiteral("Testdate"), QDate(2026, 12, 30)},
                {QStringLiteral("Testtime"), QTime(11, 15, 0)},
                {QStringLiteral("Validtill"), QDate(2027, 6, 29)},
                {QStringLiteral("Fee"), 150},
                {QStringLiteral("Result"), pass ? QStringLiteral("PASS") : QStringLiteral("FAIL")},
                {QStringLiteral("RecCount"), 4},
                {QStringLiteral("Oavg"), pass ? QStringLiteral("32.10") : QStringLiteral("71.40")},
                {QStringLiteral("Kavg"), pass ? QStringLiteral("0.89") : QStringLiteral("2.91")},
                {QStringLiteral("PrePrintedNo"), QStringLiteral("-----")},
                {QStringLiteral("Remarks"), QStringLiteral("-----")},
                {QStringLiteral("cancel"), QStringLiteral("0")},
            };
            if (pass) {
                v.insert(QStringLiteral("MeterModel"), QStringLiteral("FUMETRIXSM"));
                v.insert(QStringLiteral("CalibId"), calibrationId);
            }
            // Six trials whose values climb a little with r. For the pass O1 is 30.70 and O6
            // 34.20, K1 is 0.83 and K6 0.98; for the failure O1 is 70.70 and K1 2.83. Speeds run
            // from 755 to 780 in ir and from 4220 to 4320 in Mr.
            for (int r = 1; r <= 6; ++r) {
                const QString i = QString::number(r);
                v.insert(QStringLiteral("O") + i, QString::number((pass ? 30 : 70) + r * 0.7, 'f', 2));
                v.insert(QStringLiteral("K") + i, QString::number((pass ? 0.8 : 2.8) + r * 0.03, 'f', 2));
                v.insert(QStringLiteral("ir") + i, QString::number(750 + r * 5));
                v.insert(QStringLiteral("Mr") + i, QString::number(4200 + r * 20));
                v.insert(QStringLiteral("tm") + i, QStringLiteral("1.2"));
                v.insert(QStringLiteral("OT") + i, QString::number(70 + r));
            }
            QStringList cols;
            db::Params params;
            // A QHash has no fixed order, so names and values are gathered in one pass: the nth
            // parameter must belong to the nth column of the insert.
            for (auto it = v.constBegin(); it != v.constEnd(); ++it) {
                cols << it.key();
                params << it.value();
            }
            ctx->mainDb->exec(db::insertSql(QStringLiteral("reading"), cols), params);
            // The pass is stored as the program stores it; the failure was put in by hand (the viewer shows
            // it as altered).
            if (pass) {
                const QString serial = v.value(QStringLiteral("Serialno")).toString();
                // SealTest is given only the serial number, not the values, so the row has to be
                // in the table by now. Changing a column of the pass after this would make it look
                // altered as well.
                seal::SealTest(*ctx->mainDb, ctx->settings.sealKey, serial);
                // The pass was flagged as it was stored: the viewer shows it in orange.
                flags::FlagRecord f;
                f.serialNo = serial;
                f.testDate = QDate(2026, 12, 1);
                f.vehicleKey = QStringLiteral("KA01AB1234");
                f.flags = {
                    {QLatin1String(flags::kPhoto), QStringLiteral("the photo is 2 of 64 bits from the photo "
                                                                  "of test KA000001 (vehicle KA02CD5678)")},
                    {QLatin1String(flags::kRetest), QStringLiteral("test 4 of this vehicle number today")},
                    {QLatin1String(flags::kOilTemp), QStringLiteral("trial 1: 41 °C (under 60 °C)")}};
                flags::writeFlags(*ctx->mainDb, ctx->settings.sealKey, f);
            }
        }
    }
    // Screens go first, while the context and the frame they were built on still exist; then the
    // frame, and last, by member order, the context, the clock and the folder.
    ~Env() {
        for (QWidget* s : frame->screens())
            frame->discard(s);
        // Objects given to deleteLater() wait for an event loop, and none is running here, so
        // their deletion is delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame.reset();
    }
    void resize(QSize size) {
        frame->setGeometry(QRect(QPoint(0, 0), size));
        // Lets the resize and layout events through, so that a grab right after this shows the
        // screen laid out at the new size.
        QCoreApplication::processEvents();
    }
    // Everything opened above the main screen is closed again, as the operator would leave it.
    void closeAbove() {
        // Closing a screen may raise a question; with no capture it is answered no and leaves no
        // picture.
        prompter.capture = nullptr;
        // A screen may refuse to close or bring up another in its place, so the loop gives up
        // after 20 rounds instead of running for ever.
        for (int guard = 0; guard < 20 && frame->topScreen() && frame->topScreen() != welcome; ++guard)
            frame->closeScreen(frame->topScreen());
        // Windows of their own, such as a dialog, are not among the frame's screens and would
        // otherwise stay over the next scene.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != frame.get() && w->isVisible()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::setActiveWindow(frame.get());
        // The next scene starts with the focus on the main screen. Some scenes type into whatever
        // holds the focus, so a leftover one would send their keys astray.
        if (welcome) welcome->setFocus();
    }
    // Changes the profile in memory and the customer row together, so a screen sees the same state
    // whichever of the two it reads. Without a database only the profile changes.
    void setState(const QString& code) {
        ctx->profile.StateCode = code;
        if (ctx->mainDb) ctx->mainDb->exec(QStringLiteral("UPDATE customer SET StateCode = ?"), {code});
    }
};

// One state of one screen: how to get there from the main screen.
struct Scene {
    // A scene that names no kinds runs on both the new and the demo station, an empty state code
    // leaves the station's state alone, and a missing after means there is nothing to undo.
    Scene(QString sc, QString st, std::function<void(Env&)> o,
          QStringList k = {QStringLiteral("new"), QStringLiteral("demo")}, QString code = {},
          std::function<void(Env&)> a = {})
        : screen(std::move(sc)), state(std::move(st)), open(std::move(o)), kinds(std::move(k)),
          stateCode(std::move(code)), after(std::move(a)) {}
    QString screen;
    QString state;
    // Called with the main screen on top. It may open nothing, in which case the main screen
    // itself is the picture.
    std::function<void(Env&)> open;
    QStringList kinds;
    QString stateCode;               // the station's state while the scene is up
    std::function<void(Env&)> after; // undoes what open changed besides the state code
};

// Swaps characters one for one, so "ESC: quit?" becomes "ESC__quit_". Two states of one screen
// that differ only in punctuation would get the same file name, so they must differ in a letter or
// digit.
QString slug(QString s) {
    for (QChar& c : s)
        if (!c.isLetterOrNumber()) c = QLatin1Char('_');
    return s;
}

// Builds the list without touching a station: the functions get their Env when they are run. By
// then the locals here are gone, so the stored lambdas must capture by value. The order of the
// list is the order in which the scenes run on a station.
std::vector<Scene> scenes(const QStringList& registered) {
    std::vector<Scene> out;
    // Turns a function that makes a screen into an open function. The screen is made only when the
    // scene runs, after its state code is set, and the main screen is hidden under it.
    auto pushHidden = [](auto make) {
        return [make](Env& e) { e.frame->push(make(e), e.welcome, MDIForm1::OpenerMode::Hide); };
    };
    out.push_back({QStringLiteral("FrmWelcome"), QStringLiteral("main screen"), [](Env&) {}});
    // A question raised by the key is pictured through the prompter and answered no.
    out.push_back({QStringLiteral("FrmWelcome"), QStringLiteral("ESC: quit?"),
                   [](Env& e) { QTest::keyClick(e.welcome, Qt::Key_Escape); }});
    // The meter's calibration falling due, and overdue: a row dated so, then the screen reads it again.
    const auto calibrated = [](int dueInDays) {
        return [dueInDays](Env& e) {
            // Counted from the clock's day, 31 December 2026: 9 gives a due date of 9 January 2027
            // and a calibration dated 13 July 2026, and -3 gives a due date of 28 December,
            // already past.
            const QDate due = e.clock.today().addDays(dueInDays);
            AddCalibration(*e.ctx->mainDb, {0, due.addDays(-180), u"50.0"_s, u"12.0"_s, u"49.8"_s, u"11.9"_s,
                                            u"FUMETRIXSM"_s, u"SM-4471"_s, QString(), due});
            static_cast<FrmWelcome*>(e.welcome)->activated();
        };
    };
    const auto uncalibrated = [](Env& e) {
        // The rows these scenes added (the demo's own calibration, which its pass names, stays).
        e.ctx->mainDb->exec(QStringLiteral("DELETE FROM calibration WHERE MeterSerial = 'SM-4471'"));
        // The main screen stays up between scenes, so it has to read the table again or the
        // warning would stand in later pictures.
        static_cast<FrmWelcome*>(e.welcome)->activated();
    };
    for (const auto& [state, days] : {std::pair{"calibration due", 9}, std::pair{"calibration overdue", -3}})
        out.push_back({QStringLiteral("FrmWelcome"),
                       QString::fromLatin1(state),
                       calibrated(days),
                       {QStringLiteral("new"), QStringLiteral("demo")},
                       {},
                       uncalibrated});
    // The register's line: tests waiting after a failed try, in red.
    const auto registerFailed = [](Env& e) {
        // The outcome of a failed try is written straight into the context, so the picture needs
        // no register and no waiting for a timeout.
        RegisterState& r = e.ctx->registerState;
        r.configured = true;
        r.pending = 3;
        r.lastSent = QDateTime(e.clock.today(), QTime(10, 42));
        r.failed = true;
        r.reason = QStringLiteral("the register did not take the tests: connection to server at "
                                  "\"register.example\" (203.0.113.7), port 5432 failed: timeout expired");
        // The serial number of the pass made by addTests, which only the demo station has; the
        // viewer scene below depends on the match.
        r.differs = {QStringLiteral("MH000001")};
    };
    const auto registerQuiet = [](Env& e) {
        // A default state clears all the fields set above, the list of differing tests included,
        // and the main screen is then told to read it again.
        e.ctx->registerState = RegisterState();
        static_cast<FrmWelcome*>(e.welcome)->activated();
    };
    out.push_back({QStringLiteral("FrmWelcome"),
                   QStringLiteral("register: last try failed"),
                   [registerFailed](Env& e) {
                       registerFailed(e);
                       static_cast<FrmWelcome*>(e.welcome)->activated();
                   },
                   {QStringLiteral("new"), QStringLiteral("demo")},
                   {},
                   registerQuiet});
    out.push_back({QStringLiteral("FrmService"),
                   QStringLiteral("register: last try failed"),
                   [registerFailed](Env& e) {
                       registerFailed(e);
                       e.frame->openScreen(QString::fromLatin1(screens::kServiceConsole), e.welcome);
                       // The tab is found by its object name. If there is none, the scene shows
                       // the tab the console opened with.
                       if (auto* tabs = e.frame->topScreen()->findChild<QTabBar*>(QStringLiteral("SSTab1")))
                           tabs->setCurrentIndex(2);
                   },
                   {QStringLiteral("new")},
                   {},
                   registerQuiet});
    out.push_back({QStringLiteral("FrmPassword"), QStringLiteral("special options"), pushHidden([](Env& e) {
                       e.ctx->serviceMode = ServiceMode::SpecialOptions;
                       return new FrmPassword(*e.ctx);
                   })});
    out.push_back({QStringLiteral("FrmPassword"), QStringLiteral("wrong password"), [](Env& e) {
                       e.ctx->serviceMode = ServiceMode::SpecialOptions;
                       auto* gate = new FrmPassword(*e.ctx);
                       e.frame->push(gate, e.welcome, MDIForm1::OpenerMode::Hide);
                       // The keys go to the control that got the focus from the push, not to the
                       // gate itself. The focus is asked for again before Return, since typing may
                       // have moved it.
                       QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("WRONG"));
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                   }});
    out.push_back({QStringLiteral("FrmMenu"), QStringLiteral("special options"),
                   pushHidden([](Env& e) { return new FrmMenu(*e.ctx); })});
    out.push_back({QStringLiteral("FrmMenu"),
                   QStringLiteral("Delhi"),
                   pushHidden([](Env& e) { return new FrmMenu(*e.ctx); }),
                   {QStringLiteral("new")},
                   QStringLiteral("DL")});
    out.push_back({QStringLiteral("Shutdown"), QStringLiteral("closing"),
                   [](Env& e) { e.frame->push(new Shutdown(*e.ctx), e.welcome); }});
    // The backup of the day at the closing: while it runs (one page a step, so it is still running when the
    // picture is taken), complete, and into a stick that is not plugged in.
    const auto stick = [](Env& e) {
        const QString dir = e.dir.filePath(QStringLiteral("stick"));
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        return dir;
    };
    // The folder is a setting of the whole station: left in place, it would still be set for the
    // scenes that follow.
    const auto noDailyBackup = [](Env& e) { e.ctx->settings.backupFolder.clear(); };
    const auto closingWithBackup = [stick](const QString& how) {
        return [stick, how](Env& e) {
            // The folder for "failed" is named but not created here, which stands for a stick that
            // is not plugged in. The setting has to be made before the Shutdown screen is built
            // from the context.
            e.ctx->settings.backupFolder =
                how == QLatin1String("failed") ? e.dir.filePath(QStringLiteral("no-stick")) : stick(e);
            auto* bye = new Shutdown(*e.ctx);
            e.frame->push(bye, e.welcome);
            // The pace is slowed only for "running": with one page a step and a gap of 100, the
            // 300 that runScene advances leaves room for about three pages. The complete backup
            // keeps its normal pace, so that it can end in that time.
            if (how == QLatin1String("running") && bye->dailyBackup()) {
                bye->dailyBackup()->backup()->setPagesPerStep(1);
                bye->dailyBackup()->setStepGap(100);
            }
        };
    };
    for (const char* how : {"running", "complete", "failed"})
        out.push_back({QStringLiteral("Shutdown"),
                       QStringLiteral("backup of the day ") + QLatin1String(how),
                       closingWithBackup(QString::fromLatin1(how)),
                       {QStringLiteral("demo")},
                       {},
                       noDailyBackup});
    // The service console's backup: running, complete, stopped with ESC, into a stick not plugged in.
    const auto consoleBackup = [stick](const QString& how) {
        return [stick, how](Env& e) {
            e.frame->openScreen(QString::fromLatin1(screens::kServiceConsole), e.welcome);
            auto* console = qobject_cast<service::FrmService*>(e.frame->topScreen());
            // If another screen came up in place of the console, nothing is started, and the
            // picture shows that screen.
            if (!console) return;
            console->startBackup(how == QLatin1String("failed") ? e.dir.filePath(QStringLiteral("no-stick"))
                                                                : stick(e));
            if (how == QLatin1String("complete") || how == QLatin1String("failed")) return;
            // Slowed before the clock is moved, for the same reason as at the closing. The
            // complete and failed cases have returned above and keep the normal pace.
            console->backupPanel()->backup()->setPagesPerStep(1);
            console->backupPanel()->setStepGap(100);
            if (how != QLatin1String("stopped")) return;
            // Two gaps of 100 have gone by and a third is under way, so ESC arrives in the middle
            // of the backup and not before its first steps or after its end.
            e.clock.advance(250);
            QTest::keyClick(console, Qt::Key_Escape);
        };
    };
    for (const char* how : {"running", "complete", "stopped", "failed"})
        out.push_back({QString::fromLatin1(screens::kServiceConsole),
                       QStringLiteral("backup ") + QLatin1String(how),
                       consoleBackup(QString::fromLatin1(how)),
                       {QStringLiteral("demo")}});
    out.push_back({QStringLiteral("FrmEntry"), QStringLiteral("new test"), [](Env& e) {
                       // When no form comes back nothing is pushed. The main screen is then still
                       // on top under another name, and shootTop takes no picture.
                       if (auto* entry = LoadEntryForTest(*e.ctx, e.frame->centralWidget()))
                           e.frame->push(entry, e.welcome);
                   }});
    // The code is both the label of the scene and the state that runScene sets before open, so the
    // form is loaded with the state already in force.
    for (const char* code : {"TN", "BH", "KA", "DL"})
        out.push_back({QStringLiteral("FrmEntry"),
                       QString::fromLatin1(code),
                       [](Env& e) {
                           if (auto* entry = LoadEntryForTest(*e.ctx, e.frame->centralWidget()))
                               e.frame->push(entry, e.welcome);
                       },
                       {QStringLiteral("demo")},
                       QString::fromLatin1(code)});
    out.push_back({QStringLiteral("FrmEntry"),
                   QStringLiteral("uniform certificate"),
                   [](Env& e) {
                       // Has to be on before the form is loaded from the context; after switches
                       // it off for the scenes that follow.
                       e.ctx->settings.uniformCertificate = true;
                       if (auto* entry = LoadEntryForTest(*e.ctx, e.frame->centralWidget()))
                           e.frame->push(entry, e.welcome);
                   },
                   {QStringLiteral("demo")},
                   QString(),
                   [](Env& e) { e.ctx->settings.uniformCertificate = false; }});
    out.push_back({QStringLiteral("FrmTestOver"), QStringLiteral("test over"), [](Env& e) {
                       // No test has been run to leave a result, so one is put in the context
                       // before the screen is built and loaded.
                       e.ctx->lastResult = QStringLiteral("PASS");
                       auto* over = new FrmTestOver(*e.ctx, e.frame->centralWidget());
                       e.frame->push(over, e.welcome);
                       over->load();
                   }});
    // Every screen registered with the main frame, opened by its name from the special options.
    for (const QString& name : registered) {
        // Taken out of the general case because the look depends on how long the meter has had:
        // 300 after opening, the screen is still talking to it; 3300 after, the answers are in.
        if (name == QLatin1String(screens::kStartTest)) {
            out.push_back({QStringLiteral("Reading"), QStringLiteral("talking to the meter"),
                           [name](Env& e) { e.frame->openScreen(name, e.welcome); }});
            // The meter answered: the screen waits for the test to be run on it.
            out.push_back({QStringLiteral("Reading"), QStringLiteral("meter ready"), [name](Env& e) {
                               e.frame->openScreen(name, e.welcome);
                               e.clock.advance(3000);
                           }});
            out.push_back({QStringLiteral("Reading"), QStringLiteral("ESC: exit?"), [name](Env& e) {
                               e.frame->openScreen(name, e.welcome);
                               e.clock.advance(3000);
                               if (QWidget* top = e.frame->topScreen()) QTest::keyClick(top, Qt::Key_Escape);
                           }});
            continue;
        }
        auto open = [name](Env& e) {
            // The viewer needs a request saying what to show. The range from 1 to 31 December 2026
            // takes in the tests of addTests, dated the 30th.
            if (name == QLatin1String(screens::kViewer)) {
                ViewerRequest december;
                december.mode = ViewerMode::DateRange;
                december.from = QDate(2026, 12, 1);
                december.to = QDate(2026, 12, 31);
                e.frame->openScreen(name, december, e.welcome);
                return;
            }
            e.frame->openScreen(name, e.welcome);
        };
        out.push_back({name, QStringLiteral("opened"), open});
        // Further looks of the same screen under another state code. They reuse open, as runScene
        // changes the state around it.
        if (name == QLatin1String(screens::kViewer) || name == QLatin1String(screens::kFitness))
            out.push_back({name, QStringLiteral("BH"), open, {QStringLiteral("demo")}, QStringLiteral("BH")});
        if (name == QLatin1String(screens::kPrintFormat))
            out.push_back({name, QStringLiteral("KL"), open, {QStringLiteral("demo")}, QStringLiteral("KL")});
        if (name == QLatin1String(screens::kViewer)) {
            out.push_back({name, QStringLiteral("DL"), open, {QStringLiteral("demo")}, QStringLiteral("DL")});
            out.push_back(
                {name,
                 QStringLiteral("altered record"),
                 [open](Env& e) {
                     open(e);
                     // The list is a view over the serial numbers: its last row is the failure.
                     auto* list =
                         e.frame->topScreen()->findChild<QAbstractItemView*>(QStringLiteral("List1"));
                     // With fewer than two rows there is no failure beside the pass, and the
                     // selection stays as the viewer made it.
                     if (list && list->model() && list->model()->rowCount() > 1)
                         list->setCurrentIndex(list->model()->index(list->model()->rowCount() - 1, 0));
                 },
                 {QStringLiteral("demo")}});
            // The pass, whose seal holds, is not the one the register received.
            out.push_back({name,
                           QStringLiteral("differs from the register"),
                           [open, registerFailed](Env& e) {
                               // The difference is in the context before the viewer is opened, so
                               // it is known when the first record is shown.
                               registerFailed(e);
                               open(e);
                           },
                           {QStringLiteral("demo")},
                           {},
                           registerQuiet});
        }
    }
    return out;
}

// The frame's picture with the box drawn where it stands over it (a window of its own).
QImage withBox(const QImage& frame, QWidget* frameWidget, QWidget* box) {
    QImage out = frame;
    QPainter p(&out);
    // Both corners are taken in global coordinates and subtracted: a box at (410, 320) over a
    // frame at (10, 20) is drawn at (400, 300) of the picture.
    p.drawPixmap(box->mapToGlobal(QPoint(0, 0)) - frameWidget->mapToGlobal(QPoint(0, 0)), box->grab());
    return out;
}

class Renderer {
public:
    Renderer(const Options& o, const std::function<void(const Shot&)>& onShot) : m_opt(o), m_onShot(onShot) {}

    void run() {
        // One fixed style, so that the pictures do not follow the style of the desktop they are
        // made on.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        ui::useProgramFonts();
        // The shortcut every start writes goes into a folder of the gallery's own.
        QTemporaryDir home;
        // Set before the first Env, whose start writes the shortcut. The folder is a local of
        // run(), so it outlasts the stations made below.
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("share")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        for (const QSize& size : m_opt.sizes) {
            m_size = size;
            {
                // In a block of its own, so that this station and its frame are gone before the
                // next is built; two frames at once would compete for the active window and the
                // focus.
                Env bad(QStringLiteral("badkey"), size);
                shootTop(bad, QStringLiteral("FrmIniError"),
                         QStringLiteral("wrong key, database does not open"));
            }
            for (const char* kind : {"new", "demo"}) {
                Env env(QString::fromLatin1(kind), size);
                if (env.black) {
                    const QString file = fileName(env, QStringLiteral("FrmBlack"), QStringLiteral("start"));
                    emitShot(file, QStringLiteral("FrmBlack"), QStringLiteral("initialising"), env.blackShot);
                }
                // The scenes start from the main screen, so a station that did not reach one gives
                // no more pictures.
                if (!env.welcome) continue;
                const std::vector<Scene> all = scenes(env.frame->screenNames());
                for (const Scene& s : all) {
                    if (!s.kinds.contains(env.kind)) continue;
                    runScene(env, s);
                }
                // The access keys act the same at every size, and they change the station: they come last,
                // at the first size.
                if (size == m_opt.sizes.front())
                    for (const Scene& s : all)
                        if (s.kinds.contains(env.kind) && s.screen != QLatin1String("Shutdown"))
                            walkAccessKeys(env, s);
            }
        }
    }

    // Gathered over all sizes and stations by the checks and the two walks; RenderAll moves it out
    // after run().
    std::vector<Finding> findings;

private:
    // Gives paths such as 1024x768/demo/FrmEntry-TN.png. Only the state goes through slug(), so
    // the screen name must be fit for a file name as it stands.
    QString fileName(const Env& env, const QString& screen, const QString& state) const {
        return QStringLiteral("%1x%2/%3/%4-%5.png")
            .arg(m_size.width())
            .arg(m_size.height())
            .arg(env.kind, screen, slug(state));
    }

    void emitShot(const QString& file, const QString& screen, const QString& state, const QImage& img) {
        // The callback may be empty: the pictures then go nowhere, but the checks still run and
        // report.
        if (m_onShot) m_onShot(Shot{file, screen, state, m_size, img});
    }

    void runScene(Env& env, const Scene& s) {
        // Kept so that the state can be put back at the end, in both the profile and the database.
        const QString oldCode = env.ctx->profile.StateCode;
        if (!s.stateCode.isEmpty()) env.setState(s.stateCode);
        const QString state = env.kind + QStringLiteral(" station, ") + s.state;
        int boxes = 0;
        // Runs inside open, or inside the advance after it, whenever the program shows a box. It
        // uses locals of this call by reference, so it must be taken off the prompter before
        // runScene returns.
        env.prompter.capture = [&](QMessageBox& box) {
            box.show();
            // The size has to be final before the box is centred from its width and height.
            box.adjustSize();
            const QPoint centre = env.frame->geometry().center();
            box.move(centre - QPoint(box.width() / 2, box.height() / 2));
            QCoreApplication::processEvents();
            // The counter keeps several boxes of one scene apart. For the quit question the state
            // part of the name becomes ESC__quit__box1, the hyphen too being replaced by slug().
            const QString file =
                fileName(env, s.screen, s.state + QStringLiteral("-box") + QString::number(++boxes));
            const QImage img = withBox(env.frame->grab().toImage(), env.frame.get(), &box);
            emitShot(file, s.screen, state + QStringLiteral(", message box"), img);
            // The picture handed out shows the box over the frame, but the check works on a grab
            // of the box alone, and so its origin is (0, 0).
            CheckLayout(QStringLiteral("MessageBox"), &box, box.grab().toImage(), QPoint(0, 0), file,
                        findings);
            box.hide();
        };
        s.open(env);
        env.clock.advance(300);
        // Off before the checks: walking the focus may raise boxes as well, and those are not part
        // of the scene.
        env.prompter.capture = nullptr;
        shootTop(env, s.screen, state);
        env.closeAbove();
        // Runs when the scene's screens are closed, so it acts on the main screen only, and before
        // the old state code returns.
        if (s.after) s.after(env);
        if (!s.stateCode.isEmpty()) env.setState(oldCode);
    }

    void shootTop(Env& env, const QString& sceneName, const QString& state) {
        QWidget* top = env.frame->topScreen();
        // A scene that opened nothing leaves the main screen on top. It is pictured only if the
        // scene is about that screen; otherwise it would be filed under the wrong name.
        if (!top || (top == env.welcome && top->objectName() != sceneName)) return;
        // Findings carry the name of the screen that really came up, while the file keeps the name
        // of the scene, so the two can differ.
        const QString name = top->objectName();
        // Drops the part before the first comma: "demo station, calibration due" gives
        // "calibration due". The kind is already a folder in the path.
        const QString file = fileName(env, sceneName, state.section(QStringLiteral(", "), 1));
        const QImage img = env.frame->grab().toImage();
        emitShot(file, name, state, img);
        // The picture is of the whole frame, so the checks need to know where the screen starts in
        // it.
        const QPoint origin = top->mapTo(env.frame.get(), QPoint(0, 0));
        CheckLayout(name, top, img, origin, file, findings);
        CheckBackground(name, top, file, findings);
        // The focus looks the same at every size: its stops are walked at the first.
        if (m_size == m_opt.sizes.front()) walkFocus(env, top, name, file, state);
    }

    // Every stop the Tab key reaches on the screen, in turn: it must show that it has the focus.
    void walkFocus(Env& env, QWidget* top, const QString& name, const QString& file, const QString& state) {
        // Remembered so that the walk can hand the focus back at its end.
        QWidget* start = QApplication::focusWidget();
        if (!start || (start != top && !top->isAncestorOf(start)))
            findings.push_back({name, QStringLiteral("focus"), WidgetName(top),
                                QStringLiteral("no control of the screen has the focus (%1)")
                                    .arg(start ? WidgetName(start) : QStringLiteral("none")),
                                file});
        QList<QWidget*> stops;
        // The chain is a ring through the whole window, so widgets outside this screen are passed
        // over and the walk ends on coming back to top, or at 200 stops. The stops are listed
        // first and focused afterwards, because taking the focus can change the screen.
        for (QWidget* w = top->nextInFocusChain(); w && w != top && stops.size() < 200;
             w = w->nextInFocusChain())
            if (top->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                w->isVisible() && w->isVisibleTo(top))
                stops << w;
        // The screen itself as a Tab stop among its controls shows no focus anywhere.
        if (!stops.isEmpty() && (top->focusPolicy() & Qt::TabFocus)) stops.prepend(top);
        int shots = 0;
        for (QWidget* w : stops) {
            if (env.frame->topScreen() != top) break; // a focus change closed or covered the screen
            w->setFocus(Qt::TabFocusReason);
            if (QApplication::focusWidget() != w) continue; // the stop hands its focus on (a proxy)
            CheckFocusShown(name, w, file, findings);
            // At most 8 focus pictures per call, from the new station only and only when the
            // options ask for them. The check above still covers the stops beyond that.
            if (m_opt.focusShots && shots < 8 && w != top && env.kind == QLatin1String("new")) {
                ++shots;
                emitShot(fileName(env, name,
                                  state.section(QStringLiteral(", "), 1) + QStringLiteral("-focus-") +
                                      WidgetName(w)),
                         name, state + QStringLiteral(", focus on ") + WidgetName(w),
                         env.frame->grab().toImage());
            }
        }
        // Skipped if the walk left another screen on top, as the focus then belongs to that one.
        if (start && env.frame->topScreen() == top) start->setFocus(Qt::OtherFocusReason);
    }

    // Opens the scene; the screen it shows, or nullptr.
    QWidget* openScene(Env& env, const Scene& s) {
        // Starts from the main screen whatever the last key left open. It also clears the capture,
        // so boxes raised here are answered without a picture.
        env.closeAbove();
        s.open(env);
        env.clock.advance(300);
        env.prompter.capture = nullptr;
        QWidget* top = env.frame->topScreen();
        // The main screen counts as no screen, so scenes that stay on it have no access keys
        // tried.
        return top && top != env.welcome ? top : nullptr;
    }

    // Each button of the screen pressed by its access key: a screen it opens gives the focus back to it when
    // it closes.
    void walkAccessKeys(Env& env, const Scene& s) {
        const QString oldCode = env.ctx->profile.StateCode;
        if (!s.stateCode.isEmpty()) env.setState(s.stateCode);
        QPointer<QWidget> top = openScene(env, s);
        QStringList names; // by name: a button that closes its screen is found again on the screen reopened
        if (top)
            for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
                if (b->isVisibleTo(top) && b->isEnabled() && !b->shortcut().isEmpty() &&
                    !b->objectName().isEmpty())
                    names << b->objectName();
        const QString screenName = top ? top->objectName() : QString();
        for (const QString& name : names) {
            // The QPointer is null once the screen has been deleted. Then, or when another screen
            // is on top, the scene is opened again, so that the next key is not sent to the wrong
            // place.
            if (!top || env.frame->topScreen() != top) top = openScene(env, s);
            // If the same screen does not come back, the remaining names mean nothing on what is
            // there, so the walk of this scene ends.
            if (!top || top->objectName() != screenName || !env.frame->isVisible()) break;
            QPointer<QAbstractButton> b = top->findChild<QAbstractButton*>(name);
            if (!b || !b->isVisible() || !b->isEnabled()) continue;
            // The key goes to the control that has the focus, as it would from the keyboard, or to
            // the screen itself if the focus is elsewhere.
            QWidget* from = QApplication::focusWidget();
            if (!from || !top->isAncestorOf(from)) from = top;
            QTest::keyClick(from, b->shortcut()[0].key(), b->shortcut()[0].keyboardModifiers());
            // Qt's own handling presses the button a moment later, on its timer (not the station's clock).
            if (!QTest::qWaitFor([&] { return !b || !b->isDown(); }, 5000)) continue;
            // Only a new screen over one that is still in the frame goes on to the focus check. A
            // key that closed its screen, replaced it or opened nothing has no return to judge.
            QWidget* opened = env.frame->topScreen();
            if (!top || !opened || opened == top || !env.frame->screens().contains(top)) {
                // The screen changed its face (a chooser in place of its buttons): the next key is tried on
                // the screen opened afresh.
                if (top && (!b || !b->isVisible())) top = nullptr;
                continue;
            }
            // It opened a screen over this one: leave it the way its Exit does.
            const QString openedName = opened->objectName();
            // Closed and deleted before the focus is read, so that what is seen is where the focus
            // settles after the return.
            env.frame->closeScreen(opened);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QWidget* now = QApplication::focusWidget();
            // A button that was deleted meanwhile cannot take the focus back, so its absence is
            // not reported.
            if (b && now != b)
                findings.push_back({screenName, QStringLiteral("access-key"), name,
                                    QStringLiteral("%1 opened %2; the focus came back to %3")
                                        .arg(b->shortcut().toString(QKeySequence::PortableText), openedName,
                                             now ? WidgetName(now) : QStringLiteral("nothing")),
                                    fileName(env, s.screen, s.state)});
        }
        // Undone in the same order as in runScene: screens closed, then the scene's own changes,
        // then the state code.
        env.closeAbove();
        if (s.after) s.after(env);
        if (!s.stateCode.isEmpty()) env.setState(oldCode);
    }

    // This and the callback below are references to the caller's objects, so a Renderer must not
    // outlive the call that made it.
    const Options& m_opt;
    const std::function<void(const Shot&)>& m_onShot;
    // The size being rendered, set by run() before each round. It goes into the file names and
    // decides whether the focus is walked.
    QSize m_size;
};

} // namespace

// Needs a QApplication to exist already. The callback is called in the course of the run, and the
// findings are returned when the last station is done.
std::vector<Finding> RenderAll(const Options& options, const std::function<void(const Shot&)>& onShot) {
    Renderer r(options, onShot);
    r.run();
    // The findings are a member and not a local of this function, so without the move they would
    // be copied.
    return std::move(r.findings);
}

} // namespace fx::gallery
