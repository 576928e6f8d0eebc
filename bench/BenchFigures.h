// Runs the registered benchmarks and keeps each one's time per iteration, so a program can print its figure
// next to the floor it is compared with.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace fx::bench {

class FigureReporter : public benchmark::ConsoleReporter {
public:
    FigureReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.iterations > 0) {
                m_ms[r.benchmark_name()] = r.real_accumulated_time * 1e3 / double(r.iterations);
                m_cpuMs[r.benchmark_name()] = r.cpu_accumulated_time * 1e3 / double(r.iterations);
                if (r.run_type == Run::RT_Iteration) {
                    const double ms = r.real_accumulated_time * 1e3 / double(r.iterations);
                    auto [it, fresh] = m_minMs.try_emplace(r.benchmark_name(), ms);
                    if (!fresh && ms < it->second) it->second = ms;
                }
            }
        ConsoleReporter::ReportRuns(runs);
    }
    // Milliseconds per iteration of the first run whose name starts with `name`; 0 when none ran.
    double ms(const std::string& name) const { return find(m_ms, name); }
    // The least of the repetitions of the first benchmark whose name starts with `name`.
    double minMs(const std::string& name) const { return find(m_minMs, name); }
    // The same in processor time: what the step itself costs, without the waits for the disk.
    double cpuMs(const std::string& name) const { return find(m_cpuMs, name); }

private:
    static double find(const std::map<std::string, double>& figures, const std::string& name) {
        for (const auto& [run, ms] : figures)
            if (run.rfind(name, 0) == 0) return ms;
        return 0.0;
    }
    std::map<std::string, double> m_ms, m_cpuMs, m_minMs;
};

inline double ratio(double figure, double floor) {
    return floor > 0 ? figure / floor : 0.0;
}

// The number of stored tests a benchmark's station holds: FX_BENCH_TESTS (20000, 200000, 700000: ten years
// of a busy station), else the program's own default.
inline int storedTests(int fallback) {
    const char* v = std::getenv("FX_BENCH_TESTS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}

} // namespace fx::bench
