// The look-ups of the signs of a staged test (the photo's seven bands in the window of days, the day's
// trials, the vehicle's re-tests, all in the table of the recent days' rows) at FX_BENCH_TESTS flagged tests
// (default 700 000: ten busy years, 200 a day), next to their floor: the same look-ups on an empty station,
// measured in the same run. The goal: within 2×. The photo's hash is given, so the figure is the database's
// work, not the JPEG's decoding (which is the same on every station); the whole check with the decoding of a
// 640 × 480 photo is printed too. Each look-up is measured on its own and inside a transaction, as the
// storing step runs them (each statement then takes no lock of its own, so the floor is lower and the
// history's share larger).
#include "platform/db/Database.h"
#include "station/TrialValues.h"
#include "store/StationCreation.h"
#include "store/StationFolder.h"
#include "store/TestFlags.h"
#include "testing/StagedTest.h"

#include "BenchFigures.h"
#include "StoredHistory.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

const int kStoredTests = fx::bench::storedTests(700000);
constexpr int kPerDay = 200;
const QDate kFirstDay(2016, 1, 1);

struct Station {
    QTemporaryDir dir;
    std::unique_ptr<fx::StationFolder> folder;
    fx::StationSettings settings;
    std::unique_ptr<fx::db::Connection> main;
};

Station* g_full = nullptr;
Station* g_empty = nullptr;
QString g_photo;

// The history's flag rows as the storing step writes them: a photo hash of its own for each test (random),
// its vehicle, a mean opacity spread over the day, the number and the tag of its seal (as long as a real
// one).
// The rows are written as a station from before the table of recent rows had them: its start-up upgrade
// then makes that table from them, and the look-ups' first test moves its window to the test's day.
void addFlagRows(fx::db::Connection& main) {
    fx::db::Transaction t(main);
    for (const char* sql :
         {"DROP TRIGGER flagsrecent_insert", "DROP TRIGGER flagsrecent_update",
          "DROP TRIGGER flagsrecent_delete", "DROP TABLE flagsrecent", "DROP TABLE flagswindow"})
        main.exec(QString::fromLatin1(sql));
    main.exec(QStringLiteral("DELETE FROM testflags"));
    main.exec(QStringLiteral(
        "INSERT INTO testflags (Serialno, Testdate, Vehicle, PhotoHash, Smoke, Kinds, Reasons, Seq, Tag) "
        "SELECT Serialno, Testdate, lower(VehicleNo), random(), (rowid * 7919 % 6000) / 100.0, '', '', "
        "rowid, lower(hex(randomblob(32))) FROM reading ORDER BY rowid"));
    fx::flags::ensureRecentTable(main);
    t.commit();
}

// How SQLite reads each look-up (no statistics, as on a station): each must seek its own index.
void printPlans(fx::db::Connection& main) {
    const QStringList sql{
        QStringLiteral(
            "SELECT rowid, PhotoHash FROM flagsrecent WHERE %1 IN (1) AND Testdate >= '2025-01-01' AND "
            "Testdate <= '2025-01-31'")
            .arg(fx::flags::photoBandSql(6)),
        QStringLiteral(
            "SELECT Serialno, Vehicle FROM flagsrecent WHERE Testdate = '2025-01-01' AND Smoke >= 1 "
            "AND Smoke <= 2 ORDER BY Serialno"),
        QStringLiteral("SELECT count(*) FROM flagsrecent WHERE Vehicle = 'x' AND Testdate = '2025-01-01' AND "
                       "Serialno <> 'y'"),
    };
    for (const QString& q : sql)
        for (const fx::db::Row& r : main.query(QStringLiteral("EXPLAIN QUERY PLAN ") + q))
            std::printf("plan: %s\n", qPrintable(r.text(3)));
}

// The history's last day, the day of the benchmark's tests.
QDate lastDay() {
    return kFirstDay.addDays((kStoredTests - 1) / kPerDay);
}

Station* makeStation(int tests) {
    auto* s = new Station;
    s->folder = std::make_unique<fx::StationFolder>(s->dir.path() + QStringLiteral("/station"));
    s->settings.sealKey = fx::seal::NewSealKey();
    fx::createStation(s->folder->root(), s->settings);
    s->main = fx::db::Connection::open(s->folder->mainDb(), s->settings.databasePassword);
    fx::bench::HistoryShape shape;
    shape.perDay = kPerDay;
    shape.firstDay = kFirstDay;
    shape.sign = false;
    fx::bench::StoreHistory(*s->main, *s->folder, s->settings, tests, shape);
    if (tests > 0) addFlagRows(*s->main);
    // The window of the benchmark's day, as the station's first test of the day moves it.
    fx::flags::coverRecent(*s->main, lastDay().addDays(-fx::FlagSettings().photoDays));
    std::printf("recent flag rows held: %d\n",
                s->main->first(QStringLiteral("SELECT count(*) FROM flagsrecent")).value(0).toInt());
    return s;
}

// A test of the history's last day, its trials unlike the history's.
fx::TrialValues trials() {
    fx::TrialValues t;
    t.RecCount = 6;
    t.Result = QStringLiteral("PASS");
    for (int i = 0; i < 4; ++i) {
        t.Opacity[i] = 30 + i;
        t.KValue[i] = 0.8 + i / 100.0;
        t.IdleRpm[i] = int16_t(760);
        t.MaxRpm[i] = int16_t(4300);
        t.FlushTime[i] = 2;
        t.OilTemp[i] = 75;
    }
    return t;
}

void lookups(benchmark::State& state, Station& s, bool decode, bool inTransaction = false) {
    const QDate day = lastDay();
    const fx::TrialValues tv = trials();
    const fx::FlagSettings settings;
    QRandomGenerator gen(11);
    int n = 0;
    for (auto _ : state) {
        const QDateTime judged(day, QTime(17, 0));
        const fx::FlagInput in{QStringLiteral("B%1").arg(++n),
                               QStringLiteral("KA99ZZ%1").arg(n),
                               judged.addSecs(-600),
                               judged,
                               tv,
                               decode ? g_photo : QString(),
                               decode ? std::nullopt : std::optional<quint64>(gen.generate64())};
        if (inTransaction) s.main->exec(QStringLiteral("BEGIN"));
        const fx::flags::FlagRecord r = fx::computeFlags(*s.main, settings, in);
        if (inTransaction) s.main->exec(QStringLiteral("ROLLBACK"));
        benchmark::DoNotOptimize(r.flags.size());
    }
}

void BM_FlagLookups(benchmark::State& state) {
    lookups(state, *g_full, false);
}
void BM_FlagLookupsEmptyStation(benchmark::State& state) {
    lookups(state, *g_empty, false);
}
void BM_FlagLookupsInTransaction(benchmark::State& state) {
    lookups(state, *g_full, false, true);
}
void BM_FlagLookupsInTransactionEmptyStation(benchmark::State& state) {
    lookups(state, *g_empty, false, true);
}
void BM_FlagCheckWithPhoto(benchmark::State& state) {
    lookups(state, *g_full, true);
}

BENCHMARK(BM_FlagLookups)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(3);
BENCHMARK(BM_FlagLookupsEmptyStation)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(3);
BENCHMARK(BM_FlagLookupsInTransaction)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(3);
BENCHMARK(BM_FlagLookupsInTransactionEmptyStation)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(3);
BENCHMARK(BM_FlagCheckWithPhoto)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_full = makeStation(kStoredTests);
    g_empty = makeStation(0);
    // A number-plate photo as the camera stores it.
    QImage plate(640, 480, QImage::Format_RGB32);
    plate.fill(Qt::darkGray);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; x += 7)
            plate.setPixel(x, y, qRgb((x * y) % 255, x % 255, y % 255));
    g_photo = g_full->dir.filePath(QStringLiteral("plate.jpg"));
    if (!plate.save(g_photo, "JPEG", 65)) std::abort();
    printPlans(*g_full->main);
    fx::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double full = reporter.minMs("BM_FlagLookups/"),
                 empty = reporter.minMs("BM_FlagLookupsEmptyStation");
    std::printf(
        "flag look-ups (the photo's bands in 30 days, the day's trials, the vehicle's re-tests) at %d tests: "
        "%.3f ms; floor (the same on an empty station): %.3f ms; ratio %.2f (goal: within 2)\n",
        kStoredTests, full, empty, fx::bench::ratio(full, empty));
    const double fullTx = reporter.minMs("BM_FlagLookupsInTransaction/"),
                 emptyTx = reporter.minMs("BM_FlagLookupsInTransactionEmptyStation");
    std::printf("the same inside a transaction, as the storing step runs them: %.3f ms; floor: %.3f ms; "
                "ratio %.2f\n",
                fullTx, emptyTx, fx::bench::ratio(fullTx, emptyTx));
    std::printf("the whole check with a 640 x 480 JPEG decoded: %.2f ms\n",
                reporter.ms("BM_FlagCheckWithPhoto"));
    return 0;
}
