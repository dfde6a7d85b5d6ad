// Arrays read as recordings: strides, float32, values that are no numbers, and the analysis
// of arrays against that of the same samples from a file.

#include "cli/engine_setup.h"
#include "python/array_stream.h"
#include "python/recording_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace tavo::python {
namespace {

// Fills n finite values in [-1, 1] from the sine of i·i taken modulo 977, so neighbouring samples
// differ and any point read from the wrong index fails an exact comparison.
std::vector<double> ramp(std::size_t n) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = std::sin(0.01 * static_cast<double>(i * i % 977));
    return v;
}

// Reads the whole stream in pieces of piece points.
std::vector<double> drain(ArrayStream& s, std::size_t piece, std::vector<double>* b = nullptr) {
    // Both buffers are filled on every read even when b is null; only the points each read reports
    // are kept, and the loop ends on the first read that returns 0.
    std::vector<double> out, pa(piece), pb(piece);
    for (std::size_t got; (got = s.read(pa.data(), pb.data(), piece)) > 0;) {
        out.insert(out.end(), pa.begin(), pa.begin() + static_cast<std::ptrdiff_t>(got));
        if (b) b->insert(b->end(), pb.begin(), pb.begin() + static_cast<std::ptrdiff_t>(got));
    }
    return out;
}

TEST(ArrayStream, ReadsStridedReversedAndSinglePrecisionChannelsInPlace) {
    // Each case below is read with pieces of 1, 7 and 4096 points, so reads that split the array
    // at every point, at odd offsets and all at once must give the same values.
    const std::vector<double> source = ramp(3000);
    // Every third value of the first 3000, as a column of a three-column array gives them.
    std::vector<double> third;
    for (std::size_t i = 0; i < source.size(); i += 3) third.push_back(source[i]);
    // The float copy is rounded, so its expected values are widened from the floats themselves
    // rather than taken from source.
    std::vector<float> single(source.begin(), source.end());

    struct Case {
        ArrayChannel channel;
        std::vector<double> expected;
    };
    std::vector<double> reversed(source.rbegin(), source.rend());
    std::vector<double> widened(single.begin(), single.end());
    // Three-column layout: 1000 points at stride 3 from the start; reversed: stride -1 from the
    // last element over all 3000; single: the float flag set with stride 1.
    const Case cases[] = {
        {{source.data(), false, 1000, 3, "a"}, third},
        {{source.data() + source.size() - 1, false, source.size(), -1, "a"}, reversed},
        {{single.data(), true, single.size(), 1, "a"}, widened},
    };
    for (const Case& c : cases) {
        for (std::size_t piece : {1u, 7u, 4096u}) {
            ArrayStream s(c.channel, {}, 1000);
            EXPECT_EQ(s.channels(), 1);
            EXPECT_EQ(drain(s, piece), c.expected) << "piece " << piece;
            EXPECT_TRUE(s.failure().empty());
            EXPECT_DOUBLE_EQ(s.progress(), 1);
        }
    }
}

TEST(ArrayStream, StopsBeforeAValueThatIsNoNumberAndNamesIt) {
    struct Case {
        const char* channel;
        std::size_t at;
        double value;
        const char* said;
    };
    const Case cases[] = {
        {"a", 2500, std::numeric_limits<double>::quiet_NaN(), "a[2500] is NaN"},
        {"b", 0, std::numeric_limits<double>::infinity(), "b[0] is infinite"},
        {"b", 2999, -std::numeric_limits<double>::infinity(), "b[2999] is infinite"},
    };
    // The bad value lands in channel a or b at index at; both channels must stop there together.
    for (const Case& c : cases) {
        std::vector<double> a = ramp(3000), b = ramp(3000);
        (c.channel[0] == 'a' ? a : b)[c.at] = c.value;
        ArrayStream s({a.data(), false, a.size(), 1, "a"}, {b.data(), false, b.size(), 1, "b"},
                      1000);
        std::vector<double> gotB;
        const std::vector<double> gotA = drain(s, 1000, &gotB);
        // Reading ends just before the bad index, so a NaN at a[2500] gives 2500 points and an
        // infinity at b[0] gives none of either channel.
        EXPECT_EQ(gotA.size(), c.at) << c.said;
        EXPECT_EQ(gotB.size(), c.at) << c.said;
        // rfind at position 0 checks that the failure message starts with the expected text.
        EXPECT_EQ(s.failure().rfind(c.said, 0), 0u) << s.failure();
    }
}

TEST(RecordingAnalysis, ArraysAndTheSameSamplesFromATextFileGiveTheSameNumbers) {
    const std::vector<double> a = ramp(5000);
    std::vector<double> b(a.size());
    // b is a filtered copy of a; b[0] stays 0 because it has no earlier sample.
    for (std::size_t i = 1; i < b.size(); ++i) b[i] = 0.5 * a[i] + 0.25 * a[i - 1];
    const auto path = std::filesystem::temp_directory_path() / "tavo_pairs_test.txt";
    {
        std::ofstream f(path);
        // Seventeen significant digits write each double so it reads back to the same value, which
        // the exact comparisons below rely on.
        f.precision(17);
        // The first line holds 8000, the same value given to the arrays' stream.
        f << 8000 << "\n";
        for (std::size_t i = 0; i < a.size(); ++i) f << a[i] << "," << b[i] << "\n";
    }
    // The closing brace above closed the file stream, so the file is complete before it is opened
    // here.
    for (const char* method : {"fast", "fft"}) {
        const cli::Options o = analysisSettings(512, method, "HANI", "pwr", 256, 0, -1);
        ArrayStream arrays({a.data(), false, a.size(), 1, "a"}, {b.data(), false, b.size(), 1, "b"},
                           8000);
        const Analysis fromArrays = analyzeRecording(arrays, nullptr, o);
        auto file = openRecording(path.string(), true, false);
        const Analysis fromFile = analyzeRecording(*file, nullptr, o, path.string());
        // With 512-point frames stepped by 256: (5000 − 512) / 256 + 1 = 17 + 1 = 18 frames.
        EXPECT_EQ(fromArrays.frames, (5000 - 512) / 256 + 1);
        EXPECT_EQ(fromArrays.pwrsp[1], fromFile.pwrsp[1]) << method;
        EXPECT_EQ(fromArrays.crsim, fromFile.crsim) << method;
        EXPECT_EQ(fromArrays.corr[2], fromFile.corr[2]) << method;
        EXPECT_EQ(savedFrameText(fromArrays, "XFER", -1, 1),
                  savedFrameText(fromFile, "XFER", -1, 1));
    }
    std::filesystem::remove(path);
}

TEST(RecordingAnalysis, RefusesWhatTheBatchProgramRefuses) {
    const std::vector<double> a = ramp(300);
    // 300 points cannot fill one 512-point frame, so analysis must throw a Value error instead of
    // giving empty results.
    ArrayStream shortOne({a.data(), false, a.size(), 1, "a"}, {}, 1000);
    const cli::Options o = analysisSettings(512, "fft", "RECT", "pwr", 0, 0, -1);
    try {
        analyzeRecording(shortOne, nullptr, o);
        FAIL() << "a recording shorter than a frame was analyzed";
    } catch (const AnalysisError& e) {
        EXPECT_EQ(e.kind, AnalysisError::Kind::Value);
        EXPECT_NE(std::string(e.what()).find("no complete frame of 512 points"), std::string::npos);
    }
    struct Refused {
        long long n;
        const char *method, *window, *average;
    };
    // Each of these settings must be rejected when the settings are built, before any recording is
    // read.
    for (const Refused& r : {Refused{1000, "fft", "RECT", "pwr"},
                             {2048, "normal", "RECT", "pwr"},
                             {256, "fast", "FORC:200-100", "pwr"},
                             {256, "fast", "FORC:", "pwr"},
                             {256, "fast", "RECT", "mean"},
                             {256, "dft", "RECT", "pwr"}})
        EXPECT_THROW(analysisSettings(r.n, r.method, r.window, r.average, 0, 0, -1), AnalysisError)
            << r.n << " " << r.method << " " << r.window << " " << r.average;
    try {
        openRecording("/nonexistent/tavo.wav", false, false);
        FAIL();
    } catch (const AnalysisError& e) {
        // A file that cannot be opened gives a Read error with code 76, and its message starts
        // with the path.
        EXPECT_EQ(e.kind, AnalysisError::Kind::Read);
        EXPECT_EQ(e.code, 76);
        EXPECT_EQ(std::string(e.what()).rfind("/nonexistent/tavo.wav: ", 0), 0u) << e.what();
    }
}

} // namespace
} // namespace tavo::python
