// The spectrogram window following the live source at 48 kHz, N = 4096 (FFT), both screens
// and the spectrogram shown:
// - LiveWithSpectrogram: one live tick with 1024 new samples (75 % overlap) and the event loop
//   run (analysis, screens, mirror, the spectrogram's new column and its repaint); its share
//   of a core at 48000 / 1024 columns a second, and at the live timer's 100 ticks a second;
// - ColumnAgainstAnalysis: adding one column to the view (the feed's column, the picture's
//   paint and the new column copied into the canvas's image; the canvas is repainted at the
//   display's rate, not per column) timed alternately with its peer, the analysis of
//   that column's frame (both channels' transforms and the power step); the counter is the
//   ratio.
#include "instrument/analyzer.h"
#include "instrument/spectrogram_feed.h"
#include "measure/spectrogram_picture.h"
#include "ui/frm_main.h"
#include "ui/main_window.h"
#include "ui/spectrogram_canvas.h"
#include "ui/spectrogram_window.h"

#include "fed_input.h"
#include "qt_benchmark_main.h"

#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using tavo::Analyzer;
using Clock = std::chrono::steady_clock;

double secondsOf(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

constexpr int kN = 4096;
constexpr int kHop = 1024;

void feed(FedInput& input, std::int64_t& written, int count) {
    std::vector<std::int16_t> block(2 * static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i, ++written) {
        const double t = static_cast<double>(written) / 48000;
        // A sweep on ChA, a tone on ChB: every column differs.
        block[2 * i] = static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * (200 + 500 * t) * t));
        block[2 * i + 1] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 1000 * t));
    }
    input.ring_.write(block.data(), static_cast<std::size_t>(count), 2, {});
}

void BM_LiveWithSpectrogram(benchmark::State& state) {
    tavo::ui::MainWindow window(2.0);
    tavo::ui::FrmMain& frm = window.form();
    Analyzer& a = frm.analyzer();
    FedInput input;
    frm.act([&] {
        a.setframelength(kN);
        a.cmdsecond_click();
        a.cmdspec_click(0);
        a.cmdlive_click(input);
    });
    window.show();
    window.showSpectrogram();
    window.spectrogram().resize(1000, 450);
    QCoreApplication::processEvents();
    auto* timer = frm.findChild<QTimer*>("timlive");
    std::int64_t written = 0;
    feed(input, written, kN);
    double ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        feed(input, written, kHop);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        QMetaObject::invokeMethod(timer, "timeout");
        QCoreApplication::processEvents();
        ticks += secondsOf(Clock::now() - t0);
    }
    const double perTick = ticks / static_cast<double>(state.iterations());
    state.counters["core_share_at_75pc_overlap"] = perTick * 48000.0 / kHop;
    state.counters["core_share_at_100_ticks"] = perTick * 100;
    state.counters["columns"] = window.spectrogram().ring().size();
}
BENCHMARK(BM_LiveWithSpectrogram)->Unit(benchmark::kMicrosecond);

void BM_ColumnAgainstAnalysis(benchmark::State& state) {
    tavo::ui::MainWindow window(2.0);
    tavo::ui::FrmMain& frm = window.form();
    Analyzer& a = frm.analyzer();
    frm.act([&] {
        a.setframelength(kN);
        a.cmdgs_click(0);
        a.cmdgs_click(1);
    });
    frm.act([&] { a.timsmp_timer(); });
    tavo::ui::SpectrogramCanvas canvas;
    canvas.resize(1000, 400);
    canvas.show();
    tavo::SpectrogramFeed columns;
    QCoreApplication::processEvents();
    double view = 0, analysis = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        a.analyseframe();
        const auto t1 = Clock::now();
        columns.follow(a);
        canvas.showColumns(columns.ring(), columns.df(), {}, QStringLiteral("V"));
        const auto t2 = Clock::now();
        analysis += secondsOf(t1 - t0);
        view += secondsOf(t2 - t1);
    }
    state.counters["column_us"] = view / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio_to_analysis"] = view / analysis;
}
BENCHMARK(BM_ColumnAgainstAnalysis)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
