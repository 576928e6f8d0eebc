// Importing an old station of FX_BENCH_TESTS tests (default 200 000; a photo for one test in a hundred), in
// rows per second, next to its floor: reading the same rows from the old files alone, in this process.
//
// The old files are an old-layout station of our own format (SQLite files standing in for Jet files, see
// OldLayoutStation.h): no Jet file of that size can be made here, as nothing on this machine writes Jet
// files (libmdb cannot add a page to a table). What is real is the way they are read: the import reads them
// in a reader process (old-layout-reader, built from the same serving code as fumetrix-mdb-reader), through
// the same pipe, frames and watch as an import of Jet files. Reading the rows through the reader process is
// printed too: the import pays it, the floor does not.
#include "BenchFigures.h"
#include "OldLayoutStation.h"
#include "legacy/LegacyImport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const int kTests = fx::bench::storedTests(200000);
const int kPhotos = std::max(1, kTests / 100);

struct Old {
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("old"));
};

Old& old() {
    static Old* o = [] {
        auto* s = new Old;
        QElapsedTimer t;
        t.start();
        fx::test::makeOldLayoutStation(s->folder,
                                       {.tests = kTests, .photos = kPhotos, .testCount = double(kTests)});
        std::printf("built an old-layout station with %d tests and %d photos in %lld ms\n", kTests, kPhotos,
                    static_cast<long long>(t.elapsed()));
        std::fflush(stdout);
        return s;
    }();
    return *o;
}

// The old files read in a reader process, as the import reads them.
std::unique_ptr<fx::jet::Database> openInReader(const QString& path) {
    fx::jet::ReaderLimits limits;
    limits.program = QCoreApplication::applicationDirPath() + QStringLiteral("/readers/old-layout-reader");
    return fx::jet::openMdbInReader(path, limits);
}

qint64 readEverything(const fx::legacy::Opener& open) {
    qint64 rows = 0;
    for (const char* file :
         {"data/Fumetrix.mdb", "data/imagestore.MDB", "trash/Fumetrix.mdb", "trash/imagestore.MDB"}) {
        auto db = open(old().folder + u'/' + QLatin1String(file));
        for (const QString& name : db->tableNames()) {
            auto t = db->table(name);
            QVector<fx::jet::Cell> row;
            while (t->next(row))
                ++rows;
        }
    }
    return rows;
}

qint64 g_rows = 0; // rows of the last import, all four databases

// Every row of the four old files read through the reader process, nothing done with them.
void ReadThroughReader(benchmark::State& state) {
    old();
    for (auto _ : state)
        benchmark::DoNotOptimize(readEverything(openInReader));
}
BENCHMARK(ReadThroughReader)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

// The floor: the same rows read in this process.
void ReadInProcess(benchmark::State& state) {
    old();
    for (auto _ : state)
        benchmark::DoNotOptimize(readEverything(fx::test::openOldLayoutFile));
}
BENCHMARK(ReadInProcess)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

void ImportOldStation(benchmark::State& state) {
    const QString folder = old().folder;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir target;
        const QString station = target.filePath(QStringLiteral("station%1").arg(++n));
        state.ResumeTiming();
        const fx::legacy::ImportSummary sum =
            fx::legacy::ImportLegacyStation(folder, station, {}, openInReader);
        state.PauseTiming();
        g_rows = 0;
        for (const auto& d : sum.databases)
            g_rows += d.rows;
        state.ResumeTiming();
    }
}
BENCHMARK(ImportOldStation)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf(
        "import of an old station with %d tests; ReadInProcess is the floor it is compared with (reading "
        "every row of the four old files in this process)\n",
        kTests);
    old();
    fx::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double importMs = reporter.minMs("ImportOldStation");
    const double readerMs = reporter.minMs("ReadThroughReader");
    const double floorMs = reporter.minMs("ReadInProcess");
    if (importMs > 0 && g_rows > 0) {
        std::printf(
            "import: %lld rows in %.2f s = %.0f rows per second; reading alone: %.2f s in this process, "
            "%.2f s through the reader process; %.1f x the floor (goal: 3), %.1f x reading through the "
            "reader; "
            "minimum of 3 runs each\n",
            static_cast<long long>(g_rows), importMs / 1e3, g_rows / (importMs / 1e3), floorMs / 1e3,
            readerMs / 1e3, fx::bench::ratio(importMs, floorMs), fx::bench::ratio(importMs, readerMs));
    }
    benchmark::Shutdown();
    return 0;
}
