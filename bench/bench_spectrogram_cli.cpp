// tavo-analyze's spectrogram picture of a long stereo recording beside the same program's
// plain analysis of it (same N and hop): ten minutes of 48 kHz 16-bit noise and a tone, run
// as a user runs the program. Each iteration times both commands (wall clock); the counter
// ratio is the picture's time over the plain analysis' (the goal: below 2).
#include "stereo_wave_head.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// Ten minutes, written in full (noise does not compress into holes), made once per run.
fs::path longWave(const fs::path& dir) {
    const fs::path path = dir / "ten_minutes.wav";
    const std::uint32_t points = 48000 * 600;
    const std::string head = stereoWaveHead(points);
    std::ofstream out(path, std::ios::binary);
    out << head;
    std::mt19937 rng(1);
    std::normal_distribution<double> noise(0, 2000);
    std::string block;
    for (std::uint32_t i = 0; i < points; ++i) {
        const double tone = 8000 * std::sin(0.1 * i);
        put16(block, static_cast<unsigned>(static_cast<int>(tone + noise(rng))) & 0xFFFF);
        put16(block, static_cast<unsigned>(static_cast<int>(noise(rng))) & 0xFFFF);
        if (block.size() >= (1u << 20)) {
            out << block;
            block.clear();
        }
    }
    out << block;
    return path;
}

double seconds(const std::string& command) {
    const auto t0 = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_spectrogram_vs_plain(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "tavo_bench_spectrogram";
    fs::create_directories(dir);
    const std::string wave = longWave(dir).string();
    const std::string frame =
        " --n " + std::to_string(state.range(0)) + (state.range(1) ? " --method fft" : "");
    const std::string program = std::string(TAVO_ANALYZE) + " '" + wave + "'" + frame;
    const std::string plain = program + " --mode SPEC --out /dev/null";
    const std::string picture = program + " --spectrogram '" + (dir / "s.png").string() + "'";
    double plainTotal = 0, pictureTotal = 0;
    for (auto _ : state) {
        const double p = seconds(plain), s = seconds(picture);
        if (p < 0 || s < 0) {
            state.SkipWithError("tavo-analyze failed");
            break;
        }
        plainTotal += p;
        pictureTotal += s;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["plain_s"] = plainTotal / n;
    state.counters["spectrogram_s"] = pictureTotal / n;
    state.counters["ratio"] = plainTotal > 0 ? pictureTotal / plainTotal : 0;
    fs::remove_all(dir);
}

} // namespace

// N, and 0 the window's Fast transform or 1 FFTW.
BENCHMARK(BM_spectrogram_vs_plain)
    ->Args({256, 0})
    ->Args({1024, 0})
    ->Args({4096, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(3);

BENCHMARK_MAIN();
