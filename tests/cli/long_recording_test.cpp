// Recordings far longer than the window's 32,768 points are analyzed to their last frame.
#include "cli_fixtures.h"

#include <gtest/gtest.h>

namespace tavo::test {
namespace {

// Each test writes its recordings into its own directory.
class LongRecording : public ::testing::Test {
  protected:
    TempDir dir;
};

TEST_F(LongRecording, LastFrameOfAHundredThousandPoints) {
    // 100000 points is far past the window's 32768.
    const int points = 100000;
    const std::string rec = stereoWave(dir, "long.wav", points);
    const std::vector<int> s = stereoSamples(points);
    // Frames start every 256 points; the last complete one starts at 389 × 256.
    const ProgramRun r = analyze(dir, quoted(rec) + " --mode TIME --channel B --average none");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<double> v = values(r.out);
    ASSERT_EQ(v.size(), 256u);
    // (100000 − 256) / 256 = 389 in whole frames. A frame at 390 · 256 = 99840 would end at
    // 100096, past the recording.
    const int first = 389 * 256;
    // Index 2 · (first + i) + 1 is ChB in the interleaved samples.
    for (int i = 0; i < 256; ++i)
        ASSERT_DOUBLE_EQ(v[static_cast<std::size_t>(i)],
                         s[2 * static_cast<std::size_t>(first + i) + 1] / 32768.0)
            << i;
}

TEST_F(LongRecording, TimeAverageRunsOverEveryOverlappingFrame) {
    const int points = 50000, n = 512, hop = 100;
    const std::string rec = stereoWave(dir, "long.wav", points);
    const std::vector<int> s = stereoSamples(points);
    const ProgramRun r =
        analyze(dir, quoted(rec) + " --mode TIME --n 512 --hop 100 --average time");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<double> v = values(r.out);
    ASSERT_EQ(v.size(), static_cast<std::size_t>(n));
    // (50000 − 512) / 100 + 1 = 495 frames, every one of which must enter the average.
    const int frames = (points - n) / hop + 1;
    for (int i = 0; i < n; ++i) {
        double sum = 0;
        // Only ChA is summed here, index 2 · point in the interleaved samples.
        for (int f = 0; f < frames; ++f)
            sum += s[2 * static_cast<std::size_t>(f * hop + i)] / 32768.0;
        ASSERT_NEAR(v[static_cast<std::size_t>(i)], sum / frames, 1e-12) << i;
    }
}

TEST_F(LongRecording, TextFilesPastTheWindowsLimit) {
    const int points = 40000;
    std::vector<double> one(points);
    // The text opens with a comment line and the rate 1000, with each pair on its own line.
    std::string pairs = "// two channels\r\n1000\r\n";
    for (int i = 0; i < points; ++i) {
        // i % 997 keeps the single channel a repeating ramp below 1.
        one[static_cast<std::size_t>(i)] = 0.001 * (i % 997);
        pairs += std::to_string(i) + ", " + std::to_string(-i) + "\r\n";
    }
    const std::string single = dir.write("one.txt", textData(1000, one));
    // One 256-point frame from point 39000 ends at 39256, inside the 40000 points.
    const ProgramRun r = analyze(dir, quoted(single) + " --mode TIME --start 39000 --frames 1");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("//sampling[Hz]\r\n1000\r\n"), std::string::npos) << r.out.substr(0, 80);
    const std::vector<double> v = values(r.out);
    ASSERT_EQ(v.size(), 256u);
    for (int i = 0; i < 256; ++i)
        ASSERT_NEAR(v[static_cast<std::size_t>(i)], one[39000u + static_cast<std::size_t>(i)],
                    1e-12);

    const std::string both = dir.write("pairs.txt", pairs);
    const ProgramRun b =
        analyze(dir, quoted(both) + " --columns 2 --mode TIME --channel B --average none --n 1024");
    ASSERT_EQ(b.code, 0) << b.err;
    const std::vector<double> w = values(b.out);
    ASSERT_EQ(w.size(), 1024u);
    // Frames step by N here: (40000 − 1024) / 1024 = 38, so the last starts at 38912.
    const int first = (points - 1024) / 1024 * 1024;
    // The values are integers written in full, so they must come back exact.
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(w[static_cast<std::size_t>(i)], -(first + i));
}

TEST_F(LongRecording, TwoFilesFeedOneChannelEach) {
    WaveSpec mono;
    mono.rate = 8000;
    // i % 30000 keeps every sample inside the 16-bit range.
    std::vector<int> samples(40000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int>(i % 30000);
    mono.data = pcm16(samples);
    const std::string a = dir.write("a.wav", makeWave(mono));
    std::vector<double> text(35000);
    // The text channel counts up in thousandths, so every point's value tells where it came from.
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<double>(i) / 1000;
    const std::string b = dir.write("b.txt", textData(8000, text));
    for (const int ch : {0, 1}) {
        const ProgramRun r =
            analyze(dir, quoted(a) + " " + quoted(b) + " --mode TIME --average none --channel " +
                             (ch == 0 ? "A" : "B"));
        ASSERT_EQ(r.code, 0) << r.err;
        // The shorter file ends the recording: the last frame starts at 135 × 256.
        const std::vector<double> v = values(r.out);
        ASSERT_EQ(v.size(), 256u);
        // The text file's 35000 points set the end: (35000 − 256) / 256 = 135.
        const std::size_t first = 135 * 256;
        for (std::size_t i = 0; i < 256; ++i)
            ASSERT_NEAR(v[i], ch == 0 ? samples[first + i] / 32768.0 : text[first + i], 1e-12);
    }
}

} // namespace
} // namespace tavo::test
