// The entry screen on a station with N earlier tests (FX_BENCH_TESTS: 20 000, 200 000, 700 000 for ten busy
// years; default 200 000), each figure next to the same on an empty station, through the real screens:
// ENTER on the main screen to an entry screen ready for typing (the meter's part on virtual time), and the
// typing through every field to "Save" (its look-ups: earlier customers, the vehicle, makes, models,
// colours). Goal: within 2x of the empty station.
#include "BenchFigures.h"
#include "ScreenStation.h"
#include "shell/ScreenNames.h"
#include "station/ScreenRequests.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Figures {
    double enterMs = 0, typingMs = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

Figures measure(int storedTests, int rounds) {
    QElapsedTimer build;
    build.start();
    fx::bench::ScreenStation station(storedTests);
    std::printf("  station with %d tests ready in %lld ms\n", storedTests,
                static_cast<long long>(build.elapsed()));
    std::fflush(stdout);
    std::vector<double> enter, typing;
    for (int i = 0; i <= rounds; ++i) { // the first round warms up
        QElapsedTimer t;
        t.start();
        station.enterToEntryScreen();
        QCoreApplication::processEvents();
        const double e = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        station.fillEntry(i);
        QCoreApplication::processEvents(); // the lists laid out and painted
        const double f = double(t.nsecsElapsed()) / 1e6;
        station.quitEntry();
        if (i == 0) continue;
        enter.push_back(e);
        typing.push_back(f);
    }
    return {median(enter), median(typing)};
}

struct ViewerFigures {
    double ms = 0;
    long residentKb = 0; // what the open viewer added to the resident size
    long heapKb = 0;     // and to the heap in use (freed memory the allocator keeps does not count there)
};

constexpr char kMakeStation[] = "--make-station";

// The viewer opened on a date range holding every stored test (the report menu's widest choice): from the
// opening to its list filled and the first record shown, and the memory it holds then. The station is made
// by another run of this program, so the memory its making used (and freed, or left resident) is not in
// this process: the resident size before is a started program's on its main screen.
ViewerFigures viewerOnTheWholeHistory(int storedTests) {
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("station"));
    if (QProcess::execute(QCoreApplication::applicationFilePath(),
                          {QLatin1String(kMakeStation), root, QString::number(storedTests)}) != 0)
        fx::bench::ScreenStation::fail("the station was not made");
    fx::bench::ScreenStation station(root);
    fx::ViewerRequest everything;
    everything.mode = fx::ViewerMode::DateRange;
    everything.from = QDate(2016, 1, 1);
    everything.to = QDate(2030, 12, 31);
    const long before = fx::bench::RssKb(), heapBefore = fx::bench::HeapKb();
    QElapsedTimer t;
    t.start();
    if (!station.frame->openScreen(QString::fromLatin1(fx::screens::kViewer), everything,
                                   station.frame->topScreen()))
        fx::bench::ScreenStation::fail("no viewer");
    QCoreApplication::processEvents(); // the list laid out and painted
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (station.topName() != QLatin1String("FrmReportshow")) fx::bench::ScreenStation::fail("no viewer");
    return {ms, fx::bench::RssKb() - before, fx::bench::HeapKb() - heapBefore};
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String(kMakeStation)) {
        fx::bench::MakeBenchStation(args[2], args[3].toInt());
        return 0;
    }
    const int n = fx::bench::storedTests(200000);
    // --viewer: the viewer's figures alone.
    if (!args.contains(QStringLiteral("--viewer"))) {
        constexpr int kRounds = 10;
        const Figures empty = measure(0, kRounds);
        const Figures full = measure(n, kRounds);
        std::printf(
            "ENTER to a ready entry screen, %d tests stored: %.1f ms; floor (the same on an empty station): "
            "%.1f ms; ratio %.2f (goal: within 2)\n",
            n, full.enterMs, empty.enterMs, fx::bench::ratio(full.enterMs, empty.enterMs));
        std::printf(
            "typing through the entry fields to Save, %d tests stored: %.1f ms; floor (the same on an empty "
            "station): %.1f ms; ratio %.2f (goal: within 2)\n",
            n, full.typingMs, empty.typingMs, fx::bench::ratio(full.typingMs, empty.typingMs));
    }
    const ViewerFigures viewerEmpty = viewerOnTheWholeHistory(0), viewer = viewerOnTheWholeHistory(n);
    std::printf("viewer on a date range of all %d tests, list filled and first record shown: %.1f ms; on an "
                "empty station %.1f ms\n",
                n, viewer.ms, viewerEmpty.ms);
    std::printf(
        "  resident size the open viewer added: %.1f MB (goal: within 20 MB); on an empty station %.1f "
        "MB; heap it holds %.1f MB, on an empty station %.1f MB (each station made by another "
        "process)\n",
        viewer.residentKb / 1024.0, viewerEmpty.residentKb / 1024.0, viewer.heapKb / 1024.0,
        viewerEmpty.heapKb / 1024.0);
    return 0;
}
