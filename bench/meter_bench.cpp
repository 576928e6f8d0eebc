// Decoding a full ten-trial result block, next to the time the same bytes take on the line at 4800 baud.
#include "meter/TelegramCodec.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QByteArray tenTrialBlock() {
    auto t = [](const QByteArray& text) { return '#' + text + '\x1A'; };
    QByteArray b = t("PT06007502500") + t("TS0") + t("TA482153");
    for (int n = 10; n >= 1; --n)
        b += t("TR" + QByteArray::number(n).rightJustified(2, '0') + "466146075423771507" + "4");
    return b;
}

void SeperateDataTenTrials(benchmark::State& state) {
    const QByteArray block = tenTrialBlock();
    fx::TrialValues tv;
    fx::meter::ReceiveState rs;
    for (auto _ : state) {
        tv.reset();
        rs.receiveText = block;
        benchmark::DoNotOptimize(fx::meter::SEPERATE_DATA(rs, tv).decoded);
    }
    // 10 bits a character (start, 8 data, stop) at 4800 baud.
    const double lineNs = block.size() * 10.0 / 4800.0 * 1e9;
    state.counters["block_bytes"] = static_cast<double>(block.size());
    state.counters["line_floor_ns"] = lineNs;
}
BENCHMARK(SeperateDataTenTrials);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const QByteArray block = tenTrialBlock();
    std::printf("SEPERATE_DATA on a ten-trial block of %lld bytes; the line floor at 4800 baud is %.0f ns\n",
                static_cast<long long>(block.size()), block.size() * 10.0 / 4800.0 * 1e9);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
