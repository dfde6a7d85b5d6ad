// Opening an hour of 48 kHz 16-bit stereo WAVE (690 MB) as a whole recording at N = 65536:
// the reader, the mapping and the first frame analyzed and drawn. The time per open is set
// beside its limit of one second (counter ratio_to_1s, below 1 passes), and the resident
// memory the open and 100 playback steps added is shown in MB.
#include "display/recording_surface.h"
#include "instrument/analyzer.h"
#include "support/resident_memory.h"
#include "support/scripted_host.h"

#include "stereo_wave_head.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kPoints = 48000ull * 3600;

// The header, then the samples: a 1 kHz tone written over the first and last seconds, the
// hour between them sized rather than written (it reads as silence).
std::filesystem::path hourWave() {
    const auto path = std::filesystem::temp_directory_path() / "tavo_bench_hour.wav";
    const std::uint64_t bytes = kPoints * 4;
    const std::string head = stereoWaveHead(kPoints);
    std::string second;
    for (int i = 0; i < 48000; ++i) {
        const int s = (i % 48) < 24 ? 8000 : -8000;
        put16(second, static_cast<unsigned>(s) & 0xFFFF);
        put16(second, static_cast<unsigned>(-s) & 0xFFFF);
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    bool ok =
        fd >= 0 && ::pwrite(fd, head.data(), head.size(), 0) == ssize_t(head.size()) &&
        ::ftruncate(fd, static_cast<off_t>(head.size() + bytes)) == 0 &&
        ::pwrite(fd, second.data(), second.size(), off_t(head.size())) == ssize_t(second.size()) &&
        ::pwrite(fd, second.data(), second.size(), off_t(head.size() + bytes - second.size())) ==
            ssize_t(second.size());
    if (fd >= 0) ::close(fd);
    if (!ok) std::filesystem::remove(path);
    return ok ? path : std::filesystem::path();
}

void BM_OpenHourWaveWhole(benchmark::State& state) {
    const auto path = hourWave();
    if (path.empty()) {
        state.SkipWithError("cannot write the hour file");
        return;
    }
    tavo::test::ScriptedHost host;
    tavo::RecordingSurface lower, upper;
    tavo::Analyzer a(host, lower, upper);
    a.load();
    a.wholerec = true;
    a.setframelength(65536);
    a.filesourcepanel();
    const long before = tavo::test::residentKb();
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        a.inslot = 15;
        a.infile[2] = path.string();
        a.inbase[2] = "hour.wav";
        a.readchosen();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (a.nofile || a.filelast != static_cast<std::int32_t>(kPoints - 1) ||
            !host.messages.empty())
            state.SkipWithError("open failed");
    }
    // Playback over the end of the hour and round to its start (after the timed loop).
    a.cmdstart_click();
    a.panel.hsadress.setValue(a.filelast - 50 * 16384);
    for (int t = 0; t < 100; ++t) a.timred_timer();
    const double perOpen = seconds / static_cast<double>(state.iterations());
    state.counters["open_s"] = perOpen;
    state.counters["limit_s"] = 1.0;
    state.counters["ratio_to_1s"] = perOpen / 1.0;
    state.counters["rss_growth_MB"] =
        static_cast<double>(tavo::test::residentKb() - before) / 1024.0;
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenHourWaveWhole)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
