// Time to store one test (record, fee totals, master, 30 KB photo, counters) on a station holding N signed
// tests (FX_BENCH_TESTS: 20 000, 200 000, 700 000 for ten busy years; default 200 000), next to its floor:
// one bare transaction inserting the same reading and image1 rows. And Delhi's storing of a rejection (it
// counts the earlier rejections inside the transaction) on the same station, next to the same on an empty
// station. Each station has stored one test before any figure is taken, so its image database is attached as
// on a station that has been testing: no benchmark pays that.
#include "platform/clock/Clock.h"
#include "platform/db/Database.h"
#include "station/PendingTest.h"
#include "station/TrialValues.h"
#include "store/StationCreation.h"
#include "store/StationFolder.h"
#include "store/StationProfile.h"
#include "testing/TestStore.h"

#include "BenchFigures.h"
#include "StoredHistory.h"
#include "store/RecordSeal.h"
#include "sync/RegisterSync.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

const int kStoredTests = fx::bench::storedTests(200000);
constexpr int kPhotoBytes = 30 * 1024;

struct Station {
    QTemporaryDir dir;
    std::unique_ptr<fx::StationFolder> folder;
    fx::StationSettings settings;
    std::unique_ptr<fx::db::Connection> main;
    fx::VirtualClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
    fx::StationProfile profile;
    fx::FeeRow fees;
    fx::PendingTest pending;
    fx::TrialValues trials;
    QByteArray photo;
    int next = 0;
};

Station* g_station = nullptr;

Station* g_empty = nullptr;

Station* makeStation(int storedTests) {
    auto* s = new Station;
    s->folder = std::make_unique<fx::StationFolder>(s->dir.path() + QStringLiteral("/station"));
    s->settings.sealKey = fx::seal::NewSealKey();
    fx::createStation(s->folder->root(), s->settings);
    s->main = fx::db::Connection::open(s->folder->mainDb(), s->settings.databasePassword);
    fx::bench::StoreHistory(*s->main, *s->folder, s->settings, storedTests);
    // FX_BENCH_MARKS: the station keeps the register's marks of changed tests, as one with a register does.
    if (qEnvironmentVariableIsSet("FX_BENCH_MARKS")) fx::sync::EnsureStationTable(*s->main);
    s->profile.StateCode = QStringLiteral("KA");
    s->profile.SerialPrefix = QStringLiteral("KA");
    s->profile.SerialDigits = 6;
    s->profile.ValidityMonthsBS3 = 12;
    s->fees = {20, 30, 40, 60};
    s->pending.jobNo = QStringLiteral("900001");
    s->pending.customerName = QStringLiteral("RAVI KUMAR");
    s->pending.vehicleNo = QStringLiteral("KA05MN1234");
    s->pending.make = QStringLiteral("TATA");
    s->pending.model = QStringLiteral("ACE");
    s->pending.vehicleType = QStringLiteral("4Wheeler");
    s->pending.fee = 150;
    s->trials.Result = QStringLiteral("PASS");
    s->trials.RecCount = 6;
    s->photo.resize(kPhotoBytes);
    QRandomGenerator gen(7);
    for (char& c : s->photo)
        c = static_cast<char>(gen.bounded(256));
    return s;
}

void writePhoto(Station& s) {
    QDir().mkpath(s.folder->photoDir());
    QFile f(QDir(s.folder->photoDir()).filePath(s.pending.jobNo + QStringLiteral(".jpg")));
    if (!f.open(QIODevice::WriteOnly) || f.write(s.photo) != s.photo.size()) std::abort();
}

// The first test of a start attaches the image database (and fills SQLite's caches): stored before the
// figures, unsigned as the first benchmark stores.
void warmUp(Station& s) {
    writePhoto(s);
    s.pending.serialNo = QStringLiteral("W%1").arg(++s.next);
    const fx::StoreContext ctx{
        *s.main, s.folder->imageDb(), s.settings.databasePassword, s.folder->photoDir(), s.profile, s.fees,
        s.clock};
    const fx::StoreOutcome out = fx::StoreTest(ctx, s.pending, s.trials, fx::BsFlag::BsIIIAndBefore);
    if (!out.ok) {
        std::fprintf(stderr, "the warm-up test was not stored: %s\n", qPrintable(out.error));
        std::abort();
    }
}

void storingStep(benchmark::State& state, const QString& sealKey) {
    Station& s = *g_station;
    const fx::StoreContext ctx{*s.main,
                               s.folder->imageDb(),
                               s.settings.databasePassword,
                               s.folder->photoDir(),
                               s.profile,
                               s.fees,
                               s.clock,
                               sealKey};
    for (auto _ : state) {
        state.PauseTiming();
        writePhoto(s); // the camera's work, before the storing step
        s.pending.serialNo = QStringLiteral("S%1").arg(++s.next);
        state.ResumeTiming();
        const fx::StoreOutcome out = fx::StoreTest(ctx, s.pending, s.trials, fx::BsFlag::BsIIIAndBefore);
        if (!out.ok) state.SkipWithError(out.error.toStdString().c_str());
    }
}
void BM_StoringStep(benchmark::State& state) {
    storingStep(state, {});
}
// The same with the test signed and linked into the chain of seals, as a station with its key stores it.
void BM_StoringStepSigned(benchmark::State& state) {
    storingStep(state, g_station->settings.sealKey);
}

void BM_BareTransaction(benchmark::State& state) {
    Station& s = *g_station;
    // The image database is attached, as the program keeps it after its first test.
    for (auto _ : state) {
        fx::db::Transaction t(*s.main);
        s.main->exec(QStringLiteral("INSERT INTO reading (Jobno, Serialno, VehicleNo, Result, Testdate) "
                                    "VALUES (?, ?, ?, 'PASS', '2024-03-15')"),
                     {s.pending.jobNo, QStringLiteral("F%1").arg(++s.next), s.pending.vehicleNo});
        s.main->exec(QStringLiteral("INSERT INTO img.image1 (Jobno, Path, Photo) VALUES (?, 'x.jpg', ?)"),
                     {QStringLiteral("F%1").arg(s.next), s.photo});
        t.commit();
    }
}

// Delhi stores a rejection under a number of its own: the count of earlier rejections, inside the
// transaction.
void delhiRejection(benchmark::State& state, Station& s) {
    s.profile.StateCode = QStringLiteral("DL");
    fx::TrialValues failed = s.trials;
    failed.Result = QStringLiteral("FAIL");
    const fx::StoreContext ctx{
        *s.main, s.folder->imageDb(), s.settings.databasePassword, s.folder->photoDir(), s.profile, s.fees,
        s.clock};
    for (auto _ : state) {
        state.PauseTiming();
        writePhoto(s);
        s.pending.serialNo = QStringLiteral("D%1").arg(++s.next);
        state.ResumeTiming();
        const fx::StoreOutcome out = fx::StoreTest(ctx, s.pending, failed, fx::BsFlag::BsIIIAndBefore);
        if (!out.ok) state.SkipWithError(out.error.toStdString().c_str());
    }
    s.profile.StateCode = QStringLiteral("KA");
}
void BM_DelhiRejection(benchmark::State& state) {
    delhiRejection(state, *g_station);
}
void BM_DelhiRejectionEmptyStation(benchmark::State& state) {
    delhiRejection(state, *g_empty);
}

BENCHMARK(BM_StoringStep)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_StoringStepSigned)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_BareTransaction)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_DelhiRejection)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_DelhiRejectionEmptyStation)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_station = makeStation(kStoredTests);
    g_empty = makeStation(0);
    warmUp(*g_station);
    warmUp(*g_empty);
    fx::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto figure = [&](const std::string& name) { return reporter.ms(name); };
    const double step = figure("BM_StoringStep/");
    const double floor = figure("BM_BareTransaction");
    std::printf(
        "storing step with a 30 KB photo, %d tests stored: %.2f ms per test; floor (one bare transaction "
        "inserting the reading and image1 rows): %.2f ms; ratio %.2f\n",
        kStoredTests, step, floor, fx::bench::ratio(step, floor));
    const double signedStep = figure("BM_StoringStepSigned");
    std::printf("storing step with the test signed: %.2f ms; floor (the same unsigned): %.2f ms; ratio %.2f "
                "(goal: within 1.10)\n",
                signedStep, step, fx::bench::ratio(signedStep, step));
    const double delhi = figure("BM_DelhiRejection/"), delhiEmpty = figure("BM_DelhiRejectionEmptyStation");
    std::printf(
        "Delhi storing of a rejection (counting the earlier ones), %d tests stored: %.2f ms; floor (the "
        "same on an empty station): %.2f ms; ratio %.2f (goal: within 2)\n",
        kStoredTests, delhi, delhiEmpty, fx::bench::ratio(delhi, delhiEmpty));
    const double delhiCpu = reporter.cpuMs("BM_DelhiRejection/"),
                 delhiEmptyCpu = reporter.cpuMs("BM_DelhiRejectionEmptyStation");
    std::printf(
        "  the same in processor time (without the waits for the disk): %.2f ms; empty station %.2f ms; "
        "ratio %.2f\n",
        delhiCpu, delhiEmptyCpu, fx::bench::ratio(delhiCpu, delhiEmptyCpu));
    benchmark::Shutdown();
    delete g_station;
    delete g_empty;
    return 0;
}
