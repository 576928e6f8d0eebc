// Time to store one test (record, fee totals, master, 30 KB photo, counters) on a station holding 200 000
// tests, next to its floor: one bare transaction inserting the same reading and image1 rows.
#include "station/TrialValues.h"
#include "platform/clock/Clock.h"
#include "platform/db/Database.h"
#include "store/StationCreation.h"
#include "store/StationFolder.h"
#include "store/StationProfile.h"
#include "station/PendingTest.h"
#include "testing/TestStore.h"

#include "BenchFigures.h"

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

constexpr int kStoredTests = 200000;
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

void fillReading(fx::db::Connection& db) {
    // One statement generates the history; a loop of inserts would take longer than the measurement.
    db.exec(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO reading (Jobno, Serialno, Customername, VehicleNo, EngNo, Chassisno, kmscovered, "
            "make, "
            "model, vehicletype, YrReg, vehiclecolor, TestedBy, Testdate, Testtime, Validtill, Fee, O1, K1, "
            "Oavg, "
            "Kavg, Result, RecCount, PrePrintedNo, Remarks, EngType, ir1, mr1, tm1, SpecOT, SpecIr, SpecMr, "
            "RPMLIMITS, OT1, cancel, VHMODE, OLIMIT, KLIMIT) "
            "SELECT i, printf('KA%06d', i), 'OWNER ' || i, printf('KA05MN%04d', i % 10000), 'E' || i, 'C' || "
            "i, "
            "i * 3, 'TATA', 'ACE', '4Wheeler', '2015', 'WHITE', 'SURESH', date('2019-01-01', '+' || (i / "
            "100) || "
            "' days'), '10:00:00', '2020-01-01', 150, 12.5, 0.5, '12.5', '0.5', CASE WHEN i % 9 = 0 THEN "
            "'FAIL' "
            "ELSE 'PASS' END, 6, '-----', '-----', '-', 540, 5480, 1.0, '027', '0541', '5481', '300', '67', "
            "'0', "
            "1, '65', '2.45' FROM n"),
        {kStoredTests});
}

void setUp() {
    auto* s = new Station;
    s->folder = std::make_unique<fx::StationFolder>(s->dir.path() + QStringLiteral("/station"));
    fx::createStation(s->folder->root(), s->settings);
    s->main = fx::db::Connection::open(s->folder->mainDb(), s->settings.databasePassword);
    fillReading(*s->main);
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
    g_station = s;
}

void writePhoto(Station& s) {
    QDir().mkpath(s.folder->photoDir());
    QFile f(QDir(s.folder->photoDir()).filePath(s.pending.jobNo + QStringLiteral(".jpg")));
    if (!f.open(QIODevice::WriteOnly) || f.write(s.photo) != s.photo.size()) std::abort();
}

void BM_StoringStep(benchmark::State& state) {
    Station& s = *g_station;
    const fx::StoreContext ctx{
        *s.main, s.folder->imageDb(), s.settings.databasePassword, s.folder->photoDir(), s.profile, s.fees,
        s.clock};
    for (auto _ : state) {
        state.PauseTiming();
        writePhoto(s); // the camera's work, before the storing step
        s.pending.serialNo = QStringLiteral("S%1").arg(++s.next);
        state.ResumeTiming();
        const fx::StoreOutcome out = fx::StoreTest(ctx, s.pending, s.trials, 1);
        if (!out.ok) state.SkipWithError(out.error.toStdString().c_str());
    }
}

void BM_BareTransaction(benchmark::State& state) {
    Station& s = *g_station;
    // The storing benchmark ran first and left the image database attached, as the program keeps it.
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

BENCHMARK(BM_StoringStep)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_BareTransaction)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUp();
    fx::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto figure = [&](const std::string& name) { return reporter.ms(name); };
    const double step = figure("BM_StoringStep");
    const double floor = figure("BM_BareTransaction");
    std::printf(
        "storing step with a 30 KB photo, %d tests stored: %.2f ms per test; floor (one bare transaction "
        "inserting the reading and image1 rows): %.2f ms; ratio %.2f\n",
        kStoredTests, step, floor, floor > 0 ? step / floor : 0.0);
    benchmark::Shutdown();
    delete g_station;
    return 0;
}
