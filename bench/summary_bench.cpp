// The period summaries and the listing reports on a station with years of tests (FX_BENCH_TESTS, default
// 700 000; try 20 000 or 200 000 to see the growth), each next to its floor:
//  - date-wise summary of one month and of a whole year: the grouped command's recordset (the rows of the
//    period, grouped by day and result) against one SQL aggregate query giving the same numbers, and the
//    whole report as the operator gets it: laid out and written to PDF;
//  - the listing reports (West Bengal register of a month, Karnataka day and month lists, Kerala's month,
//    the result-wise summary of a month) read, laid out and written to PDF, against the same rows read and
//    the same pages painted with plain QPainter calls on QPdfWriter;
//  - Gujarat monthly summary: counting the month by class and writing GJ_SUM.
#include "data/DataEnvironment.h"
#include "platform/db/Database.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/TextFit.h"
#include "reports/GujaratSummary.h"
#include "reports/StateLayouts.h"
#include "reports/StateStatements.h"
#include "reports/SummaryLayouts.h"
#include "reports/YearLayouts.h"
#include "store/StationProfile.h"

#include "BenchFigures.h"
#include "StatementStation.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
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
    fx::data::Command& c = g->env->command(QStringLiteral("Grouping_by_dte_and_result"));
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

const QDateTime kNow(QDate(2025, 1, 1), QTime(10, 0));
QTemporaryDir* g_dir = nullptr;

// The whole report as the operator gets it: read, laid out (all pages) and written to PDF.
void BM_DailySummaryLayout(benchmark::State& state, bool year) {
    const fx::reports::ReportPeriod p =
        fx::reports::periodOf(year ? yearStart() : monthStart(), year ? yearEnd() : monthEnd(), false);
    int pages = 0;
    for (auto _ : state) {
        auto l = fx::reports::RptDailySummary();
        fx::reports::FillDailySummary(*l, *g->env, p, g->profile, kNow);
        const fx::report::Document doc = fx::report::compose(*l, kNow);
        pages = doc.pageCount();
        if (!fx::report::writePdf(doc, g_dir->filePath(QStringLiteral("summary.pdf"))))
            state.SkipWithError("PDF not written");
        l->terminate();
    }
    state.counters["pages"] = pages;
}

// A listing report: its layout, filled (and its rows selected) as its screen does.
struct Listing {
    const char* name;
    std::function<std::unique_ptr<fx::report::Layout>()> make;
};

std::vector<Listing> listings() {
    using namespace fx::reports;
    const QDate day = kFirstDay.addDays(40);
    return {
        {"wb_register_month",
         [] {
             auto l = RptWBDailySummary();
             FillWBDailySummary(*l, *g->env, periodOf(monthStart(), monthStart(), true), g->profile, kNow);
             return l;
         }},
        {"karnataka_day",
         [day] {
             selectStateList(*g->env, StateList::KarnatakaDay, day, day);
             auto l = RptKA_report();
             FillKAReport(*l, *g->env, day, false, false, g->profile, kNow);
             return l;
         }},
        {"karnataka_month",
         [] {
             selectStateList(*g->env, StateList::KarnatakaMonth, monthStart(), monthEnd());
             auto l = RptKA_report();
             FillKAReport(*l, *g->env, monthStart(), true, false, g->profile, kNow);
             return l;
         }},
        {"kerala_month",
         [] {
             fillTempreading(*g->main, monthStart(), monthEnd());
             auto l = RptKerala();
             FillKerala(*l, *g->env, monthStart(), g->profile);
             return l;
         }},
        {"result_wise_month",
         [] {
             auto l = RptResultdteSummary();
             FillResultSummary(*l, *g->env, monthStart(), monthEnd(), QStringLiteral("PASS"), g->profile,
                               kNow.date());
             return l;
         }},
    };
}

void BM_Listing(benchmark::State& state, int which) {
    const Listing listing = listings()[which];
    int pages = 0;
    for (auto _ : state) {
        auto l = listing.make();
        const fx::report::Document doc = fx::report::compose(*l, kNow);
        pages = doc.pageCount();
        if (!fx::report::writePdf(doc, g_dir->filePath(QStringLiteral("listing.pdf"))))
            state.SkipWithError("PDF not written");
        l->terminate();
    }
    state.counters["pages"] = pages;
}

// The same pages as plain draw calls: each text in its font, each line and frame.
void paintPlain(const fx::report::Document& doc, const QString& path) {
    using fx::report::ControlKind;
    QPdfWriter w(path);
    w.setResolution(fx::report::kTwipsPerInch);
    w.setPageLayout(fx::report::pageLayoutOf(doc));
    QPainter p(&w);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0) w.newPage();
        for (const fx::report::PageItem& it : doc.pages[i].items) {
            switch (it.kind) {
            case ControlKind::Line:
                p.drawLine(it.rect.topLeft(), it.rect.topLeft() + QPoint(it.rect.width(), it.rect.height()));
                break;
            case ControlKind::Shape:
            case ControlKind::Chart:
                p.drawRect(it.rect);
                break;
            case ControlKind::Image:
                p.drawImage(QRectF(it.rect), it.picture());
                break;
            default:
                p.setFont(fx::report::twipFontOf(it.font).font);
                p.drawText(it.rect, Qt::AlignLeft | Qt::AlignTop | (it.wordWrap ? Qt::TextWordWrap : 0),
                           it.expand ? doc.expand(it.text, i) : it.text);
            }
        }
    }
}

// The floor: the same rows read as the report reads them, and its pages (laid out beforehand) painted.
void BM_ListingFloor(benchmark::State& state, int which) {
    const Listing listing = listings()[which];
    auto prepared = listing.make();
    const fx::report::Document doc = fx::report::compose(*prepared, kNow);
    prepared->terminate();
    for (auto _ : state) {
        auto l = listing.make();
        benchmark::DoNotOptimize(l->dataSource() ? l->dataSource()->fetch().recordCount() : 0);
        paintPlain(doc, g_dir->filePath(QStringLiteral("floor.pdf")));
        l->terminate();
    }
    state.counters["pages"] = doc.pageCount();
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
BENCHMARK_CAPTURE(BM_Listing, wb_register_month, 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ListingFloor, wb_register_month, 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Listing, karnataka_day, 1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_ListingFloor, karnataka_day, 1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_Listing, karnataka_month, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ListingFloor, karnataka_month, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Listing, kerala_month, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ListingFloor, kerala_month, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Listing, result_wise_month, 4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ListingFloor, result_wise_month, 4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GujaratSummary)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GujaratFloor)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUp();
    QTemporaryDir dir;
    g_dir = &dir;
    fx::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ms = [&](const std::string& n) { return reporter.ms(n); };
    for (const char* period : {"month", "year"}) {
        const double data = ms(std::string("BM_DailySummaryData/") + period);
        const double floor = ms(std::string("BM_DailySummaryFloor/") + period);
        std::printf(
            "date-wise summary of a %s on %d tests: grouped rows %.1f ms; floor (one aggregate query of "
            "the same counts) %.1f ms; ratio %.2f; the whole report read, laid out and written to PDF %.0f "
            "ms\n",
            period, g->tests, data, floor, fx::bench::ratio(data, floor),
            ms(std::string("BM_DailySummaryLayout/") + period));
    }
    for (const Listing& l : listings()) {
        const double report = ms(std::string("BM_Listing/") + l.name);
        const double floor = ms(std::string("BM_ListingFloor/") + l.name);
        std::printf("%s on %d tests, read, laid out and written to PDF: %.1f ms; floor (the same rows read "
                    "and the same pages painted with QPainter) %.1f ms; ratio %.2f (goal 1.5)\n",
                    l.name, g->tests, report, floor, fx::bench::ratio(report, floor));
    }
    const double gj = ms("BM_GujaratSummary"), gjFloor = ms("BM_GujaratFloor");
    std::printf("Gujarat monthly summary on %d tests (counts, lists, GJ_SUM written): %.1f ms; floor (one "
                "aggregate query of the counts) %.1f ms; ratio %.2f\n",
                g->tests, gj, gjFloor, fx::bench::ratio(gj, gjFloor));
    benchmark::Shutdown();
    delete g;
    return 0;
}
