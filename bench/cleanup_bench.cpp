// Clean-up of a month of a busy station (200 tests a day, each with a 40 KB photo, in a history of
// FX_BENCH_TESTS tests, default 200 000) into the archive, in the chunks the clean-up screen moves, next to
// its floor: a bare copy of the same rows and photos into the archive and their deletion, in one transaction.
// Restore moves the same way in the other direction.
#include "BenchFigures.h"
#include "BenchReading.h"
#include "platform/db/Database.h"
#include "service/Archive.h"
#include "store/RecordSeal.h"
#include "store/StationCreation.h"
#include "store/StationFolder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

const int kHistory = fx::bench::storedTests(200000);
constexpr int kPhotoBytes = 40 * 1024;
// The history's tests are dated 200 a day from 1 January 2016: February is a busy month.
const QDate kFirst(2016, 2, 1), kLast(2016, 2, 29);

struct Template {
    QTemporaryDir dir;
    fx::StationSettings settings;
    QString root = dir.filePath(QStringLiteral("template"));
    int monthTests = 0;
};

Template& templ() {
    static Template* t = [] {
        auto* s = new Template;
        QElapsedTimer timer;
        timer.start();
        fx::createStation(s->root, s->settings);
        const fx::StationFolder f(s->root);
        auto main = fx::db::Connection::open(f.mainDb(), s->settings.databasePassword);
        fx::bench::FillReading(*main, kHistory);
        fx::seal::EnsureSealTables(*main);
        fx::seal::MarkStoredBeforeSigning(*main);
        main->attach(f.imageDb(), QStringLiteral("img"), s->settings.databasePassword);
        QByteArray photo(kPhotoBytes, Qt::Uninitialized);
        QRandomGenerator gen(28);
        for (char& c : photo)
            c = char(gen.bounded(256));
        main->exec(QStringLiteral("INSERT INTO img.image1 (Jobno, Path, Photo) SELECT Serialno, 'photo/' || "
                                  "Serialno || '.jpg', ? FROM main.reading WHERE Testdate BETWEEN ? AND ?"),
                   {photo, kFirst, kLast});
        s->monthTests =
            main->first(QStringLiteral("SELECT count(*) FROM reading WHERE Testdate BETWEEN ? AND ?"),
                        {kFirst, kLast})
                .value(0)
                .toInt();
        std::printf("station of %d tests, %d of them in the month with %d KB photos, built in %.1f s\n",
                    kHistory, s->monthTests, kPhotoBytes / 1024, timer.elapsed() / 1000.0);
        std::fflush(stdout);
        return s;
    }();
    return *t;
}

// A fresh copy of the template station for one run (the run moves its tests away).
struct Copy {
    QTemporaryDir dir;
    QString root = dir.filePath(QStringLiteral("station"));
    Copy() {
        const fx::StationFolder from(templ().root), to(root);
        for (const QString& d : {to.dataDir(), to.trashDir()})
            QDir().mkpath(d);
        for (const auto& [a, b] :
             {std::pair{from.mainDb(), to.mainDb()}, std::pair{from.imageDb(), to.imageDb()},
              std::pair{from.trashMainDb(), to.trashMainDb()},
              std::pair{from.trashImageDb(), to.trashImageDb()}})
            QFile::copy(a, b);
    }
};

int g_moved = 0, g_chunks = 0; // of the last run

void CleanupMonth(benchmark::State& state) {
    const QString key = templ().settings.databasePassword;
    for (auto _ : state) {
        state.PauseTiming();
        Copy c;
        const fx::StationFolder f(c.root);
        state.ResumeTiming();
        fx::service::TestMover mover(fx::service::WorkingPair(f), fx::service::ArchivePair(f), key);
        const QVector<qint64> ids = mover.testsBetween(kFirst, kLast);
        int moved = 0, chunks = 0;
        for (int next = 0; next < ids.size(); ++chunks) {
            QElapsedTimer t;
            t.start();
            const auto chunk = mover.moveChunk(ids, next, fx::service::kMoveChunkTests,
                                               [&t] { return t.elapsed() >= fx::service::kMoveChunkMs; });
            next += chunk.taken;
            moved += chunk.moved;
        }
        g_moved = moved;
        g_chunks = chunks;
    }
}
BENCHMARK(CleanupMonth)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

// The floor: the same rows and photos copied into the archive and deleted, in one transaction.
void BareCopyFloor(benchmark::State& state) {
    const QString key = templ().settings.databasePassword;
    for (auto _ : state) {
        state.PauseTiming();
        Copy c;
        const fx::StationFolder f(c.root);
        state.ResumeTiming();
        auto db = fx::db::Connection::open(f.mainDb(), key);
        db->attach(f.imageDb(), QStringLiteral("src_img"), key);
        db->attach(f.trashMainDb(), QStringLiteral("dst"), key);
        db->attach(f.trashImageDb(), QStringLiteral("dst_img"), key);
        fx::db::Transaction tx(*db);
        const fx::db::Params range{kFirst, kLast};
        db->exec(QStringLiteral("INSERT INTO dst_img.image1 SELECT * FROM src_img.image1 WHERE Jobno IN "
                                "(SELECT Serialno FROM main.reading WHERE Testdate BETWEEN ? AND ?)"),
                 range);
        db->exec(QStringLiteral(
                     "INSERT INTO dst.reading SELECT * FROM main.reading WHERE Testdate BETWEEN ? AND ?"),
                 range);
        db->exec(QStringLiteral("DELETE FROM src_img.image1 WHERE Jobno IN "
                                "(SELECT Serialno FROM main.reading WHERE Testdate BETWEEN ? AND ?)"),
                 range);
        db->exec(QStringLiteral("DELETE FROM main.reading WHERE Testdate BETWEEN ? AND ?"), range);
        tx.commit();
    }
}
BENCHMARK(BareCopyFloor)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    templ();
    fx::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ms = reporter.minMs("CleanupMonth"), floor = reporter.minMs("BareCopyFloor");
    if (ms > 0) {
        std::printf(
            "clean-up of a month: %d tests in %.2f s (%.0f tests a second); the bare copy of the same "
            "rows: %.2f s; %.2f x the floor (minimum of 3 runs each)\n",
            g_moved, ms / 1e3, g_moved / (ms / 1e3), floor / 1e3, fx::bench::ratio(ms, floor));
        // What the figure is made of: the processor time is the moving itself, the rest waits for the disk,
        // above all the commit that ends each chunk (a chunk ends at 200 tests or after 40 ms of moving).
        const double cpu = reporter.cpuMs("CleanupMonth"), cpuFloor = reporter.cpuMs("BareCopyFloor");
        std::printf(
            "  %d chunks, one commit each: %.1f ms over the floor per chunk; processor time %.2f s against "
            "%.2f s, %.2f x\n",
            g_chunks, g_chunks > 0 ? (ms - floor) / g_chunks : 0.0, cpu / 1e3, cpuFloor / 1e3,
            fx::bench::ratio(cpu, cpuFloor));
    }
    benchmark::Shutdown();
    return 0;
}
