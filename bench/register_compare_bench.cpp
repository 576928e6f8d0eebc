// The chain's register: the comparison of a large station's chain (FX_BENCH_TESTS signed tests, default
// 200 000) with the register's copy, which the background sync makes once an interval and --verify once, in
// a private PostgreSQL 15 server. By ranges (the register's sums of each range of the chain against the
// station's, nothing else read when they agree) with one test in a hundred remarked after it reached the
// register (whose values are compared with the station's row) and with none, next to the whole comparison it
// replaced (every row of the centre read from the server) and to its floor, the station's own read of its
// seals that any comparison makes. Needs root (the server runs as the postgres user).
#include "platform/pg/Pg.h"
#include "sync/RegisterServer.h"
#include "sync/RegisterSync.h"
#include "sync/RowJson.h"

#include "BenchFigures.h"
#include "PgServer.h"
#include "RegisterStation.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QHash>

#include <cstdio>
#include <memory>

namespace {

const int kStoredTests = fx::bench::storedTests(200000);
const QString kCentre = QStringLiteral("KA01");
const QString kRole = QStringLiteral("centre_ka01");

fx::bench::RegisterStation* g_station = nullptr;
std::unique_ptr<fx::pg::Connection> g_server; // as the centre's role
std::unique_ptr<fx::pg::Connection> g_admin;  // as the register's administrator

// One test in `every` (by its place in the chain) counted by the register as remarked after it first
// arrived, as its own trigger counts the program's own changes; 0: none.
void markRemarked(int every) {
    g_admin->exec(QStringLiteral("ALTER TABLE register_test DISABLE TRIGGER USER"));
    g_admin->exec(QStringLiteral("UPDATE register_test SET own_changes = n FROM (SELECT serialno AS s, "
                                 "CASE WHEN $1 > 0 AND seal_seq % $1 = 0 THEN 1 ELSE 0 END AS n FROM "
                                 "register_test) m WHERE serialno = m.s AND own_changes <> m.n"),
                  {every});
    g_admin->exec(QStringLiteral("ALTER TABLE register_test ENABLE TRIGGER USER"));
    g_admin->exec(QStringLiteral("VACUUM ANALYZE register_test"));
}

// The whole comparison as it was: every row of the centre from the server, each station seal against it.
int compareWhole() {
    const fx::pg::Result r =
        g_server->exec(QStringLiteral("SELECT serialno, seal_seq, seal_link, seal_tag FROM "
                                      "register_test WHERE centre_code = upper($1)"),
                       {kCentre});
    QHash<QString, QStringList> held;
    for (int i = 0; i < r.rows(); ++i)
        held.insert(r.text(i, QStringLiteral("serialno")),
                    {r.text(i, QStringLiteral("seal_seq")), r.text(i, QStringLiteral("seal_link")),
                     r.text(i, QStringLiteral("seal_tag"))});
    int differs = 0;
    for (const fx::db::Row& s : g_station->main->query(QStringLiteral(
             "SELECT Serialno, Seq, Link, Tag, Archived FROM testseal WHERE Ver > 0 ORDER BY Seq"))) {
        const auto it = held.constFind(s.text(0));
        if (it == held.constEnd()) continue;
        differs += it->at(0) != s.text(1) || it->at(1) != s.text(2) || it->at(2) != s.text(3);
    }
    return differs;
}

// Arg: one test in how many remarked after it reached the register (0: none).
void BM_CompareByRanges(benchmark::State& state) {
    markRemarked(int(state.range(0)));
    int read = 0;
    for (auto _ : state)
        if (!fx::sync::DiffersFromRegister(*g_station->main, *g_server, &read).isEmpty())
            state.SkipWithError("the register's copy differs");
    state.counters["rows read"] = read;
}

void BM_CompareWhole(benchmark::State& state) {
    for (auto _ : state)
        if (compareWhole() != 0) state.SkipWithError("the register's copy differs");
}

// The floor: the station's read of its seals, which every comparison makes.
void BM_StationSeals(benchmark::State& state) {
    for (auto _ : state) {
        fx::db::Statement st = g_station->main->prepare(
            QStringLiteral("SELECT Serialno, Seq, Link, Tag FROM testseal WHERE Ver > 0 AND Seq > 0"));
        sqlite3_stmt* const h = st.handle();
        qint64 n = 0;
        while (st.step())
            n += sqlite3_column_bytes(h, 0) + sqlite3_column_int64(h, 1) + sqlite3_column_bytes(h, 2) +
                 sqlite3_column_bytes(h, 3);
        benchmark::DoNotOptimize(n);
    }
}

BENCHMARK(BM_CompareByRanges)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_CompareWhole)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_StationSeals)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// COPY's text form of one field (the seals are hex and the serial numbers plain).
QByteArray field(const QVariant& v) {
    return v.isNull() ? QByteArray("\\N") : v.toString().toUtf8();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QString why;
    if (!fx::test::PgServer::possible(&why)) {
        std::printf("register_compare_bench: skipped: %s\n", qPrintable(why));
        return 0;
    }
    fx::test::PgServer& server = fx::test::PgServer::shared();
    if (!server.ok()) {
        std::fprintf(stderr, "register_compare_bench: %s\n", qPrintable(server.error()));
        return 1;
    }
    g_station = new fx::bench::RegisterStation(kStoredTests, kCentre, kRole, "bench-Pw1");
    // The register holding every seal of the station, put in by COPY as its administrator (the register's
    // own triggers keep its sums as for rows a sync writes).
    const QString su = server.createDatabase();
    {
        auto admin = fx::pg::Connection::open(su);
        fx::sync::InitRegister(*admin, {kCentre}, g_station->passfile);
        // Each test's row as the sync writes it (COPY's text form doubles the backslashes of its JSON).
        QByteArray rows;
        fx::db::Statement st = g_station->main->prepare(
            QStringLiteral("SELECT s.Serialno, s.Seq, s.Link, s.Tag, r.* FROM testseal s JOIN reading r ON "
                           "r.Serialno = s.Serialno WHERE s.Ver > 0 ORDER BY s.Seq"));
        const fx::sync::RowJson json(st.handle(), 4);
        while (st.step()) {
            const fx::db::Row s = st.row();
            rows += kCentre.toUtf8() + '\t' + field(s.value(0)) + '\t' +
                    json.json(st.handle()).replace("\\", "\\\\") + '\t' + field(s.value(1)) + '\t' +
                    field(s.value(2)) + '\t' + field(s.value(3)) + '\n';
        }
        admin->copyIn(QStringLiteral("COPY register_test (centre_code, serialno, test, seal_seq, seal_link, "
                                     "seal_tag) FROM STDIN"),
                      rows);
        admin->exec(QStringLiteral("ANALYZE register_test"));
    }
    g_admin = fx::pg::Connection::open(su);
    g_server = fx::pg::Connection::open(
        QString(su).replace(QStringLiteral("user=postgres"), QStringLiteral("user=") + kRole),
        g_station->passfile);

    fx::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double remarked = reporter.minMs("BM_CompareByRanges/100"),
                 ranges = reporter.minMs("BM_CompareByRanges/0"), whole = reporter.minMs("BM_CompareWhole"),
                 floor = reporter.minMs("BM_StationSeals");
    std::printf(
        "the comparison of %d signed tests with the register: by ranges with one test in a hundred "
        "remarked after it reached the register %.0f ms (their %d rows' values read and compared), "
        "with none %.0f ms (none of the register's rows read), the whole comparison %.0f ms; floor "
        "(the station's read of its seals) %.0f ms; ratio remarked %.2f, by ranges %.2f, whole %.2f\n",
        kStoredTests, remarked, kStoredTests / 100, ranges, whole, floor, fx::bench::ratio(remarked, floor),
        fx::bench::ratio(ranges, floor), fx::bench::ratio(whole, floor));
    benchmark::Shutdown();
    g_server.reset();
    g_admin.reset();
    delete g_station;
    return 0;
}
