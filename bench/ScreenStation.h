// A whole station for the benchmarks that drive the real screens: the program's own start-up and screen
// registration in an offscreen main frame, on virtual time, with a scripted meter and the test-pattern
// camera, worked from the keyboard as an operator works a test.
#pragma once

#include "StoredHistory.h"
#include "app/RegisterScreens.h"
#include "meter/Telegrams.h"
#include "platform/camera/TestPatternCamera.h"
#include "platform/clock/Clock.h"
#include "platform/ui/Prompter.h"
#include "serial/FakePort.h"
#include "shell/MDIForm1.h"
#include "shell/screens/Startup.h"
#include "station/AppContext.h"
#include "store/StationCreation.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>

namespace fx::bench {

// Every message is read and closed; every question is answered Yes; input boxes keep their default.
class OperatorPrompter final : public Prompter {
public:
    void message(const QString&, PromptIcon) override {}
    bool ask(const QString&, PromptIcon) override { return true; }
    std::optional<QString> input(const QString&, const QString& d) override { return d; }
};

inline QByteArray Telegram(const QByteArray& text) {
    return '#' + text + meter::kTerminator;
}
// A passing four-trial result block.
inline QByteArray PassBlock() {
    QByteArray out;
    for (const char* t : {"PT02705415481", "TS0", "TA006001", "TR040060010542547910067",
                          "TR020060010542547410067", "TR010090020541547445067"})
        out += Telegram(t);
    return out;
}

inline long RssKb() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

// Bytes the program holds on the heap (fragmentation and freed pages left out, unlike the resident size).
// Large blocks come from mmap and are counted apart from the heap's own.
inline long HeapKb() {
    const struct mallinfo2 m = mallinfo2();
    return long((m.uordblks + m.hblkhd) / 1024);
}

// Makes a station in `root` holding `storedTests` earlier tests (one stored by the storing step, the others
// copies of it, each signed), with the settings the screens expect.
inline void MakeBenchStation(const QString& root, int storedTests,
                             const QString& stateCode = QStringLiteral("KA")) {
    const StationFolder folder(root);
    createStation(folder.root(), StationSettings());
    const StationSettings settings = StationSettings::load(folder.iniPath()); // with the seal key made for it
    auto main = db::Connection::open(folder.mainDb(), settings.databasePassword);
    HistoryShape shape;
    shape.prefix = stateCode;
    StoreHistory(*main, folder, settings, storedTests, shape);
    main->exec(QStringLiteral("UPDATE customer SET StateCode = ?, CertFormat = 0, TesterName = 'SURESH'"),
               {stateCode});
    for (const char* type : {"2Wheeler", "3Wheeler", "4Wheeler", "Bus"})
        main->exec(QStringLiteral("INSERT INTO vehicletype VALUES (?, 100)"), {QString::fromLatin1(type)});
}

class ScreenStation {
public:
    // A new station holding `storedTests` earlier tests (see MakeBenchStation), made in this process and
    // started as the program starts, up to its main screen.
    explicit ScreenStation(int storedTests, const QString& stateCode = QStringLiteral("KA")) {
        m_folder = std::make_unique<StationFolder>(m_dir.path() + QStringLiteral("/station"));
        MakeBenchStation(m_folder->root(), storedTests, stateCode);
        start();
    }
    // The station in `root`, made beforehand (by another process, so nothing its making used is counted in
    // this one's memory), started up to its main screen.
    explicit ScreenStation(const QString& root) {
        m_folder = std::make_unique<StationFolder>(root);
        start();
    }
    ~ScreenStation() {
        for (QWidget* s : frame->screens())
            frame->discard(s);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString topName() const {
        QWidget* top = frame ? frame->topScreen() : nullptr;
        return top ? top->objectName() : QString();
    }
    static void fail(const char* what) {
        std::fprintf(stderr, "bench: %s\n", what);
        std::exit(1);
    }
    static void key(Qt::Key k) {
        QWidget* w = QApplication::focusWidget();
        if (!w) fail("no control has the focus");
        QTest::keyClick(w, k);
    }
    static void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    // ENTER on the main screen, the meter answers and its block hands over: the entry screen is ready.
    void enterToEntryScreen() {
        key(Qt::Key_Return);
        if (!clock.advanceUntil([this] { return m_port && m_port->count("QMN") > 0; }, 10000))
            fail("the meter was not identified");
        clock.advance(500);
        m_port->deliver(PassBlock());
        if (!clock.advanceUntil([this] { return topName() == QLatin1String("FrmEntry"); }, 5000))
            fail("the entry screen did not come up");
    }
    // The fields from the keyboard, the ESC back to the customer name included, up to "Save".
    void fillEntry(int n) {
        type(QStringLiteral("RAVI KUMAR"));
        key(Qt::Key_Return);
        type(QStringLiteral("KA05MN%1").arg(n % 1000));
        key(Qt::Key_Escape); // back to the name: the earlier customers again
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        type(QStringLiteral("E123"));
        key(Qt::Key_Return);
        type(QStringLiteral("C456"));
        key(Qt::Key_Return);
        type(QStringLiteral("45000"));
        key(Qt::Key_Return);
        type(QStringLiteral("TATA"));
        key(Qt::Key_Return);
        type(QStringLiteral("ACE"));
        key(Qt::Key_Return);
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        type(QStringLiteral("WHITE"));
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        key(Qt::Key_Return); // "Save" finds no Bharat stage
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        if (QApplication::focusWidget()->objectName() != QLatin1String("CmdSave")) fail("not on Save");
    }
    // Save, the meter's block, the stored record, the test-over screen and the viewer, ESC to the main
    // screen.
    void saveToMainScreen() {
        key(Qt::Key_Return);
        if (!clock.advanceUntil([this] { return m_port && m_port->rThreshold() > 0; }, 20000))
            fail("the meter exchange did not start");
        m_port->deliver(PassBlock());
        if (!clock.advanceUntil([this] { return topName() != QLatin1String("FrmEntry"); }, 5000))
            fail("the test was not stored");
        if (!clock.advanceUntil([this] { return topName() == QLatin1String("FrmReportshow"); }, 5000))
            fail("the viewer did not come up");
        key(Qt::Key_Escape);
        if (!clock.advanceUntil([this] { return topName() == QLatin1String("FrmWelcome"); }, 5000))
            fail("the main screen did not come back");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // ESC back to the customer name and "Yes" to leaving the test: the main screen again, nothing stored.
    void quitEntry() {
        QWidget* name = frame->topScreen()->findChild<QWidget*>(QStringLiteral("TxtCname"));
        if (!name) fail("no customer name field");
        name->setFocus();
        key(Qt::Key_Escape);
        if (!clock.advanceUntil([this] { return topName() == QLatin1String("FrmWelcome"); }, 1000))
            fail("the entry screen did not close");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void wholeTest(int n) {
        enterToEntryScreen();
        fillEntry(n);
        saveToMainScreen();
    }

    VirtualClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
    OperatorPrompter prompter;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<MDIForm1> frame;

private:
    void start() {
        m_settings = StationSettings::load(m_folder->iniPath());
        ctx = std::make_unique<AppContext>(*m_folder, m_settings, clock, prompter);
        ctx->cameras = std::make_unique<camera::TestPatternSystem>(clock);
        ctx->makeMeterPort = [this]() -> std::unique_ptr<serial::Port> {
            auto port = std::make_unique<serial::FakePort>(clock);
            port->reply("QCV", Telegram("CV"))
                .reply("QCC", Telegram("CC"))
                .reply("QMN", Telegram("MN" + meter::kModelName))
                .reply("VT", Telegram("VT4"));
            m_port = port.get();
            return port;
        };
        frame = std::make_unique<MDIForm1>(clock);
        ctx->frame = frame.get();
        InstallStartup(*ctx, *frame);
        RegisterScreens(*ctx, *frame);
        frame->resize(1280, 900);
        frame->start();
        QApplication::setActiveWindow(frame.get());
        if (!clock.advanceUntil([this] { return topName() == QLatin1String("FrmWelcome"); }, 20000))
            fail("the main screen did not come up");
    }

    QTemporaryDir m_dir;
    std::unique_ptr<StationFolder> m_folder;
    StationSettings m_settings;
    QPointer<serial::FakePort> m_port;
};

} // namespace fx::bench
