// The store's share of a start (open and key both databases, every upgrade probe, profile load) on a station
// holding N tests (FX_BENCH_TESTS, default 200 000), next to the floor: what no start can do without, opening
// and keying both database files (each key derivation) and reading the customer row.
#include "platform/db/Database.h"
#include "platform/ui/Prompter.h"
#include "store/Databases.h"
#include "store/StationCreation.h"
#include "store/StationFolder.h"
#include "store/StationProfile.h"
#include "store/Upgrade.h"

#include "BenchFigures.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

const int kTests = fx::bench::storedTests(200000);

// Answers for the user so that the upgrade never waits: every question gets no and every request
// for text gets nothing.
class SilentPrompter final : public fx::Prompter {
public:
    void message(const QString&, fx::PromptIcon) override {}
    bool ask(const QString&, fx::PromptIcon) override { return false; }
    std::optional<QString> input(const QString&, const QString&) override { return std::nullopt; }
};

// The folder is held by pointer because its path is known only once the temporary directory
// exists. The settings given to createStation also supply the password for every later open.
struct Station {
    QTemporaryDir dir;
    std::unique_ptr<fx::StationFolder> folder;
    fx::StationSettings settings;
};

// Built once: a new station whose reading table holds kTests tests, written in one transaction.
Station& station() {
    // The static runs this builder on the first call only; later calls return the same station, so
    // both benchmarks measure the same files.
    static Station* s = [] {
        auto* st = new Station;
        st->folder = std::make_unique<fx::StationFolder>(st->dir.path() + QStringLiteral("/station"));
        fx::createStation(st->folder->root(), st->settings);
        // This connection lives only until the builder returns, after the commit; the benchmarks
        // open their own.
        auto main = fx::db::Connection::open(st->folder->mainDb(), st->settings.databasePassword);
        QElapsedTimer t;
        t.start();
        fx::db::Transaction tx(*main);
        // Prepared once and reused for every row. The five placeholders are, in order, job number,
        // serial number, vehicle number, test date and validity date.
        fx::db::Statement ins = main->prepare(QStringLiteral(
            "INSERT INTO reading (Jobno, Serialno, Customername, VehicleNo, vehicletype, Testdate, Testtime, "
            "Validtill, Fee, O1, K1, Oavg, Kavg, Result, RecCount, SpecOT, OT1, cancel, VHMODE, KLIMIT) "
            "VALUES (?, ?, 'OWNER', ?, 'CAR', ?, '10:00:00', ?, 100, 35.2, 1.21, '35.2', '1.21', 'PASS', 7, "
            "'60', '60', '0', 0, '2.45')"));
        const QDate first(2020, 1, 1);
        // Up to 150 tests a day: with 200000 tests the last one falls 200000 / 150 = 1333 days
        // after the first date, on 2023-08-26.
        for (int i = 1; i <= kTests; ++i) {
            const QDate d = first.addDays(i / 150);
            // Serial numbers are padded to eight digits, so test 42 is KA00000042. Vehicle numbers
            // repeat after 10000 tests: test 10001 has the same one as test 1.
            ins.bindAll({QString::number(i), QStringLiteral("KA%1").arg(i, 8, 10, QLatin1Char('0')),
                         QStringLiteral("KA01AB%1").arg(i % 10000, 4, 10, QLatin1Char('0')), d,
                         d.addYears(1)});
            ins.step();
            // SQLite takes new bindings only on a statement that has been reset, so the next row
            // depends on this.
            ins.reset();
        }
        // Jobs were numbered from 1 to kTests, so both counters are brought level with the rows,
        // in the same transaction.
        main->exec(QStringLiteral("UPDATE customer SET testcount = ?, jobcount = ?"), {kTests, kTests});
        tx.commit();
        std::printf("built a station with %d tests in %lld ms\n", kTests,
                    static_cast<long long>(t.elapsed()));
        std::fflush(stdout);
        return st;
    }();
    return *s;
}

// The connections close at the end of each iteration, so each one pays again for opening and
// keying both files.
void StartupFloor(benchmark::State& state) {
    Station& s = station();
    for (auto _ : state) {
        auto main = fx::db::Connection::open(s.folder->mainDb(), s.settings.databasePassword);
        auto image = fx::db::Connection::open(s.folder->imageDb(), s.settings.databasePassword);
        benchmark::DoNotOptimize(main->first(QStringLiteral("SELECT * FROM customer")).size());
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(StartupFloor)->Unit(benchmark::kMillisecond);

// Runs the store's steps in sequence on one main connection: open, upgrade, profile, fee totals,
// second upgrade, categories, next job number. The profile and the other targets are new in each
// iteration, so nothing loaded earlier is carried over.
void StartupStoreWork(benchmark::State& state) {
    Station& s = station();
    SilentPrompter prompter;
    for (auto _ : state) {
        fx::StationDatabases dbs = fx::OpenDatabases(*s.folder, s.settings.databasePassword);
        // SkipWithError does not leave the loop by itself; the break keeps the calls below from
        // using databases that failed to open.
        if (dbs.failed) {
            state.SkipWithError("open failed");
            break;
        }
        fx::StationProfile profile;
        fx::VehicleCategories cats;
        fx::FeeRow fees;
        fx::RunStartupUpgrade(*dbs.main, prompter, profile);
        fx::LoadStationProfile(*dbs.main, profile);
        fx::LoadFeeTotals(*dbs.main, fees);
        fx::RunWelcomeUpgrade(*dbs.main);
        fx::LoadVehicleCategories(*dbs.main, cats);
        // Keeps the result in use, so the compiler cannot drop it as unused.
        benchmark::DoNotOptimize(fx::NextJobNumber(*dbs.main));
    }
}
BENCHMARK(StartupStoreWork)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("start-up store work on %d stored tests; StartupFloor is the floor it is compared with "
                "(open and key both files, one SELECT of the customer row)\n",
                kTests);
    // Builds the station before any benchmark runs; otherwise the first one to ask for it would do
    // so, and the inserts could take far longer than the work measured.
    station();
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
