// Importing an old station of 200 000 tests (an old-layout station of our own format, as no Jet file that
// big exists here), in rows per second, next to its floor: reading the same rows from the old files alone.
// The import should stay well under a minute at this size.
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

constexpr int kTests = 200000;
constexpr int kPhotos = 2000;

struct Old {
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("old"));
};

Old& old() {
    static Old* o = [] {
        auto* s = new Old;
        QElapsedTimer t;
        t.start();
        fx::test::makeOldLayoutStation(s->folder, {.tests = kTests, .photos = kPhotos, .testCount = kTests});
        std::printf("built an old-layout station with %d tests and %d photos in %lld ms\n", kTests, kPhotos,
                    static_cast<long long>(t.elapsed()));
        std::fflush(stdout);
        return s;
    }();
    return *o;
}

qint64 g_rows = 0; // rows of the last import, all four databases

void ReadFloor(benchmark::State& state) {
    const QString folder = old().folder;
    for (auto _ : state) {
        qint64 rows = 0;
        for (const char* file :
             {"data/Fumetrix.mdb", "data/imagestore.MDB", "trash/Fumetrix.mdb", "trash/imagestore.MDB"}) {
            auto db = fx::test::openOldLayoutFile(folder + u'/' + QLatin1String(file));
            for (const QString& name : db->tableNames()) {
                auto t = db->table(name);
                QVector<fx::jet::Cell> row;
                while (t->next(row))
                    ++rows;
            }
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(ReadFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

void ImportOldStation(benchmark::State& state) {
    const QString folder = old().folder;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir target;
        const QString station = target.filePath(QStringLiteral("station%1").arg(++n));
        state.ResumeTiming();
        const fx::legacy::ImportSummary sum =
            fx::legacy::ImportLegacyStation(folder, station, {}, fx::test::openOldLayoutFile);
        state.PauseTiming();
        g_rows = 0;
        for (const auto& d : sum.databases)
            g_rows += d.rows;
        state.ResumeTiming();
    }
}
BENCHMARK(ImportOldStation)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("import of an old station with %d tests; ReadFloor is the floor it is compared with (reading "
                "every row of the four old files)\n",
                kTests);
    old();
    fx::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double importMs = reporter.ms("ImportOldStation");
    const double floorMs = reporter.ms("ReadFloor");
    if (importMs > 0 && g_rows > 0) {
        std::printf(
            "import: %lld rows in %.1f s = %.0f rows per second (reading alone: %.0f rows per second); "
            "%.1f x the floor; the limit is 60 s\n",
            static_cast<long long>(g_rows), importMs / 1e3, g_rows / (importMs / 1e3),
            floorMs > 0 ? g_rows / (floorMs / 1e3) : 0.0, fx::bench::ratio(importMs, floorMs));
    }
    benchmark::Shutdown();
    return 0;
}
