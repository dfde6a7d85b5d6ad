// The system-measuring pieces against the frame's analysis (FFT method, both channels windowed
// and transformed, power and cross spectra), timed alternately in the same run on noise and
// the same noise 48 samples later, HANI: finding the delay over two blocks of N = 65536, and
// smoothing (magnitude and complex transfer function) and group delay over the lines of
// N = 16384. The counter is each piece's time over the analysis'.
#include "analysis/group_delay.h"
#include "measure/delay_finder.h"
#include "measure/octave_smoothing.h"
#include "support/analyzer_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace {

using tavo::Analyzer;
using tavo::test::Bench;
using Clock = std::chrono::steady_clock;

void prepare(Analyzer& a, int n) {
    a.setframelength(n);
    a.setmethod("FFT");
    a.rectime = n / 48000.0;
    a.settiming();
    a.cmdwin_click(1);
    std::mt19937 rng(1);
    std::normal_distribution<double> g(0, 0.3);
    std::vector<double> x(static_cast<std::size_t>(n) + 48);
    for (double& v : x) v = g(rng);
    for (int i = 0; i < n; ++i) {
        a.wave(i, 0) = x[static_cast<std::size_t>(i) + 48];
        a.wave(i, 1) = x[static_cast<std::size_t>(i)];
    }
    a.analyseframe();
}

// Times piece() after each analysis of the frame; returns nothing, sets the counters.
template <typename Piece> void overAnalysis(benchmark::State& state, Analyzer& a, Piece piece) {
    double analysis = 0, measured = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        a.analyseframe();
        const auto t1 = Clock::now();
        piece();
        const auto t2 = Clock::now();
        analysis += std::chrono::duration<double>(t1 - t0).count();
        measured += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["piece_us"] = measured / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio_to_analysis"] = measured / analysis;
}

void BM_DelayFindingOverAnalysis(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Bench b;
    prepare(b.a, n);
    tavo::DelayFinder finder(static_cast<std::size_t>(n), 48000);
    overAnalysis(state, b.a, [&] {
        benchmark::DoNotOptimize(finder.find(b.a.wave.column(0), b.a.wave.column(1)));
    });
}
BENCHMARK(BM_DelayFindingOverAnalysis)->Arg(65536)->Unit(benchmark::kMicrosecond);

void BM_SmoothingOverAnalysis(benchmark::State& state) {
    const int n = 16384;
    Bench b;
    prepare(b.a, n);
    const std::size_t k = static_cast<std::size_t>(b.a.nline);
    tavo::OctaveSmoothing smoothing(static_cast<int>(state.range(0)));
    std::vector<double> magnitude(k + 1), smoothMagnitude(k + 1);
    std::vector<std::complex<double>> h(k + 1), smoothH(k + 1);
    overAnalysis(state, b.a, [&] {
        for (std::size_t i = 0; i <= k; ++i) {
            magnitude[i] = std::sqrt(b.a.pwrsp(static_cast<int>(i), 1));
            h[i] = std::complex<double>(b.a.crsre(static_cast<int>(i)),
                                        b.a.crsim(static_cast<int>(i))) /
                   b.a.pwrsp(static_cast<int>(i), 0);
        }
        smoothing.smoothMagnitude(magnitude.data(), k, smoothMagnitude.data());
        smoothing.smoothComplex(h.data(), k, smoothH.data());
        benchmark::DoNotOptimize(smoothMagnitude.data());
        benchmark::DoNotOptimize(smoothH.data());
    });
}
BENCHMARK(BM_SmoothingOverAnalysis)->Arg(3)->Arg(48)->Unit(benchmark::kMicrosecond);

void BM_GroupDelayOverAnalysis(benchmark::State& state) {
    const int n = 16384;
    Bench b;
    prepare(b.a, n);
    const std::size_t k = static_cast<std::size_t>(b.a.nline);
    tavo::GroupDelay groupDelay;
    std::vector<std::complex<double>> h(k + 1);
    overAnalysis(state, b.a, [&] {
        for (std::size_t i = 0; i <= k; ++i)
            h[i] = std::complex<double>(b.a.crsre(static_cast<int>(i)),
                                        b.a.crsim(static_cast<int>(i))) /
                   b.a.pwrsp(static_cast<int>(i), 0);
        groupDelay.update(h.data(), k, b.a.df);
        benchmark::DoNotOptimize(groupDelay.delayMs().data());
    });
}
BENCHMARK(BM_GroupDelayOverAnalysis)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
