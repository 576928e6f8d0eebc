// Key P to a finished standard certificate PDF for one stored test (read the record and its photo, fill the
// layout through the Certificate command, lay out, write the PDF) on a station holding 20 000 tests, next
// to the report engine's floor for the same layout: its composed page painted directly with QPainter on
// QPdfWriter.
#include "certificates/RptCertificate.h"
#include "certificates/ViewerRecord.h"
#include "data/DataEnvironment.h"
#include "platform/db/Database.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"
#include "store/StationCreation.h"
#include "store/StationFolder.h"
#include "store/StationProfile.h"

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

using namespace fx;

namespace {

// Measures producing one certificate PDF from a stored test, and beside it the bare cost of
// painting the same page. setUp builds the station once into g, which both benchmarks read, so it
// has to run before them. BM_Certificate repeats the whole path in every iteration:
// filledCertificate loads and fills, compose lays out, writePdf writes. BM_Floor fills and
// composes once outside its loop and times only the drawing of the composed items. main prints
// both averages and their ratio.
constexpr int kStoredTests = 20000;
// The row with i = 12345 in setUp's statement: printf('KA%06d', 12345) gives KA012345, its vehicle
// is KA05MN2345 and its test date is 2019-01-01 plus 123 days, 2019-05-04. kStoredTests must stay
// at 12345 or more, or filledCertificate has no record to fill from.
const QString kSerial = QStringLiteral("KA012345");
// A fixed time handed to compose by both benchmarks, so neither page depends on when the program
// runs.
const QDateTime kAt(QDate(2024, 3, 5), QTime(14, 5, 9));

// Members are destroyed in reverse order: env goes before the connection it was built on, and dir
// removes the files last.
struct Station {
    QTemporaryDir dir;
    StationSettings settings;
    std::unique_ptr<db::Connection> main, image;
    std::unique_ptr<data::DataEnvironment> env;
    StationProfile profile;
};
Station* g = nullptr;

void setUp() {
    g = new Station;
    const QString root = g->dir.filePath(QStringLiteral("station"));
    createStation(root, g->settings);
    const StationFolder folder(root);
    g->main = db::Connection::open(folder.mainDb(), g->settings.databasePassword);
    g->image = db::Connection::open(folder.imageDb(), g->settings.databasePassword);
    // The history in one statement; every test has all ten trials.
    g->main->exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "INSERT INTO reading (Jobno, Serialno, Customername, VehicleNo, EngNo, Chassisno, "
                       "kmscovered, make, model, "
                       "vehicletype, YrReg, TestedBy, Testdate, Testtime, Validtill, Fee, O1, O2, O3, O4, "
                       "O5, O6, O7, O8, O9, "
                       "O10, K1, K2, K3, K4, K5, K6, K7, K8, K9, K10, Oavg, Kavg, Result, RecCount, Remarks, "
                       "ir1, ir2, ir3, ir4, "
                       "ir5, ir6, ir7, ir8, ir9, ir10, mr1, mr2, mr3, mr4, mr5, mr6, mr7, mr8, mr9, mr10, "
                       "tm1, tm2, tm3, tm4, "
                       "tm5, tm6, tm7, tm8, tm9, tm10, SpecOT, SpecIr, SpecMr, RPMLIMITS, OT1, OT2, OT3, "
                       "OT4, OT5, OT6, OT7, "
                       "OT8, OT9, OT10, cancel, VHMODE, KLIMIT) "
                       "SELECT i, printf('KA%06d', i), 'OWNER ' || i, printf('KA05MN%04d', i % 10000), 'E' "
                       "|| i, 'C' || i, "
                       "i * 3, 'TATA', 'ACE', '4Wheeler', '2015', 'SURESH', date('2019-01-01', '+' || (i / "
                       "100) || ' days'), "
                       "'10:00:00', date('2020-01-01', '+' || (i / 100) || ' days'), 100, "
                       "41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9, "
                       "2.0, '45.5', "
                       "'1.75', 'PASS', 0, '-----', 800, 800, 800, 800, 800, 800, 800, 800, 800, 800, 2400, "
                       "2400, 2400, 2400, "
                       "2400, 2400, 2400, 2400, 2400, 2400, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2, 1.2, "
                       "1.2, '80', '750', "
                       "'2500', '300', '80', '80', '80', '80', '80', '80', '80', '80', '80', '80', '0', 0, "
                       "'2.45' FROM n"),
        {kStoredTests});
    // The Jobno column receives the serial KA012345, not the row's job number 12345, because
    // filledCertificate passes the serial to loadPhoto. It is the only photo added here, since
    // only this one test is printed.
    g->image->exec(QStringLiteral("INSERT INTO image1 (Jobno, Path, Photo) VALUES (?, 'photo.jpg', ?)"),
                   {kSerial, fx::bench::photoJpeg()});
    g->env = std::make_unique<data::DataEnvironment>(*g->main);
    // The profile is filled in by hand and not read from the station, so the certificate's heading
    // does not depend on what createStation stored.
    g->profile.StationName = QStringLiteral("GREEN WAY PUC CENTRE");
    g->profile.AddressLine1 = QStringLiteral("12 MG ROAD");
    g->profile.AddressLine2 = QStringLiteral("INDIRANAGAR");
    g->profile.StateName = QStringLiteral("KARNATAKA");
    g->profile.CentreCode = QStringLiteral("KA-0042");
    g->profile.DateFormat = QStringLiteral("dd/MM/YYYY");
}

// Reads the record and the photo afresh on each call, so BM_Certificate pays for the queries and
// the JPEG decoding every time. The caller owns the layout and calls terminate() on it when done,
// as both benchmarks do.
std::unique_ptr<report::Layout> filledCertificate() {
    const auto rec = cert::loadViewerRecord(*g->main, kSerial);
    const QImage photo = QImage::fromData(cert::loadPhoto(*g->image, kSerial));
    auto l = cert::RptCertificate();
    cert::BindCertificate(*l, *g->env, kSerial);
    cert::StdCertificate(*l, *rec, photo, g->profile);
    return l;
}

void BM_Certificate(benchmark::State& state) {
    const QString path = g->dir.filePath(QStringLiteral("certificate.pdf"));
    for (auto _ : state) {
        auto l = filledCertificate();
        // Every iteration writes to the same path, so the directory holds one certificate however
        // many iterations run.
        if (!report::writePdf(report::compose(*l, kAt), path)) state.SkipWithError("PDF not written");
        l->terminate();
    }
}

// The engine's floor: the composed page as plain draw calls.
void BM_Floor(benchmark::State& state) {
    // Loading, filling and composing happen before the loop and stay out of the floor's time.
    auto l = filledCertificate();
    const report::Document doc = report::compose(*l, kAt);
    const QString path = g->dir.filePath(QStringLiteral("floor.pdf"));
    for (auto _ : state) {
        // The writer and the painter are made anew in each iteration. The painter is declared
        // second and so destroyed first, which ends the painting and completes the PDF while the
        // iteration is still being timed.
        QPdfWriter w(path);
        // At this resolution one device unit is one twip, so the item rectangles are drawn without
        // scaling. Resolution and page layout are set before the painter opens the first page.
        w.setResolution(report::kTwipsPerInch);
        w.setPageLayout(report::pageLayoutOf(doc));
        QPainter p(&w);
        // Only the first page is painted, so the document must have at least one.
        for (const report::PageItem& it : doc.pages[0].items) {
            switch (it.kind) {
            case report::ControlKind::Line:
                // The end point is the start plus width and height, since QRect::bottomRight()
                // falls one unit short: a rectangle at (100, 200) sized 300 × 0 ends at (400,
                // 200), where bottomRight() would give (399, 199).
                p.drawLine(it.rect.topLeft(), it.rect.topLeft() + QPoint(it.rect.width(), it.rect.height()));
                break;
            case report::ControlKind::Shape:
                // The fill comes first so that it does not cover the outline; an invalid colour
                // means no fill.
                if (it.backColor.isValid()) p.fillRect(it.rect, it.backColor);
                p.drawRect(it.rect);
                break;
            case report::ControlKind::Image:
                p.drawImage(QRectF(it.rect), it.picture());
                break;
            // Every other kind of control is drawn as text.
            default: {
                QFont f = it.font;
                // The point size becomes a pixel size in twips: at 20 twips to the point, a 10 pt
                // font is 200 units high. The font must carry a point size, since pointSizeF()
                // returns -1 for one set in pixels.
                f.setPixelSize(qRound(f.pointSizeF() * report::kTwipsPerPoint));
                p.setFont(f);
                p.setPen(it.foreColor);
                p.drawText(it.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, it.text);
            }
            }
        }
    }
    l->terminate();
}

// A fixed count of 20 without repetitions leaves one figure per benchmark, the average over the 20
// iterations, which main reads with ms().
BENCHMARK(BM_Certificate)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is constructed, so the default has
    // to be set before that. A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUp();
    fx::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto figure = [&](const std::string& name) { return reporter.ms(name); };
    // The reporter matches on the start of the name, because the library appends the iteration
    // count to it. A benchmark left out by a filter gives 0, and a floor of 0 prints a ratio of 0
    // instead of dividing by it.
    const double cert = figure("BM_Certificate"), floor = figure("BM_Floor");
    std::printf(
        "standard certificate, P to PDF for one of %d stored tests (query, fill, render): %.2f ms per "
        "certificate; floor (the same page painted directly with QPainter on QPdfWriter): %.2f ms; "
        "ratio %.2f\n",
        kStoredTests, cert, floor, floor > 0 ? cert / floor : 0.0);
    benchmark::Shutdown();
    // env was built on g's main connection, so it is released while that connection is still open.
    g->env.reset();
    delete g;
    return 0;
}
