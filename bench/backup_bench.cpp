// fumetrix --backup of a large station (FX_BENCH_TESTS signed tests, default 200 000; 700 000 for ten busy
// years; FX_BENCH_PHOTOS photos of 30 KB in the image database, default 2 000) next to its floor: a plain
// copy of the same five files, each flushed to the disk as the backup flushes its own.
#include "platform/db/Database.h"
#include "platform/files/Sync.h"
#include "store/StationBackup.h"
#include "store/StationCreation.h"
#include "store/StationFolder.h"

#include "BenchFigures.h"
#include "StoredHistory.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Times the station backup against copying the same files by hand, on one large station built
// before any timing starts. makeStation fills both databases and adds up the sizes of the five
// files, and main keeps the result in g_station, which both benchmarks use. Each iteration writes
// into a fresh temporary directory that is created and removed with the clock paused. main then
// divides the fastest backup repetition by the fastest copy repetition.
const int kStoredTests = fx::bench::storedTests(200000);

// Unset, non-numeric, zero and negative values all give 2000, so a station without these photos
// cannot be asked for.
int photos() {
    const char* v = std::getenv("FX_BENCH_PHOTOS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 2000;
}

// dir is declared first and so destroyed last, which deletes the station's files only after the
// other members are gone.
struct Station {
    QTemporaryDir dir;
    std::unique_ptr<fx::StationFolder> folder;
    fx::StationSettings settings;
    qint64 bytes = 0;
};

Station* g_station = nullptr;

Station* makeStation(int tests) {
    auto* s = new Station;
    s->folder = std::make_unique<fx::StationFolder>(s->dir.path() + QStringLiteral("/station"));
    // StoreHistory signs with this key and aborts if signing cannot begin, so the key has to be in
    // the settings before the history is stored.
    s->settings.sealKey = fx::seal::NewSealKey();
    s->settings.sealSigningBegan = true;
    fx::createStation(s->folder->root(), s->settings);
    {
        // Both connections live only in this block, so they are gone before the file sizes are
        // read below.
        auto main = fx::db::Connection::open(s->folder->mainDb(), s->settings.databasePassword);
        fx::bench::StoreHistory(*main, *s->folder, s->settings, tests);
        auto image = fx::db::Connection::open(s->folder->imageDb(), s->settings.databasePassword);
        const QByteArray photo(30 * 1024, 'j');
        // One transaction holds all the inserts, so the station does not pay for a commit per
        // photo.
        fx::db::Transaction t(*image);
        fx::db::Statement put =
            image->prepare(QStringLiteral("INSERT INTO image1 (Jobno, Path, Photo) VALUES (?, ?, ?)"));
        for (int i = 0; i < photos(); ++i) {
            put.bindAll({QString::number(i), QStringLiteral("photo.jpg"), photo});
            put.step();
            put.reset();
        }
        t.commit();
    }
    for (const QString& f : {s->folder->mainDb(), s->folder->imageDb(), s->folder->trashMainDb(),
                             s->folder->trashImageDb(), s->folder->iniPath()})
        s->bytes += QFileInfo(f).size();
    return s;
}

void BM_Backup(benchmark::State& state) {
    Station& s = *g_station;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir stick;
        state.ResumeTiming();
        fx::StationBackup b(*s.folder, s.settings, stick.path(), QDateTime::currentDateTime());
        while (!b.finished())
            b.step();
        // A finished backup may also have failed; its error then marks the run instead of letting
        // its time pass as a figure.
        if (b.state() != fx::StationBackup::State::Done) state.SkipWithError(qPrintable(b.error()));
        state.PauseTiming();
        stick.remove();
        state.ResumeTiming();
    }
}

void BM_PlainCopy(benchmark::State& state) {
    Station& s = *g_station;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir stick;
        state.ResumeTiming();
        for (const QString& f : {s.folder->mainDb(), s.folder->imageDb(), s.folder->trashMainDb(),
                                 s.folder->trashImageDb(), s.folder->iniPath()}) {
            // QFile::copy does not overwrite, so each target needs its own name; hashing the whole
            // path separates files that share a base name.
            const QString to = stick.filePath(QString::number(qHash(f)));
            if (!QFile::copy(f, to) || !fx::files::SyncToDisk(to)) state.SkipWithError("copy failed");
        }
        state.PauseTiming();
        stick.remove();
        state.ResumeTiming();
    }
}

// Three repetitions of one iteration give three separate times, from which minMs takes the least:
// 900, 850 and 870 ms would count as 850.
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_station = makeStation(kStoredTests);
    fx::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double backup = reporter.minMs("BM_Backup"), floor = reporter.minMs("BM_PlainCopy");
    std::printf(
        "--backup, %d signed tests, %d photos, %.0f MB: %.0f ms; floor (a plain copy of the same files, "
        "each flushed to the disk): %.0f ms; ratio %.2f (goal: within 1.5)\n",
        kStoredTests, photos(), double(g_station->bytes) / (1 << 20), backup, floor,
        fx::bench::ratio(backup, floor));
    benchmark::Shutdown();
    // Deleted only after the summary has read its bytes; this also removes the temporary station.
    delete g_station;
    return 0;
}
