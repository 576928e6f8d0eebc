// The period summaries on a station with years of tests (FX_BENCH_TESTS, default 700 000; try 20 000 or
// 200 000 to see the growth), each next to its floor: one SQL aggregate query giving the same numbers.
//  - date-wise summary of one month and of a whole year: the grouped command's recordset (the rows of the
//    period, grouped by day and result), and separately the layout of all its pages;
//  - Gujarat monthly summary: counting the month by class and writing GJ_SUM.
#include "platform/db/Database.h"
#include "platform/report/ReportDocument.h"
#include "reports/DataEnvironment.h"
#include "reports/GujaratSummary.h"
#include "reports/SummaryLayouts.h"
#include "store/StationCreation.h"
#include "store/StationFolder.h"
#include "store/StationProfile.h"

#include "BenchFigures.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

struct Station {
    QTemporaryDir dir;
    std::unique_ptr<fx::StationFolder> folder;
    fx::StationSettings settings;
    std::unique_ptr<fx::db::Connection> main;
    std::unique_ptr<fx::reports::DataEnvironment> env;
    fx::StationProfile profile;
    int tests = 0;
};

Station* g = nullptr;

// From 2015 at about 190 tests a day: 700 000 tests are ten years.
constexpr int kPerDay = 190;
const QDate kFirstDay(2015, 1, 1);

void fill(fx::db::Connection& db, int tests) {
    // One statement generates the history; a loop of inserts would take longer than the measurements.
    db.exec(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO reading (Jobno, Serialno, Customername, VehicleNo, make, model, vehicletype, "
            "Testdate, "
            "Testtime, Validtill, Fee, Oavg, Kavg, Result, RecCount, cancel) "
            "SELECT i, printf('GJ%07d', i), 'OWNER ' || i, printf('GJ01AB%05d', i % 90000), 'TATA', 'ACE', "
            "CASE i % 5 WHEN 0 THEN '2W' WHEN 1 THEN '3W' WHEN 2 THEN '4W' WHEN 3 THEN '6W' ELSE 'BUS' END, "
            "date('2015-01-01', '+' || (i / ?) || ' days'), '10:00:00', '2016-01-01', 150, '12.5', '0.5', "
            "CASE WHEN i % 9 = 0 THEN 'FAIL' WHEN i % 97 = 0 THEN 'ABORTED' ELSE 'PASS' END, 6, "
            "CASE WHEN i % 50 = 0 THEN '1' ELSE '0' END FROM n"),
        {tests, kPerDay});
}

void setUp() {
    g = new Station;
    g->tests = qEnvironmentVariableIntValue("FX_BENCH_TESTS");
    if (g->tests <= 0) g->tests = 700000;
    g->folder = std::make_unique<fx::StationFolder>(g->dir.path() + QStringLiteral("/station"));
    fx::createStation(g->folder->root(), g->settings);
    g->main = fx::db::Connection::open(g->folder->mainDb(), g->settings.databasePassword);
    QElapsedTimer t;
    t.start();
    fill(*g->main, g->tests);
    std::printf("summary bench: %d tests generated in %.1f s\n", g->tests, t.elapsed() / 1000.0);
    g->env = std::make_unique<fx::reports::DataEnvironment>(*g->main);
    g->profile.StationName = QStringLiteral("BENCH PUC CENTRE");
}

// The first month and the first year of the history (the history's busy days are all alike).
QDate monthStart() {
    return kFirstDay;
}
QDate monthEnd() {
    return kFirstDay.addMonths(1).addDays(-1);
}
QDate yearStart() {
    return kFirstDay;
}
QDate yearEnd() {
    return kFirstDay.addYears(1).addDays(-1);
}

// The rows of the period alone, as the command's statement reads them.
void BM_DailySummaryQuery(benchmark::State& state, bool year) {
    const QDate from = year ? yearStart() : monthStart(), to = year ? yearEnd() : monthEnd();
    const QString sql = g->env->command(QStringLiteral("Grouping_by_dte_and_result")).text();
    for (auto _ : state)
        benchmark::DoNotOptimize(g->main->query(sql, {from, to}).size());
}
BENCHMARK_CAPTURE(BM_DailySummaryQuery, month, false)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DailySummaryData(benchmark::State& state, bool year) {
    const QDate from = year ? yearStart() : monthStart(), to = year ? yearEnd() : monthEnd();
    fx::reports::Command& c = g->env->command(QStringLiteral("Grouping_by_dte_and_result"));
    int records = 0;
    for (auto _ : state) {
        c.close();
        c.setParameter(0, from);
        c.setParameter(1, to);
        records = c.result().recordCount();
        benchmark::DoNotOptimize(records);
    }
    state.counters["rows"] = records;
}

// The floor: the numbers of the summary (tests per day and result) in one aggregate query.
void BM_DailySummaryFloor(benchmark::State& state, bool year) {
    const QDate from = year ? yearStart() : monthStart(), to = year ? yearEnd() : monthEnd();
    for (auto _ : state) {
        const auto rows =
            g->main->query(QStringLiteral("SELECT Testdate, Result, count(*) FROM reading WHERE "
                                          "Testdate BETWEEN ? AND ? GROUP BY Testdate, Result"),
                           {from, to});
        benchmark::DoNotOptimize(rows.size());
    }
}

// The whole report laid out (all pages), for the record: this is what the operator waits for.
void BM_DailySummaryLayout(benchmark::State& state, bool year) {
    const fx::reports::ReportPeriod p =
        fx::reports::periodOf(year ? yearStart() : monthStart(), year ? yearEnd() : monthEnd(), false);
    int pages = 0;
    for (auto _ : state) {
        auto l = fx::reports::RptDailySummary();
        fx::reports::FillDailySummary(*l, *g->env, p, g->profile, QDateTime(QDate(2025, 1, 1), QTime(10, 0)));
        pages = fx::report::compose(*l, QDateTime(QDate(2025, 1, 1), QTime(10, 0))).pageCount();
        l->terminate();
    }
    state.counters["pages"] = pages;
}

void BM_GujaratSummary(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(fx::reports::GJ_SUMMARY(*g->main, monthStart(), monthEnd()));
}

// The floor: the Gujarat counts by class in one aggregate query.
void BM_GujaratFloor(benchmark::State& state) {
    for (auto _ : state) {
        const auto rows = g->main->query(
            QStringLiteral(
                "SELECT substr(vehicletype, 1, 1), count(*), sum(cancel = '0' AND Result = 'PASS'), "
                "sum(cancel = '1'), sum(cancel <> '1' AND NOT (cancel = '0' AND Result = 'PASS')) "
                "FROM reading WHERE Testdate BETWEEN ? AND ? GROUP BY 1"),
            {monthStart(), monthEnd()});
        benchmark::DoNotOptimize(rows.size());
    }
}

BENCHMARK_CAPTURE(BM_DailySummaryData, month, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_DailySummaryFloor, month, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_DailySummaryData, year, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_DailySummaryFloor, year, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_DailySummaryLayout, month, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_DailySummaryLayout, year, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GujaratSummary)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GujaratFloor)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUp();
    fx::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ms = [&](const std::string& n) { return reporter.ms(n); };
    for (const char* period : {"month", "year"}) {
        const double data = ms(std::string("BM_DailySummaryData/") + period);
        const double floor = ms(std::string("BM_DailySummaryFloor/") + period);
        std::printf(
            "date-wise summary of a %s on %d tests: grouped rows %.1f ms; floor (one aggregate query of "
            "the same counts) %.1f ms; ratio %.2f; all pages laid out %.0f ms\n",
            period, g->tests, data, floor, fx::bench::ratio(data, floor),
            ms(std::string("BM_DailySummaryLayout/") + period));
    }
    const double gj = ms("BM_GujaratSummary"), gjFloor = ms("BM_GujaratFloor");
    std::printf("Gujarat monthly summary on %d tests (counts, lists, GJ_SUM written): %.1f ms; floor (one "
                "aggregate query of the counts) %.1f ms; ratio %.2f\n",
                g->tests, gj, gjFloor, fx::bench::ratio(gj, gjFloor));
    benchmark::Shutdown();
    delete g;
    return 0;
}
