// fumetrix --verify on a station of N signed tests (FX_BENCH_TESTS: 20 000, 200 000, 700 000 for ten busy
// years; default 200 000), each with its flag row as the storing step writes it, next to its floor: one
// statement reading the same columns of every test, one reading every flag row, and an HMAC of each. And the
// start-up's check of the tests stored since the last start, per test, next to the same floor over those
// tests.
#include "platform/db/Database.h"
#include "store/RecordSeal.h"
#include "store/StationCreation.h"
#include "store/StationFolder.h"
#include "store/TestFlags.h"

#include "BenchFigures.h"
#include "StoredHistory.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageAuthenticationCode>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const int kStoredTests = fx::bench::storedTests(200000);
constexpr int kSinceLastStart = 2000; // a week of a busy station

struct Station {
    QTemporaryDir dir;
    std::unique_ptr<fx::StationFolder> folder;
    fx::StationSettings settings;
    std::unique_ptr<fx::db::Connection> main;
};

Station* g_station = nullptr;

// The history stored as the storing step stores a test, signed (StoredHistory.h).
Station* makeStation(int tests) {
    auto* s = new Station;
    s->folder = std::make_unique<fx::StationFolder>(s->dir.path() + QStringLiteral("/station"));
    s->settings.sealKey = fx::seal::NewSealKey();
    s->settings.sealSigningBegan = true;
    fx::createStation(s->folder->root(), s->settings);
    s->main = fx::db::Connection::open(s->folder->mainDb(), s->settings.databasePassword);
    fx::bench::StoreHistory(*s->main, *s->folder, s->settings, tests);
    // Every test stored since flags are kept has its flag row, sealed with the test: one in fifty flagged.
    QElapsedTimer t;
    t.start();
    const QVector<fx::db::Row> rows = s->main->query(
        QStringLiteral("SELECT Serialno, Testdate, VehicleNo, Kavg FROM reading ORDER BY rowid"));
    for (qsizetype from = 0; from < rows.size(); from += 10000) {
        fx::db::Transaction tr(*s->main);
        for (qsizetype i = from; i < std::min(rows.size(), from + 10000); ++i) {
            const fx::db::Row& r = rows[i];
            fx::flags::FlagRecord f;
            f.serialNo = r.text(0);
            f.testDate = r.value(1).toDate();
            f.vehicleKey = fx::flags::vehicleKey(r.text(2));
            f.photoHash = quint64(i) * 0x9E3779B97F4A7C15ull;
            f.smoke = r.value(3).toDouble();
            if (i % 50 == 0)
                f.flags = {
                    {QStringLiteral("same_trials"), QStringLiteral("the same trials as test KA0000001")}};
            fx::flags::writeFlags(*s->main, s->settings.sealKey, f);
        }
        tr.commit();
    }
    std::printf("flag rows of %lld tests written in %.1f s\n", static_cast<long long>(rows.size()),
                t.elapsed() / 1000.0);
    return s;
}

std::unique_ptr<fx::db::Connection> openAsTheCommandDoes(Station& s) {
    auto c = fx::db::Connection::open(s.folder->mainDb(), s.settings.databasePassword);
    c->attach(s.folder->trashMainDb(), QStringLiteral("arc"), s.settings.databasePassword);
    return c;
}

void BM_Verify(benchmark::State& state) {
    Station& s = *g_station;
    for (auto _ : state) {
        auto c = openAsTheCommandDoes(s);
        fx::seal::ChainCheck check;
        check.archiveSchema = QStringLiteral("arc");
        check.signingBegan = true;
        const fx::seal::ChainReport r = fx::seal::VerifyChain(*c, s.settings.sealKey, check);
        if (!r.clean() || r.tests != kStoredTests) state.SkipWithError("the station does not verify");
        // As the command goes on: every flag row against its test's seal.
        const fx::flags::FlagCheck f = fx::flags::verifyFlags(*c, s.settings.sealKey);
        if (!f.clean() || f.rows != kStoredTests) state.SkipWithError("the flags do not verify");
    }
}

// The same columns, each value with its kind and length, and an HMAC of every row: what a verification
// cannot do without.
qint64 readAndSign(fx::db::Connection& c, const QString& key, const QString& where, qint64 from,
                   const QString& table = QStringLiteral("reading"), QStringList cols = {}) {
    if (cols.isEmpty())
        for (const QString& name : fx::seal::SealedColumns())
            cols << fx::db::quoteIdent(name);
    fx::db::Statement st =
        c.prepare(QStringLiteral("SELECT %1 FROM %2 %3").arg(cols.join(QLatin1Char(',')), table, where));
    if (!where.isEmpty()) st.bind(1, from);
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, QByteArray::fromHex(key.toLatin1()));
    qint64 rows = 0;
    QByteArray m;
    while (st.step()) {
        m.clear();
        for (int i = 0; i < st.columnCount(); ++i) {
            const QVariant v = st.value(i);
            const QByteArray text = v.isNull() ? QByteArray() : v.toString().toUtf8();
            m += 'T';
            m += QByteArray::number(text.size());
            m += ':';
            m += text;
        }
        mac.reset();
        mac.addData(m);
        benchmark::DoNotOptimize(mac.result());
        ++rows;
    }
    return rows;
}

void BM_VerifyFloor(benchmark::State& state) {
    Station& s = *g_station;
    for (auto _ : state) {
        auto c = openAsTheCommandDoes(s);
        if (readAndSign(*c, s.settings.sealKey, QString(), 0) != kStoredTests)
            state.SkipWithError("rows missing");
        if (readAndSign(*c, s.settings.sealKey, QString(), 0, QStringLiteral("testflags"),
                        QStringLiteral("Serialno, Testdate, Vehicle, PhotoHash, Band1, Band2, Band3, Band4, "
                                       "Smoke, Kinds, Reasons, Seq, Tag")
                            .split(QStringLiteral(", "))) != kStoredTests)
            state.SkipWithError("flag rows missing");
    }
}

// The start-up's check after a week of tests: the last check ended kSinceLastStart seals before the end.
void BM_StartupCheck(benchmark::State& state) {
    Station& s = *g_station;
    fx::db::Connection& c = *s.main;
    const qint64 last = c.first(QStringLiteral("SELECT max(Seq) FROM testseal")).value(0).toLongLong();
    const fx::db::Row from =
        c.first(QStringLiteral("SELECT Seq, Link FROM testseal WHERE Seq = ?"), {last - kSinceLastStart});
    for (auto _ : state) {
        state.PauseTiming();
        c.exec(QStringLiteral("DELETE FROM sealstate"));
        c.exec(QStringLiteral("INSERT INTO sealstate (CheckedSeq, CheckedLink) VALUES (?, ?)"),
               {from.value(0), from.value(1)});
        state.ResumeTiming();
        if (fx::seal::VerifyNewSeals(c, s.settings.sealKey, true) != 0)
            state.SkipWithError("the station does not verify");
    }
}

void BM_StartupCheckFloor(benchmark::State& state) {
    Station& s = *g_station;
    fx::db::Connection& c = *s.main;
    const qint64 rowid = c.first(QStringLiteral("SELECT max(rowid) FROM reading")).value(0).toLongLong();
    for (auto _ : state)
        if (readAndSign(c, s.settings.sealKey, QStringLiteral("WHERE rowid > ?"), rowid - kSinceLastStart) !=
            kSinceLastStart)
            state.SkipWithError("rows missing");
}

BENCHMARK(BM_Verify)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);
BENCHMARK(BM_VerifyFloor)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_StartupCheck)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupCheckFloor)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_station = makeStation(kStoredTests);
    fx::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double verify = reporter.minMs("BM_Verify/"), floor = reporter.minMs("BM_VerifyFloor");
    std::printf(
        "--verify, %d signed tests with their flag rows: %.0f ms; floor (one statement reading the sealed "
        "columns of every test, one reading every flag row, and an HMAC of each): %.0f ms; ratio %.2f (goal: "
        "within 1.5)\n",
        kStoredTests, verify, floor, fx::bench::ratio(verify, floor));
    const double check = reporter.ms("BM_StartupCheck/"), checkFloor = reporter.ms("BM_StartupCheckFloor");
    std::printf(
        "start-up seal check of %d tests stored since the last start, %d stored: %.1f us per test; "
        "floor (the same statement and HMAC over those tests): %.1f us; ratio %.2f (goal: within 1.5)\n",
        kSinceLastStart, kStoredTests, check * 1e3 / kSinceLastStart, checkFloor * 1e3 / kSinceLastStart,
        fx::bench::ratio(check, checkFloor));
    benchmark::Shutdown();
    delete g_station;
    return 0;
}
