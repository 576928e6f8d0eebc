// Memory over many tests: 200 whole tests through the real screens (ENTER, the meter, the entry fields, Save,
// the stored record, the test-over screen, the viewer, ESC), the resident size printed before and after.
// A station that runs for weeks must stay flat.
#include "ScreenStation.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* env = std::getenv("FX_BENCH_MEMORY_TESTS");
    const int tests = env && std::atoi(env) > 0 ? std::atoi(env) : 200;
    fx::bench::ScreenStation station(1000);
    constexpr int kWarmUp = 10; // first use of fonts, styles, the camera and the report engine
    for (int i = 0; i < kWarmUp; ++i)
        station.wholeTest(i);
    const long before = fx::bench::RssKb(), heapBefore = fx::bench::HeapKb();
    long half = 0, heapHalf = 0;
    for (int i = 0; i < tests; ++i) {
        station.wholeTest(kWarmUp + i);
        if ((i + 1) % 25 == 0)
            std::printf("  after %d tests: resident %ld KB, heap in use %ld KB\n", i + 1, fx::bench::RssKb(),
                        fx::bench::HeapKb());
        if (i + 1 == tests / 2) {
            half = fx::bench::RssKb();
            heapHalf = fx::bench::HeapKb();
        }
    }
    const long after = fx::bench::RssKb(), heapAfter = fx::bench::HeapKb();
    const int second = tests - tests / 2;
    std::printf(
        "memory over %d whole tests through the screens (after %d warm-up tests): resident %ld KB before, "
        "%ld KB after (heap in use %ld KB, %ld KB); over the second half %+.1f KB resident and %+.1f KB "
        "heap per test (goal: flat, 0; SQLite's page caches fill to their 2 MB per database in the "
        "first hundred tests)\n",
        tests, kWarmUp, before, after, heapBefore, heapAfter, double(after - half) / second,
        double(heapAfter - heapHalf) / second);
    std::fflush(stdout);
    // FX_BENCH_QUICK_EXIT: end without tearing anything down, so a heap profiler lists what is still held.
    if (qEnvironmentVariableIsSet("FX_BENCH_QUICK_EXIT")) _exit(0);
    return 0;
}
