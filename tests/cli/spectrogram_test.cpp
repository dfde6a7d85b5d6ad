// tavo-analyze --spectrogram: the table holds every frame's own levels as numpy computes them,
// a chirp's peak follows its frequency, the picture's colours sit where the tone is, an hour
// of recording goes through in bounded memory, and a text pipe gives a table but no picture.
#include "cli_fixtures.h"
#include "measure/colour_map.h"
#include "measure/frequency_rows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace tavo::test {
namespace {

// Splits a CSV line at its commas.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = line.find(',', at);
        out.push_back(line.substr(at, comma - at));
        if (comma == std::string::npos) return out;
        at = comma + 1;
    }
}

std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        out.push_back(text.substr(at, end - at));
    return out;
}

// A decoded 8-bit RGB PNG and its text chunks.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    std::map<std::string, std::string> texts;
    Rgb at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

std::uint32_t be32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// Reads the PNG as any decoder would: chunks, inflate, row filters (the program writes
// filter 0 only; any other one fails the decode).
bool decodePng(const std::string& png, Picture& p) {
    if (png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return false;
    std::string idat;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t size = be32(png, at);
        const std::string type = png.substr(at + 4, 4), data = png.substr(at + 8, size);
        if (type == "IHDR") {
            p.width = static_cast<int>(be32(data, 0));
            p.height = static_cast<int>(be32(data, 4));
            if (data[8] != 8 || data[9] != 2) return false;
        } else if (type == "tEXt") {
            const std::size_t zero = data.find('\0');
            p.texts[data.substr(0, zero)] = data.substr(zero + 1);
        } else if (type == "IDAT") {
            idat += data;
        }
        at += 12 + size;
    }
    const std::size_t row = 1 + 3 * static_cast<std::size_t>(p.width);
    std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(p.height));
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()),
                   static_cast<uLong>(idat.size())) != Z_OK ||
        size != raw.size())
        return false;
    for (int y = 0; y < p.height; ++y) {
        const std::uint8_t* r = raw.data() + static_cast<std::size_t>(y) * row;
        if (r[0] != 0) return false;
        p.rgb.insert(p.rgb.end(), r + 1, r + row);
    }
    return true;
}

class Spectrogram : public ::testing::Test {
  protected:
    TempDir dir;
};

struct ReferenceCase {
    const char* args;
    int n, hop, start, frames;
    const char* window;
    const char* signal;
    const char* tolerance; // of a power, relative ("peak": to the frame's largest); of the
                           // coherence, absolute
};

class SpectrogramReference : public ::testing::TestWithParam<ReferenceCase> {
  protected:
    TempDir dir;
};

TEST_P(SpectrogramReference, EveryFrameAsNumpyComputesIt) {
    const ReferenceCase& c = GetParam();
    const std::string rec = stereoWave(dir, "rec.wav", 20000);
    const std::string csv = dir.file("s.csv");
    const ProgramRun r = analyze(dir, quoted(rec) + " --spectrogram " + quoted(csv) + " " + c.args);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string command =
        std::string(TAVO_PYTHON) + " " + TAVO_SOURCE_DIR + "/tests/cli/spectrogram_reference.py " +
        quoted(rec) + " " + quoted(csv) + " " + std::to_string(c.n) + " " + std::to_string(c.hop) +
        " " + std::to_string(c.start) + " " + std::to_string(c.frames) + " " + c.window + " " +
        c.signal + " " + c.tolerance + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) said += buf;
    EXPECT_EQ(pclose(pipe), 0) << said;
    EXPECT_NE(said.find("largest difference"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpectrogramReference,
    ::testing::Values(
        // The Fast transform's twiddles hold the window's 2π of ten digits, 6.283185307: its
        // lines stray from the exact transform by ~1e-9 of the frame's largest power.
        ReferenceCase{"", 256, 256, 0, 0, "RECT", "ChA", "1e-8 peak"},
        ReferenceCase{"--method normal", 256, 256, 0, 0, "RECT", "ChA", "1e-9"},
        ReferenceCase{"--method normal --window HANI --channel B --hop 100 --start 37 --frames 40",
                      256, 100, 37, 40, "HANI", "ChB", "1e-9"},
        ReferenceCase{"--n 1024 --window HANI --channel cross --hop 512", 1024, 512, 0, 0, "HANI",
                      "COH", "1e-9"},
        ReferenceCase{"--method fft --n 4096 --window HANI --hop 1000", 4096, 1000, 0, 0, "HANI",
                      "ChA", "1e-9"},
        ReferenceCase{"--method fft --n 4096 --mode COH", 4096, 4096, 0, 0, "RECT", "COH", "1e-9"},
        ReferenceCase{"--method fft --n 4096 --channel B --start 5000", 4096, 4096, 5000, 0, "RECT",
                      "ChB", "1e-9"}));

TEST_F(Spectrogram, ChirpPeakFollowsItsFrequency) {
    // 200 Hz rising to 3000 Hz over two seconds at 8 kHz, on ChA.
    const double rate = 8000, seconds = 2, f0 = 200, f1 = 3000;
    const int points = static_cast<int>(rate * seconds);
    std::vector<int> s;
    for (int i = 0; i < points; ++i) {
        const double t = i / rate;
        const double phase = 2 * M_PI * (f0 * t + (f1 - f0) * t * t / (2 * seconds));
        s.push_back(static_cast<int>(std::lround(20000 * std::sin(phase))));
        s.push_back(0);
    }
    WaveSpec w;
    w.chans = 2;
    w.rate = static_cast<std::uint32_t>(rate);
    w.data = pcm16(s);
    const std::string rec = dir.write("chirp.wav", makeWave(w));
    const int n = 256, hop = 128;
    const ProgramRun r =
        analyze(dir, quoted(rec) + " --spectrogram - --window HANI --hop " + std::to_string(hop));
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> lines = textLines(r.out);
    ASSERT_EQ(lines.size(), 2u + (points - n) / hop + 1);
    const double df = rate / n;
    for (std::size_t row = 2; row < lines.size(); ++row) {
        const std::vector<std::string> v = fields(lines[row]);
        const double centre = std::stod(v[0]) + n / 2 / rate;
        const double expected = (f0 + (f1 - f0) * centre / seconds) / df;
        int peak = 0;
        for (std::size_t k = 1; k < v.size(); ++k)
            if (std::stod(v[k]) > std::stod(v[static_cast<std::size_t>(peak) + 1]))
                peak = static_cast<int>(k) - 1;
        EXPECT_LE(std::fabs(peak - expected), 1.0) << "row " << row << " at " << v[0] << " s";
    }
}

struct PictureCase {
    const char* args;
    double level; // at the tone's line: dB, or the coherence
    int width;    // of the picture made
};

class SpectrogramPicture : public ::testing::TestWithParam<PictureCase> {
  protected:
    TempDir dir;
};

TEST_P(SpectrogramPicture, ToneColourWhereAndWhenItSounds) {
    // 64 frames of 256 points at 8 kHz: silence, then from frame 32 on a tone at a quarter
    // of the rate (line 64, 2 kHz) whose samples 0, A, 0, −A are exact, so no other line
    // gets power from it beyond the window's own spread.
    const int n = 256, frames = 64;
    std::vector<int> s;
    for (int i = 0; i < n * frames; ++i) {
        const int v = i < n * frames / 2 ? 0 : (i % 4 == 1 ? 16384 : i % 4 == 3 ? -16384 : 0);
        s.push_back(v);
        s.push_back(v);
    }
    WaveSpec w;
    w.chans = 2;
    w.rate = 8000;
    w.data = pcm16(s);
    const std::string rec = dir.write("tone.wav", makeWave(w));
    const std::string png = dir.file("s.png");
    const PictureCase& c = GetParam();
    const ProgramRun r = analyze(dir, quoted(rec) + " --spectrogram " + quoted(png) + " " + c.args);
    ASSERT_EQ(r.code, 0) << r.err;
    Picture p;
    ASSERT_TRUE(decodePng(slurp(png), p));
    ASSERT_EQ(p.width, c.width);
    const bool log = std::string(c.args).find("--log") != std::string::npos;
    const FrequencyRows rows(p.height, 8000.0 / n, 100, log);
    const bool coherence = std::string(c.args).find("cross") != std::string::npos;
    const Rgb tone = colourMap()[static_cast<std::size_t>(
        coherence ? colourIndex(c.level, 0, 1) : colourIndex(c.level, -100, 0))];
    const Rgb bottom = colourMap()[0];
    const int sounding = p.width * 3 / 4, silent = p.width / 4;
    const int toneRow = rows.rowOf(2000), farRow = rows.rowOf(500);
    EXPECT_EQ(p.at(sounding, toneRow), tone);
    EXPECT_EQ(p.at(silent, toneRow), bottom);
    // Two equal channels are fully coherent wherever they have any power at all, even that
    // of rounding; a level is clean only where the power is.
    if (!coherence) {
        EXPECT_EQ(p.at(sounding, farRow), bottom);
    }
    EXPECT_EQ(p.texts["N"], "256");
    EXPECT_EQ(p.texts["Time span"], "0 s to 2.048 s");
    EXPECT_EQ(p.texts["Frequency span"], std::string(log ? "31.25 Hz" : "0 Hz") + " to 3125 Hz" +
                                             (log ? ", logarithmic" : ", linear"));
    EXPECT_EQ(p.texts["Signal"], coherence ? "COH" : "ChA");
    EXPECT_EQ(p.texts["Level range"], coherence ? "coherence 0 to 1" : "-100 dBV to 0 dBV");
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpectrogramPicture,
    ::testing::Values(PictureCase{"--size 32x64", 10 * std::log10(0.25), 32},
                      PictureCase{"--size 32x300 --window HANI --log", 10 * std::log10(0.0625), 32},
                      PictureCase{"--size 1200x50", 10 * std::log10(0.25), 64},
                      PictureCase{"--size 16x40 --window HANI --channel cross", 1.0, 16}));

TEST_F(Spectrogram, HourOfStereoInBoundedMemory) {
    // An hour at 48 kHz, 16-bit stereo: a header, then 660 MB sized rather than written (it
    // reads as silence), with 47 frames of tone at the start.
    const std::uint64_t points = 48000ull * 3600, bytes = points * 4;
    WaveSpec head;
    head.chans = 2;
    head.rate = 48000;
    std::vector<int> tone;
    for (int i = 0; i < 47 * 1024; ++i) {
        tone.push_back(i % 4 == 1 ? 16384 : i % 4 == 3 ? -16384 : 0);
        tone.push_back(0);
    }
    head.data = pcm16(tone);
    head.declaredSize = static_cast<std::int64_t>(bytes);
    const std::vector<std::uint8_t> start = makeWave(head);
    const std::string rec = dir.write("hour.wav", start);
    ASSERT_EQ(::truncate(rec.c_str(), static_cast<off_t>(start.size() - head.data.size() + bytes)),
              0);
    const std::string png = dir.file("hour.png");
    const std::string out = dir.file("out.txt");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::execl(TAVO_ANALYZE, TAVO_ANALYZE, rec.c_str(), "--spectrogram", png.c_str(), "--method",
                "fft", "--n", "1024", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << slurp(out);
    EXPECT_LT(usage.ru_maxrss, 100 * 1024) << "peak resident kB";
    Picture p;
    ASSERT_TRUE(decodePng(slurp(png), p));
    EXPECT_EQ(p.width, 1200);
    EXPECT_EQ(p.height, 400);
    EXPECT_EQ(p.texts["Time span"], "0 s to 3600 s");
    EXPECT_EQ(p.texts["Frames"], std::to_string(points / 1024));
    // The first column holds 141 frames, 47 of them the tone's: a third of its power.
    const FrequencyRows rows(400, 48000.0 / 1024, 400, false);
    const int index = colourIndex(10 * std::log10(0.25 / 3), -100, 0);
    EXPECT_EQ(p.at(0, rows.rowOf(12000)), colourMap()[static_cast<std::size_t>(index)]);
    EXPECT_EQ(p.at(600, rows.rowOf(12000)), colourMap()[0]);
}

// Peak resident kB of tavo-analyze making the spectrogram picture of rec at size.
long pictureRunPeak(const std::string& rec, const std::string& png, const char* size,
                    const std::string& out) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::execl(TAVO_ANALYZE, TAVO_ANALYZE, rec.c_str(), "--spectrogram", png.c_str(), "--size",
                size, "--method", "fft", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

TEST_F(Spectrogram, ALargePictureCostsAboutOneBytePerPixel) {
    // 4096 frames of 256 points, sized rather than written (silence), so that every column of
    // a 4096 pixels wide picture has its frame.
    const std::uint64_t points = 4096ull * 256;
    WaveSpec head;
    head.chans = 1;
    head.rate = 48000;
    head.data = pcm16(std::vector<int>(256, 1000));
    head.declaredSize = static_cast<std::int64_t>(points * 2);
    const std::vector<std::uint8_t> start = makeWave(head);
    const std::string rec = dir.write("long.wav", start);
    ASSERT_EQ(
        ::truncate(rec.c_str(), static_cast<off_t>(start.size() - head.data.size() + points * 2)),
        0);
    const std::string out = dir.file("out.txt");
    const long small = pictureRunPeak(rec, dir.file("small.png"), "64x64", out);
    ASSERT_GT(small, 0) << slurp(out);
    const long large = pictureRunPeak(rec, dir.file("large.png"), "4096x4096", out);
    ASSERT_GT(large, 0) << slurp(out);
    const long pixels = 4096L * 4096L;
    const long png = static_cast<long>(slurp(dir.file("large.png")).size());
    // One colour number a pixel and the packed file; a whole RGB copy (3 bytes a pixel) would
    // not fit.
    EXPECT_LT((large - small) * 1024, pixels + png + pixels / 2)
        << "peak kB " << large << " against " << small << " for a small picture";
    Picture p;
    ASSERT_TRUE(decodePng(slurp(dir.file("large.png")), p));
    EXPECT_EQ(p.width, 4096);
    EXPECT_EQ(p.height, 4096);
}

TEST_F(Spectrogram, TextFromAPipeGivesATableButNoPicture) {
    const std::string text = dir.write("rec.txt", textData(1000, ramp(3000, 0, 0.001)));
    const std::string pipe = "cat " + quoted(text) + " | ";
    const ProgramRun table = analyze(dir, "- --spectrogram -", "", "C", pipe);
    ASSERT_EQ(table.code, 0) << table.err;
    EXPECT_EQ(textLines(table.out).size(), 2u + 3000 / 256);
    const ProgramRun picture =
        analyze(dir, "- --spectrogram " + quoted(dir.file("s.png")), "", "C", pipe);
    EXPECT_EQ(picture.code, 2);
    EXPECT_NE(picture.err.find("give the text as a file"), std::string::npos) << picture.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("s.png")));
    // As a file its length is counted first: eleven frames, eleven columns.
    const ProgramRun file = analyze(dir, quoted(text) + " --spectrogram " +
                                             quoted(dir.file("s.png")) + " --size 100x20");
    ASSERT_EQ(file.code, 0) << file.err;
    Picture p;
    ASSERT_TRUE(decodePng(slurp(dir.file("s.png")), p));
    EXPECT_EQ(p.width, 3000 / 256);
}

TEST_F(Spectrogram, TableReplacesTheOldFileOnlyWhenComplete) {
    // 200,000 points give ~780 lines, more than the megabyte the output gathers before its
    // first write, so the failure below comes after the temporary file is written.
    std::string text = textData(1000, ramp(200000, 0, 0.001));
    const std::string good = dir.write("good.txt", text);
    const std::string bad = dir.write("bad.txt", text + "1.0\r\nloud\r\n");
    const std::string csv = dir.write("s.csv", std::string("old\n"));

    const ProgramRun failed = analyze(dir, quoted(bad) + " --spectrogram " + quoted(csv));
    EXPECT_EQ(failed.code, 3) << failed.err;
    EXPECT_NE(failed.err.find("loud"), std::string::npos) << failed.err;
    EXPECT_EQ(slurp(csv), "old\n");
    for (const std::string& name : dir.entries())
        EXPECT_EQ(name.rfind(".tavo-", 0), std::string::npos) << name;

    // A device is written straight through, and a full one ends the run as a failed output.
    std::filesystem::create_symlink("/dev/full", dir.file("full.csv"));
    const ProgramRun full =
        analyze(dir, quoted(good) + " --spectrogram " + quoted(dir.file("full.csv")));
    EXPECT_EQ(full.code, 4) << full.err;
    EXPECT_NE(full.err.find("disk full"), std::string::npos) << full.err;

    const ProgramRun ok = analyze(dir, quoted(good) + " --spectrogram " + quoted(csv));
    ASSERT_EQ(ok.code, 0) << ok.err;
    const std::vector<std::string> lines = textLines(slurp(csv));
    EXPECT_EQ(lines.size(), 2u + 200000 / 256);
    EXPECT_EQ(lines[0], "TAVO spectrogram,ChA,dBV");
    for (const std::string& name : dir.entries())
        EXPECT_EQ(name.rfind(".tavo-", 0), std::string::npos) << name;
}

} // namespace
} // namespace tavo::test
