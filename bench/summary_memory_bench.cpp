// Memory of the longest report: the date-wise summary of the whole history (FX_BENCH_TESTS tests, default
// 700 000: ten years) composed in steps as the report screens compose it and written to PDF. It prints the
// resident size of the open station before the report (the floor), the most resident while the report was
// read and laid out, and the most while it was written; the goal is 300 MB at any size.
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"
#include "reports/SummaryLayouts.h"

#include "StatementStation.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The most this process has been resident since it started (or since the last resetPeak), in KB.
long peakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

long residentKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Starts a new peak from the present resident size (Linux: writing 5 to clear_refs).
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    fx::bench::StatementStation station(
        "summary memory bench", "GJ",
        "CASE i % 5 WHEN 0 THEN '2W' WHEN 1 THEN '3W' WHEN 2 THEN '4W' WHEN 3 THEN '6W' ELSE 'BUS' END",
        "150");
    const QDateTime now(QDate(2025, 1, 1), QTime(10, 0));
    QTemporaryDir dir;
    // Fonts, the PDF writer and the engine warmed up on one day, so the floor holds what any report needs.
    {
        auto l = fx::reports::RptDailySummary();
        fx::reports::FillDailySummary(*l, *station.env,
                                      fx::reports::periodOf(station.kFirstDay, station.kFirstDay, false),
                                      station.profile, now);
        fx::report::writePdf(fx::report::compose(*l, now), dir.filePath(QStringLiteral("day.pdf")));
        l->terminate();
    }
    const long floor = residentKb();
    resetPeak();
    auto l = fx::reports::RptDailySummary();
    fx::reports::FillDailySummary(*l, *station.env,
                                  fx::reports::periodOf(station.kFirstDay, station.historyEnd(), false),
                                  station.profile, now);
    l->initialize();
    const fx::report::ReportData data = l->dataSource()->fetch();
    const long rows = residentKb();
    // Page by page, as the report window composes it: the pages are laid out again as they are written.
    fx::report::Composition c(*l, data, now, QPageSize(QPageSize::A4), true);
    while (!c.step(500)) {
    }
    fx::report::Document doc = c.take();
    const long laidOut = peakKb();
    resetPeak();
    const bool written = fx::report::writePdf(doc, dir.filePath(QStringLiteral("history.pdf")));
    const long writing = peakKb();
    std::printf(
        "date-wise summary of the whole history (%d tests, %d pages%s): resident %ld MB before the report "
        "(the floor), %ld MB with its rows read, at most %ld MB while laid out, at most %ld MB while "
        "written to PDF (goal: 300 MB at any size)\n",
        station.tests, doc.pageCount(), written ? "" : ", PDF NOT WRITTEN", floor / 1024, rows / 1024,
        laidOut / 1024, writing / 1024);
    l->terminate();
    return written ? 0 : 1;
}
