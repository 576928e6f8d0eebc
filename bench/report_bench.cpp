// Report engine to PDF: a one-page certificate-like layout (150 controls, one photo) and a 3 000-row list
// grouped by date and result, each next to its floor: the same texts, lines and image painted directly with
// QPainter on QPdfWriter.
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"

#include "BenchFigures.h"
#include "BenchPhoto.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace fx::report;

namespace {

// Rows come 100 to a day, so 3000 of them span 30 days and, with two results a day, make 60
// groups.
constexpr int kListRows = 3000;
// A fixed time handed to every compose call, so the engine and the floor work from the same
// document on each run.
const QDateTime kAt(QDate(2024, 3, 5), QTime(14, 5, 9));

// Set by main before the benchmarks run and null until then; it points to a directory object that
// main owns.
QTemporaryDir* g_dir = nullptr;

// Builds the 150 controls: 20 in the header (one shape, 19 labels) and 130 in the detail (one
// image, 24 label and text box pairs, ten table rows of eight controls, one shape). Positions are
// relative to the section and in twips. A change to a loop count also changes the figure of 150
// that main prints.
std::unique_ptr<Layout> certificate() {
    auto l = std::make_unique<Layout>(QStringLiteral("RptCertificate"));
    Section& h = l->addSection(SectionKind::ReportHeader, QStringLiteral("Section4"), 2500);
    h.addShape(QStringLiteral("Shape3"), 300, 300, 11300, 2000);
    // The last label starts at 350 + 18 * 100 = 2150 and ends at 2250, still inside the shape,
    // which ends at 2300.
    for (int i = 0; i < 19; ++i)
        h.addLabel(QStringLiteral("Label%1").arg(40 + i), QStringLiteral("EMISSION TEST CERTIFICATE"), 500,
                   350 + i * 100, 6000, 100);
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Certificate_Detail"), 13000);
    d.addImage(QStringLiteral("Image1"), 7500, 200, 3600, 2700);
    // Both lists grow in step: the name at an index belongs to the value at the same index, and
    // each name must equal the field its text box was given.
    QStringList names, values;
    // The last pair starts at 200 + 23 * 250 = 5950 and ends at 6190, clear of the table that
    // begins at 6500.
    for (int i = 0; i < 24; ++i) {
        d.addLabel(QStringLiteral("LbField%1").arg(i), QStringLiteral("Field %1 :").arg(i), 500,
                   200 + i * 250, 1800, 240);
        d.addTextBox(QStringLiteral("txtField%1").arg(i), QStringLiteral("f%1").arg(i), 2400, 200 + i * 250,
                     3000, 240);
        names << QStringLiteral("f%1").arg(i);
        values << QStringLiteral("VALUE %1").arg(i);
    }
    for (int r = 0; r < 10; ++r) {
        d.addLabel(QStringLiteral("LbS%1").arg(r + 1), QStringLiteral("%1.").arg(r + 1), 500, 6500 + r * 250,
                   500, 240);
        // Six value columns 1500 apart: the last starts at 1200 + 5 * 1500 = 8700 and ends at
        // 10100, within the row's line, which ends at 10500.
        for (int c = 0; c < 6; ++c) {
            const QString f = QStringLiteral("t%1_%2").arg(r).arg(c);
            d.addTextBox(QStringLiteral("txt%1").arg(f), f, 1200 + c * 1500, 6500 + r * 250, 1400, 240,
                         QStringLiteral("#0.00"));
            names << f;
            // Gives cells differing values, for example row 2, column 3 holds 2 * 1.37 + 3 = 5.74.
            // They travel as text, like the other fields.
            values << QString::number(r * 1.37 + c);
        }
        d.addLine(QStringLiteral("Line%1").arg(r), 500, 6740 + r * 250, 10000, 0);
    }
    d.addShape(QStringLiteral("Shape7"), 500, 9200, 10600, 400).backColor = QColor(0, 255, 0);
    QVector<QVariant> v;
    for (const auto& s : values)
        v << s;
    // The picture is tied to its control by name, so this must stay the name given to addImage
    // above.
    l->setPicture(QStringLiteral("Image1"), QImage::fromData(fx::bench::photoJpeg()));
    // A single row, so the detail section is printed once.
    l->setData(ReportData::flat({makeRow(names, v)}));
    return l;
}

// Headings, row fields and the footer's sum share one column grid, 500 + i * 1800, so moving a
// column means changing it in each section.
std::unique_ptr<Layout> groupedList() {
    auto l = std::make_unique<Layout>(QStringLiteral("RptDailySummary"));
    Section& ph = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 600);
    const char* heads[] = {"Serial No.",    "Vehicle No.", "Vehicle Make",
                           "Vehicle Model", "Opacity %",   "Valid Upto"};
    for (int i = 0; i < 6; ++i)
        ph.addLabel(QStringLiteral("Head%1").arg(i), QLatin1String(heads[i]), 500 + i * 1800, 200, 1700, 300);
    // The group key is the pair of date and result. The rows below are generated with equal pairs
    // next to each other, so each pair forms one unbroken run.
    Section& gh = l->addGroupHeader(QStringLiteral("GroupHeader"), 400,
                                    {QStringLiteral("testdate"), QStringLiteral("result")});
    gh.addTextBox(QStringLiteral("txtTestdate"), QStringLiteral("testdate"), 500, 50, 2000, 300,
                  QStringLiteral("dd/MM/yyyy"));
    gh.addTextBox(QStringLiteral("txtResult"), QStringLiteral("result"), 3000, 50, 2000, 300);
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Detail"), 300);
    const char* fields[] = {"serialno", "vehicleno", "make", "model", "oavg", "validtill"};
    // Only the last column, validtill, is a date and gets a format; the others pass an empty one.
    for (int i = 0; i < 6; ++i)
        d.addTextBox(QStringLiteral("txt%1").arg(QLatin1String(fields[i])), QLatin1String(fields[i]),
                     500 + i * 1800, 20, 1700, 260, i == 5 ? QStringLiteral("dd/MM/yyyy") : QString());
    d.addLine(QStringLiteral("LineRow"), 500, 290, 10800, 0);
    Section& gf = l->addGroupFooter(QStringLiteral("GroupFooter"), 400);
    // Stands at 7700 = 500 + 4 * 1800, under the oavg column it sums.
    gf.addFunction(QStringLiteral("SumOavg"), QStringLiteral("oavg"), FunctionKind::Sum, 7700, 50, 1700, 300,
                   QStringLiteral("#0.00"));
    // The page marks stay in the composed text and are filled in for each page, which the floor
    // does through doc.expand.
    l->addSection(SectionKind::PageFooter, QStringLiteral("PageFooter"), 400)
        .addLabel(QStringLiteral("LbPage"), QStringLiteral("Page %p of %P"), 8000, 50, 3000, 300);
    const QStringList names{QStringLiteral("serialno"), QStringLiteral("vehicleno"),
                            QStringLiteral("make"),     QStringLiteral("model"),
                            QStringLiteral("oavg"),     QStringLiteral("validtill"),
                            QStringLiteral("testdate"), QStringLiteral("result")};
    // One list of names serves all the rows. Each row's values must therefore follow exactly this
    // order.
    auto shared = std::make_shared<const QStringList>(names);
    QVector<fx::db::Row> rows;
    for (int i = 0; i < kListRows; ++i) {
        // Row 285 falls on day 285 / 100 = 2, which is 2024-01-03, and since 285 % 100 = 85 is not
        // below 80 its result is FAIL. Each day has 80 passes followed by 20 fails.
        const QString day = QDate(2024, 1, 1).addDays(i / 100).toString(Qt::ISODate);
        rows << fx::db::Row(shared, {QStringLiteral("KA%1").arg(i, 6, 10, QLatin1Char('0')),
                                     QStringLiteral("KA05MN%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
                                     QStringLiteral("TATA"), QStringLiteral("ACE"),
                                     QString::number(10 + i % 50), QStringLiteral("2025-01-01"), day,
                                     (i % 100) < 80 ? QStringLiteral("PASS") : QStringLiteral("FAIL")});
    }
    l->setData(ReportData::flat(rows));
    return l;
}

// Times compose and writePdf together; make is the builder chosen by the captured case.
void BM_Engine(benchmark::State& state, std::unique_ptr<Layout> (*make)()) {
    const QString path = g_dir->filePath(QStringLiteral("engine.pdf"));
    for (auto _ : state) {
        // Building the layout, with its rows and the decoding of the photo, is kept off the clock,
        // as it is in the floor.
        state.PauseTiming();
        auto l = make(); // a new layout each time, as each report loads its own
        state.ResumeTiming();
        if (!writePdf(compose(*l, kAt), path)) state.SkipWithError("PDF not written");
    }
}

// The floor: what the engine prints, as plain draw calls prepared beforehand.
void BM_Floor(benchmark::State& state, std::unique_ptr<Layout> (*make)()) {
    // Composed once, before the loop, so the floor's time holds only the drawing and the writing
    // of the PDF.
    auto l = make();
    const Document doc = compose(*l, kAt);
    const QString path = g_dir->filePath(QStringLiteral("floor.pdf"));
    for (auto _ : state) {
        QPdfWriter w(path);
        // Makes one device unit one twip, so the composed rectangles can be drawn without scaling.
        w.setResolution(kTwipsPerInch);
        w.setPageLayout(pageLayoutOf(doc));
        // Declared after the writer and so destroyed before it: painting ends and the PDF is
        // finished inside each timed iteration.
        QPainter p(&w);
        for (int i = 0; i < doc.pageCount(); ++i) {
            // QPdfWriter starts on its first page, so a new page is asked for only from the second
            // one on; otherwise the file would open with a blank page.
            if (i > 0) w.newPage();
            for (const PageItem& it : doc.pages[i].items) {
                switch (it.kind) {
                case ControlKind::Line:
                    // The rectangle's width and height are the line's extent. A line from x 500
                    // with width 10000 and height 0 ends at 10500 on the same y, while QRect's
                    // bottomRight would fall one unit short both ways and tilt it.
                    p.drawLine(it.rect.topLeft(),
                               it.rect.topLeft() + QPoint(it.rect.width(), it.rect.height()));
                    break;
                case ControlKind::Shape:
                    p.drawRect(it.rect);
                    break;
                case ControlKind::Image:
                    p.drawImage(QRectF(it.rect), it.picture());
                    break;
                // Every other kind of control is drawn as text.
                default: {
                    QFont f = it.font;
                    // A pixel here is a twip, so the point size is multiplied by twenty: 10 points
                    // become 200. The font is a copy, which leaves the document unchanged for the
                    // next iteration.
                    f.setPixelSize(qRound(f.pointSizeF() * kTwipsPerPoint));
                    p.setFont(f);
                    p.drawText(it.rect, Qt::AlignLeft | Qt::AlignTop, doc.expand(it.text, i));
                }
                }
            }
        }
    }
}

// The second argument becomes the part of the name after the slash, and main looks the figures up
// by that name, so both must change together.
BENCHMARK_CAPTURE(BM_Engine, certificate, certificate)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Floor, certificate, certificate)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Engine, list, groupedList)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Floor, list, groupedList)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // Must come before QGuiApplication, which picks its platform when constructed. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    fx::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Figures can be read only after the run above has filled the reporter.
    const auto figure = [&](const std::string& name) { return reporter.ms(name); };
    const double cert = figure("BM_Engine/certificate"), certFloor = figure("BM_Floor/certificate");
    const double list = figure("BM_Engine/list"), listFloor = figure("BM_Floor/list");
    // A floor that is not above zero prints a ratio of 0 instead of dividing by it.
    std::printf(
        "report engine, one-page certificate (150 controls, one photo) to PDF: %.2f ms; floor (same texts, "
        "lines and image painted directly with QPainter on QPdfWriter): %.2f ms; ratio %.2f\n",
        cert, certFloor, certFloor > 0 ? cert / certFloor : 0.0);
    std::printf(
        "report engine, %d-row list grouped by date and result to PDF: %.1f ms; floor (same texts and lines "
        "painted directly): %.1f ms; ratio %.2f\n",
        kListRows, list, listFloor, listFloor > 0 ? list / listFloor : 0.0);
    benchmark::Shutdown();
    return 0;
}
