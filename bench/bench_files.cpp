// Reading a 32,768-point text file and a 32,768-point stereo WAVE file through the readers,
// and 30 MB text files of every line shape (each must load or be refused well within a second).
#include "display/recording_surface.h"
#include "instrument/analyzer.h"
#include "support/scripted_host.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Writes the bytes to a file of that name in the temporary directory in binary mode, so line ends
// stay as given; the unnamed stream closes at the end of its statement, so the file is complete
// before the path is returned.
std::filesystem::path benchFile(const std::string& name, const std::string& bytes) {
    const auto p = std::filesystem::temp_directory_path() / name;
    std::ofstream(p, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

// Appends v least significant byte first, as WAVE headers store numbers: 16 becomes the bytes
// 0x10, 0, 0, 0.
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Same order for the low 16 bits; any higher bits of v are dropped.
void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// One analyzer serves every iteration; each pass sets the slot and file names again, and counts
// the read as failed unless it returns 0 with filelast at 32767, the last index of 32,768 points.
void readFile(benchmark::State& state, const std::string& path, int inslot, bool wave) {
    tavo::test::ScriptedHost host;
    tavo::RecordingSurface lower, upper;
    tavo::Analyzer a(host, lower, upper);
    a.load();
    for (auto _ : state) {
        a.inslot = inslot;
        a.infile = {path, path, path};
        a.inbase = {"f", "f", "f"};
        const int result = wave ? a.readwave() : a.readtext();
        if (result != 0 || a.filelast != 32767) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(a.filedata.column(0));
    }
}

void BM_ReadText32768(benchmark::State& state) {
    std::string s = "TAVO - Ver.1.3β\r\n//sampling[Hz]\r\n 44100\r\n";
    // Values run from -1 up to 0.999 in steps of 0.001 and repeat every 2000 lines, each line
    // ending in CR LF.
    for (int i = 0; i < 32768; ++i) s += std::to_string((i % 2000) * 0.001 - 1) + "\r\n";
    const auto p = benchFile("tavo_bench_32768.txt", s);
    readFile(state, p.string(), 0, false);
    std::filesystem::remove(p);
}

void BM_ReadStereoWave32768(benchmark::State& state) {
    std::string data;
    for (int i = 0; i < 32768; ++i) {
        // Left sample i*3 and right sample -i, both cut to 16 bits, so each stereo frame is 4
        // bytes.
        put16(data, static_cast<unsigned>(i * 3) & 0xFFFF);
        put16(data, static_cast<unsigned>(-i) & 0xFFFF);
    }
    std::string fmt = "fmt ";
    put32(fmt, 16);
    put16(fmt, 1);
    put16(fmt, 2);
    put32(fmt, 44100);
    // Byte rate is the rate times 4 bytes per frame (2 channels of 2 bytes), 176,400; the next
    // field, 4, is that frame size.
    put32(fmt, 44100 * 4);
    put16(fmt, 4);
    put16(fmt, 16);
    std::string body = "WAVE" + fmt + "data";
    put32(body, static_cast<std::uint32_t>(data.size()));
    body += data;
    std::string file = "RIFF";
    // The RIFF size counts everything after it: 4 for WAVE, 24 for the fmt chunk, 8 for the data
    // header and 131,072 data bytes, 131,108 in all.
    put32(file, static_cast<std::uint32_t>(body.size()));
    file += body;
    const auto p = benchFile("tavo_bench_32768.wav", file);
    readFile(state, p.string(), 15, true);
    std::filesystem::remove(p);
}

// The shapes of a 30 MB file: one line of blank-separated numbers, one character repeated
// with no separator, digits with no separator (one huge number), note lines, long notes
// with commas, and ordinary comma-separated pairs.
std::string shapedText(int shape) {
    // 30 << 20 is 31,457,280 bytes; the loops stop at the first size not below it, so a file can
    // run past it by less than one appended piece.
    constexpr std::size_t kSize = 30u << 20;
    std::string s;
    s.reserve(kSize + 64);
    switch (shape) {
    case 0:
        s = "44100";
        while (s.size() < kSize) s += " 0.125 -1.5e-3\t7";
        break;
    case 1:
        s.assign(kSize, 'x');
        break;
    case 2:
        s.assign(kSize, '7');
        break;
    case 3:
        while (s.size() < kSize) s += "a note on its own line\r\n";
        break;
    case 4:
        while (s.size() < kSize) s += std::string(5000, 'w') + ",";
        break;
    default:
        s = "44100\r\n";
        while (s.size() < kSize) s += "0.5,-0.25\r\n";
        break;
    }
    return s;
}

void BM_ReadText30MB(benchmark::State& state) {
    const auto p = benchFile("tavo_bench_shape.txt", shapedText(static_cast<int>(state.range(0))));
    tavo::test::ScriptedHost host;
    tavo::RecordingSurface lower, upper;
    tavo::Analyzer a(host, lower, upper);
    a.load();
    for (auto _ : state) {
        a.inslot = state.range(0) == 5 ? 5 : 0;
        a.infile = {p.string(), p.string(), p.string()};
        a.inbase = {"f", "f", "f"};
        // The result is not checked, since some shapes are meant to be refused; only the read's
        // time counts.
        benchmark::DoNotOptimize(a.readtext());
    }
    // Bytes per iteration are the file's size, so the report gives read throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(p)));
    std::filesystem::remove(p);
}

} // namespace

BENCHMARK(BM_ReadText32768)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadText30MB)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStereoWave32768)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
