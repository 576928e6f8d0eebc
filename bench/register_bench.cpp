// The chain's register: the first sync of a large station (FX_BENCH_TESTS signed tests, default 200 000) into
// a private PostgreSQL 15 server, next to its floor, a bare COPY of the same rows into the same table as its
// owner; and the delay from a stored test to its row on the server (one sync step of one new test, what the
// background sync adds to its interval). Needs root (the server runs as the postgres user).
#include "platform/pg/Pg.h"
#include "sync/RegisterServer.h"
#include "sync/RegisterSync.h"

#include "BenchFigures.h"
#include "PgServer.h"
#include "RegisterStation.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int kStoredTests = fx::bench::storedTests(200000);
const QString kCentre = QStringLiteral("KA01");
const QString kRole = QStringLiteral("centre_ka01");
const QByteArray kPassword = "bench-Pw1";

fx::bench::RegisterStation* g_station = nullptr;
fx::test::PgServer* g_server = nullptr;

// A fresh register with the centre's role: the superuser's connection string.
QString freshRegister() {
    const QString su = g_server->createDatabase();
    auto admin = fx::pg::Connection::open(su);
    fx::sync::InitRegister(*admin, {kCentre}, g_station->passfile);
    return su;
}

std::unique_ptr<fx::pg::Connection> asStation(const QString& su) {
    return fx::pg::Connection::open(
        QString(su).replace(QStringLiteral("user=postgres"), QStringLiteral("user=") + kRole),
        g_station->passfile);
}

// COPY's text form of one field.
void copyField(QByteArray& out, const QVariant& v) {
    if (v.isNull()) {
        out += "\\N";
        return;
    }
    for (const char c : v.toString().toUtf8()) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

// The register's rows of the synced station, read back from the server in COPY's text form, in chunks.
std::vector<QByteArray> copyChunks(fx::pg::Connection& admin) {
    std::vector<QByteArray> chunks;
    QString after;
    for (;;) {
        const fx::pg::Result r = admin.exec(
            QStringLiteral("SELECT centre_code, serialno, test::text AS test, seal_seq, seal_link, seal_tag "
                           "FROM register_test WHERE serialno > $1 ORDER BY serialno LIMIT 10000"),
            {after});
        if (r.rows() == 0) return chunks;
        QByteArray chunk;
        for (int i = 0; i < r.rows(); ++i) {
            for (int c = 0; c < 6; ++c) {
                if (c) chunk += '\t';
                copyField(chunk, r.value(i, c));
            }
            chunk += '\n';
        }
        after = r.text(r.rows() - 1, QStringLiteral("serialno"));
        chunks.push_back(std::move(chunk));
    }
}

QString g_synced; // the register of the last first sync (the COPY's rows come from it)

void BM_FirstSync(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        g_station->main->exec(QStringLiteral("DELETE FROM registersync"));
        g_synced = freshRegister();
        auto server = asStation(g_synced);
        fx::sync::SyncOptions options;
        options.batch = g_station->settings.syncBatch; // as the program sends them
        if (qEnvironmentVariableIsSet("FX_SYNC_BATCH"))
            options.batch = qEnvironmentVariableIntValue("FX_SYNC_BATCH");
        state.ResumeTiming();
        const int sent = fx::sync::SyncPending(*g_station->main, *server, options).sent;
        if (sent != kStoredTests) state.SkipWithError("not every test went");
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kStoredTests) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BareCopy(benchmark::State& state) {
    auto source = fx::pg::Connection::open(g_synced);
    const std::vector<QByteArray> chunks = copyChunks(*source);
    for (auto _ : state) {
        state.PauseTiming();
        auto admin = fx::pg::Connection::open(freshRegister());
        state.ResumeTiming();
        int rows = 0;
        admin->begin();
        for (const QByteArray& c : chunks)
            rows += admin->copyIn(QStringLiteral("COPY register_test (centre_code, serialno, test, seal_seq, "
                                                 "seal_link, seal_tag) FROM STDIN"),
                                  c);
        admin->commit();
        if (rows != kStoredTests) state.SkipWithError("the COPY did not take every row");
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kStoredTests) * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FirstSync)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_BareCopy)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// A test stored on the synced station and the time until the register's row of it can be read: the
// station's sync step for one new test (connect, check, send, record), as the background sync runs it.
std::vector<double> storedToServer(int samples) {
    std::vector<double> ms;
    auto reader = fx::pg::Connection::open(g_synced);
    fx::db::Connection& main = *g_station->main;
    for (int i = 0; i < samples; ++i) {
        const QString serial = QStringLiteral("DELAY%1").arg(i, 4, 10, QLatin1Char('0'));
        main.exec(
            QStringLiteral("INSERT INTO reading (Jobno, Serialno, Result, Testdate) VALUES (?, ?, 'PASS', "
                           "date('now'))"),
            {900000 + i, serial});
        fx::seal::SealTests(main, g_station->settings.sealKey, {serial});
        QElapsedTimer t;
        t.start();
        auto server = asStation(g_synced);
        fx::sync::SyncPending(main, *server, {});
        const bool there =
            reader->exec(QStringLiteral("SELECT 1 FROM register_test WHERE serialno = $1"), {serial})
                .rows() == 1;
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!there) std::fprintf(stderr, "register_bench: %s did not arrive\n", qPrintable(serial));
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QString why;
    if (!fx::test::PgServer::possible(&why)) {
        std::printf("register_bench: skipped: %s\n", qPrintable(why));
        return 0;
    }
    g_server = &fx::test::PgServer::shared();
    if (!g_server->ok()) {
        std::fprintf(stderr, "register_bench: %s\n", qPrintable(g_server->error()));
        return 1;
    }
    g_station = new fx::bench::RegisterStation(kStoredTests, kCentre, kRole, kPassword);

    fx::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double sync = reporter.minMs("BM_FirstSync"), floor = reporter.minMs("BM_BareCopy");
    std::printf("first --sync of %d signed tests: %.0f ms (%.0f rows/s); floor (a bare COPY of the same rows "
                "into the same table): %.0f ms (%.0f rows/s); ratio %.2f (goal: within 3)\n",
                kStoredTests, sync, sync > 0 ? kStoredTests * 1000.0 / sync : 0.0, floor,
                floor > 0 ? kStoredTests * 1000.0 / floor : 0.0, fx::bench::ratio(sync, floor));
    const std::vector<double> delay = storedToServer(21);
    std::printf("a stored test to its row on the register (one sync step: connect, check, send, record), 21 "
                "tests: median %.1f ms, slowest %.1f ms (the background sync adds up to its interval)\n",
                delay[delay.size() / 2], delay.back());
    benchmark::Shutdown();
    delete g_station;
    return 0;
}
