// The yearly statement, the fee reports and the Delhi monthly summary on a station with years of tests
// (FX_BENCH_TESTS, default 700 000: ten years at 190 a day from 2015; the history stored as the storing step
// stores a test, signed), each next to its floor: one SQL aggregate query giving the same numbers. The year
// and the month are taken from the middle of the history, so that every history size has tests in them.
//  - yearly statement of a financial year: the month counts, and the one page laid out with its chart;
//  - financial-year fee statement: the month sums;
//  - date-wise fee summary over the whole history: feesummary rebuilt and committed (one row per day);
//  - Delhi monthly summary: what the screen does from OK to its layout: whether the month has tests, the
//    counts by type, the lists, delhisummary written and committed.
#include "data/DataEnvironment.h"
#include "platform/db/Database.h"
#include "platform/report/ReportDocument.h"
#include "reports/StateStatements.h"
#include "reports/YearLayouts.h"
#include "reports/YearlySummaries.h"
#include "store/StationCreation.h"
#include "store/StationProfile.h"

#include "BenchFigures.h"
#include "StoredHistory.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

struct Station {
    static constexpr int kPerDay = 190;
    static inline const QDate kFirstDay{2015, 1, 1};
    QTemporaryDir dir;
    std::unique_ptr<fx::StationFolder> folder;
    fx::StationSettings settings;
    std::unique_ptr<fx::db::Connection> main;
    std::unique_ptr<fx::data::DataEnvironment> env;
    fx::StationProfile profile;
    int tests = fx::bench::storedTests(700000);
    QDate historyEnd() const { return kFirstDay.addDays(tests / kPerDay); }
    QDate middle() const { return kFirstDay.addDays(tests / kPerDay / 2); }
};

Station* g = nullptr;

fx::reports::ReportYear kYear; // the financial year around the middle of the history
QDate kMay;                    // the first day of the month in the middle of the history

void setUp() {
    g = new Station;
    g->folder = std::make_unique<fx::StationFolder>(g->dir.path() + QStringLiteral("/station"));
    g->settings.sealKey = fx::seal::NewSealKey();
    fx::createStation(g->folder->root(), g->settings);
    g->main = fx::db::Connection::open(g->folder->mainDb(), g->settings.databasePassword);
    fx::bench::HistoryShape shape;
    shape.prefix = QStringLiteral("DL");
    shape.perDay = Station::kPerDay;
    shape.firstDay = Station::kFirstDay;
    // One test in nine failed, one in 97 aborted, one in 50 cancelled; Delhi's classes and fees.
    shape.vehicleType = QStringLiteral(
        "CASE i % 6 WHEN 0 THEN 'BUS' WHEN 1 THEN 'TRUCK' WHEN 2 THEN 'TEMPO' WHEN 3 THEN 'CAR' WHEN 4 THEN "
        "'DELIVARYVAN' ELSE 'JEEP' END");
    shape.fee = QStringLiteral("100 + i % 3 * 50");
    shape.result =
        QStringLiteral("CASE WHEN i % 9 = 0 THEN 'FAIL' WHEN i % 97 = 0 THEN 'ABORTED' ELSE 'PASS' END");
    shape.cancel = QStringLiteral("CASE WHEN i % 50 = 0 THEN '1' ELSE '0' END");
    fx::bench::StoreHistory(*g->main, *g->folder, g->settings, g->tests, shape);
    g->env = std::make_unique<fx::data::DataEnvironment>(*g->main);
    g->profile.StationName = QStringLiteral("BENCH PUC CENTRE");
    const QDate mid = g->middle();
    kYear = {mid.month() >= 4 ? mid.year() : mid.year() - 1, true};
    kMay = QDate(mid.year(), mid.month(), 1);
}

QDate historyEnd() {
    return g->historyEnd();
}

void BM_YearlyCounts(benchmark::State& state) {
    int tested = 0;
    for (auto _ : state)
        tested = fx::reports::yearlyCounts(*g->main, kYear).totalTested;
    if (tested == 0) state.SkipWithError("the year has no tests");
    state.counters["tests"] = tested;
}

void BM_YearlyStatementPage(benchmark::State& state) {
    const QDateTime now(QDate(2025, 1, 1), QTime(10, 0));
    for (auto _ : state) {
        auto l = fx::reports::RptYear();
        fx::reports::FillYear(*l, *g->env, kYear, fx::reports::yearlyCounts(*g->main, kYear), g->profile,
                              now.date());
        benchmark::DoNotOptimize(fx::report::compose(*l, now).pageCount());
        l->terminate();
    }
}

// The floor of the yearly statement: tested, passed and failed per month in one aggregate.
void BM_YearlyFloor(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            g->main
                ->query(QStringLiteral(
                            "SELECT strftime('%m', Testdate), count(*), sum(Result = 'PASS'), "
                            "sum(Result = 'FAIL') FROM reading WHERE Testdate BETWEEN ? AND ? GROUP BY 1"),
                        {kYear.first(), kYear.last()})
                .size());
}

void BM_FeeYear(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(fx::reports::yearlyFees(*g->main, kYear).total);
}

void BM_FeeYearFloor(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            g->main
                ->query(
                    QStringLiteral("SELECT strftime('%m', Testdate), total(Fee) FROM reading WHERE Testdate "
                                   "BETWEEN ? AND ? GROUP BY 1"),
                    {kYear.first(), kYear.last()})
                .size());
}

void BM_FeeReportAll(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state)
        rows = fx::reports::FEE_REPORT(*g->main, QDate(2015, 1, 1), historyEnd(), QStringLiteral("ALL"));
    state.counters["rows"] = rows;
}

void BM_FeeReportFloor(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            g->main
                ->query(QStringLiteral(
                            "SELECT Testdate, count(*), total(Fee) FROM reading WHERE Testdate BETWEEN ? "
                            "AND ? GROUP BY Testdate"),
                        {QDate(2015, 1, 1), historyEnd()})
                .size());
}

void BM_DelhiMonthly(benchmark::State& state) {
    const QDate last = kMay.addDays(kMay.daysInMonth() - 1);
    int tests = 0;
    for (auto _ : state)
        tests = fx::reports::writeDelhiSummary(*g->main, kMay, last, true).tot;
    if (tests == 0) state.SkipWithError("the month has no tests");
    state.counters["tests"] = tests;
}

// The counting alone, without writing the table.
void BM_DelhiCount(benchmark::State& state) {
    const QDate last = kMay.addDays(kMay.daysInMonth() - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(fx::reports::countDelhi(*g->main, kMay, last, true).tot);
}

// The floor: the counts by type in one aggregate query.
void BM_DelhiFloor(benchmark::State& state) {
    const QDate last = kMay.addDays(kMay.daysInMonth() - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            g->main
                ->query(QStringLiteral(
                            "SELECT vehicletype, count(*), sum(Result = 'PASS' AND cancel = '0'), "
                            "sum(Result = 'FAIL' OR Result = 'ABORTED'), sum(cancel = '1') FROM reading "
                            "WHERE Testdate BETWEEN ? AND ? GROUP BY vehicletype"),
                        {kMay, last})
                .size());
}

// The floor of what the summary cannot do without: the same aggregate, and the summary's one row written
// and committed (its layout reads that table), the commit's waits for the disk included.
void BM_DelhiFloorWritten(benchmark::State& state) {
    const QDate last = kMay.addDays(kMay.daysInMonth() - 1);
    for (auto _ : state) {
        const int rows =
            int(g->main
                    ->query(QStringLiteral("SELECT vehicletype, count(*), sum(Result = 'PASS' AND cancel = "
                                           "'0'), sum(Result = 'FAIL' OR Result = 'ABORTED'), sum(cancel = "
                                           "'1') FROM reading WHERE Testdate BETWEEN ? AND ? GROUP BY "
                                           "vehicletype"),
                            {kMay, last})
                    .size());
        fx::db::Transaction t(*g->main);
        g->main->exec(QStringLiteral("DELETE FROM DelhiSummary"));
        g->main->exec(QStringLiteral("INSERT INTO DelhiSummary (tot) VALUES (?)"), {rows});
        t.commit();
    }
}

BENCHMARK(BM_YearlyCounts)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_YearlyFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_YearlyStatementPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FeeYear)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FeeYearFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FeeReportAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FeeReportFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DelhiMonthly)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DelhiCount)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DelhiFloor)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DelhiFloorWritten)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUp();
    fx::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ms = [&](const char* n) { return reporter.ms(n); };
    auto line = [&](const char* what, const char* figure, const char* floor) {
        std::printf(
            "%s on %d tests: %.1f ms; floor (one aggregate query of the same numbers) %.1f ms; ratio %.2f\n",
            what, g->tests, ms(figure), ms(floor), fx::bench::ratio(ms(figure), ms(floor)));
    };
    line("yearly statement of a financial year (month counts)", "BM_YearlyCounts", "BM_YearlyFloor");
    std::printf("yearly statement page with its chart laid out: %.1f ms\n", ms("BM_YearlyStatementPage"));
    line("financial-year fee statement (month sums)", "BM_FeeYear", "BM_FeeYearFloor");
    line("date-wise fee summary of the whole history (feesummary rebuilt, committed)", "BM_FeeReportAll",
         "BM_FeeReportFloor");
    std::printf("year %d-%d and month %s, from the middle of the history\n", kYear.year, kYear.year + 1,
                qPrintable(kMay.toString(QStringLiteral("MM/yyyy"))));
    line("Delhi monthly summary (data check, counts, lists, delhisummary written)", "BM_DelhiMonthly",
         "BM_DelhiFloor");
    std::printf("  of which counting %.1f ms, writing and committing delhisummary the rest\n",
                ms("BM_DelhiCount"));
    std::printf(
        "  floor with the summary's one row written and committed as well: %.1f ms; ratio %.2f (goal: "
        "within 2); in processor time %.1f ms against %.1f ms, ratio %.2f\n",
        ms("BM_DelhiFloorWritten"), fx::bench::ratio(ms("BM_DelhiMonthly"), ms("BM_DelhiFloorWritten")),
        reporter.cpuMs("BM_DelhiMonthly"), reporter.cpuMs("BM_DelhiFloorWritten"),
        fx::bench::ratio(reporter.cpuMs("BM_DelhiMonthly"), reporter.cpuMs("BM_DelhiFloorWritten")));
    benchmark::Shutdown();
    delete g;
    return 0;
}
