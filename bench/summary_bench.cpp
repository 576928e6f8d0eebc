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
#include "store/StationProfile.h"

#include "BenchFigures.h"
#include "StatementStation.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace {

fx::bench::StatementStation* g = nullptr;
const QDate kFirstDay = fx::bench::StatementStation::kFirstDay;

void setUp() {
    g = new fx::bench::StatementStation(
        "summary bench", "GJ",
        "CASE i % 5 WHEN 0 THEN '2W' WHEN 1 THEN '3W' WHEN 2 THEN '4W' WHEN 3 THEN '6W' ELSE 'BUS' END",
        "150");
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
