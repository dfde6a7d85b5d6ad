// tavo-analyze reads the sound files beyond 8/16-bit PCM WAVE (wider PCM, float, the
// extensible header, FLAC, AIFF) with the same samples as the 16-bit WAVE file they were made
// from, and says in the user's language why it refuses the others.
#include "cli_fixtures.h"
#include "files/sound_fixtures.h"

#include <cctype>
#include <gtest/gtest.h>

namespace tavo::test {
namespace {

class SoundInput : public ::testing::Test {
  protected:
    TempDir dir;
};

// Each coding is written from the same samples as the 16-bit WAVE reference. It must read back to
// bit-equal values, both for one channel's samples and for a result that uses both channels.
TEST_F(SoundInput, EveryCodingGivesTheSameFramesAsSixteenBitWave) {
    const int points = 3000;
    const std::vector<int> s = stereoSamples(points);
    WaveSpec w = spec(2, 1, 16, pcm16(s));
    const std::string ref = dir.file("ref.wav");
    writeWave(ref, w);
    // One frame starting at point 1000 with no averaging, so the values are that frame's own. TIME
    // shows its raw samples.
    const std::string frame = " --start 1000 --frames 1 --average none";
    const std::string timeB = " --mode TIME --channel B" + frame;
    const std::string xfer = " --mode XFER --view REAL" + frame;
    const ProgramRun refTime = analyze(dir, quoted(ref) + timeB);
    const ProgramRun refXfer = analyze(dir, quoted(ref) + xfer);
    ASSERT_EQ(refTime.code, 0) << refTime.err;
    ASSERT_EQ(refXfer.code, 0) << refXfer.err;
    // The reference itself holds the samples: ChB of the frame at 1000.
    const std::vector<double> v = values(refTime.out);
    ASSERT_EQ(v.size(), 256u);
    // Value 5 is ChB at point 1005: interleaved index 2·1005 + 1, divided by 32768. Dividing by a
    // power of two is exact in double, so EXPECT_EQ can be used.
    EXPECT_EQ(v[5], s[2 * 1005 + 1] / 32768.0);

    for (const FormatCase& f : kFormats) {
        const std::string p = dir.file(f.file);
        f.write(p, s, 2);
        const ProgramRun time = analyze(dir, quoted(p) + timeB);
        ASSERT_EQ(time.code, 0) << f.name << ": " << time.err;
        // Empty stderr: reading these codings must raise no warning.
        EXPECT_EQ(time.err, "") << f.name;
        EXPECT_EQ(values(time.out), v) << f.name;
        const ProgramRun x = analyze(dir, quoted(p) + xfer);
        ASSERT_EQ(x.code, 0) << f.name << ": " << x.err;
        EXPECT_EQ(values(x.out), values(refXfer.out)) << f.name;
    }
}

// A 24-bit FLAC for ChA and a 64-bit float WAVE for ChB, read as a pair. Together they must give
// the same transfer function as the stereo reference.
TEST_F(SoundInput, TwoMonoFilesOfDifferentCodings) {
    const std::vector<int> s = stereoSamples(2000);
    std::vector<int> a, b;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        a.push_back(s[i]);
        b.push_back(s[i + 1]);
    }
    const std::string ref = dir.file("ref.wav");
    writeWave(ref, spec(2, 1, 16, pcm16(s)));
    const std::string fa = dir.file("a.flac"), fb = dir.file("b.wav");
    writeSound(fa, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1, kRate, scaled(a, 16));
    writeWave(fb, spec(1, 3, 64, float64(asDoubles(b))));
    const std::string args = " --mode XFER --view IMAG --frames 3";
    const ProgramRun one = analyze(dir, quoted(ref) + args);
    const ProgramRun two = analyze(dir, quoted(fa) + " " + quoted(fb) + args);
    ASSERT_EQ(one.code, 0) << one.err;
    ASSERT_EQ(two.code, 0) << two.err;
    // Exact equality, so the two mono files are read with exactly the stereo reference's values.
    EXPECT_EQ(values(two.out), values(one.out));
}

struct RefusalCase {
    const char* name;
    const char* file;
    const char* locale;
    const char* message; // after "tavo-analyze: PATH: "
};

// The message follows the locale: C and C.UTF-8 give English, ja_JP.UTF-8 Japanese.
const RefusalCase kRefusals[] = {
    {"unsupported, English", "notes.flac", "C.UTF-8", "This file format is not supported"},
    {"unsupported, Japanese", "notes.flac", "ja_JP.UTF-8", "この形式のファイルは読み込めません"},
    {"four channels, English", "four.wav", "en_US.UTF-8",
     "This file has 4 channels; at most two can be read"},
    {"four channels, Japanese", "four.wav", "ja_JP.UTF-8",
     "このファイルは4チャンネルです; 読み込めるのは2チャンネルまでです"},
    {"damaged WAVE", "junk.wav", "C", "This WAVE file is not valid"},
};

class SoundRefusal : public ::testing::TestWithParam<RefusalCase> {
  protected:
    TempDir dir;
};

// A refused input ends with code 3, nothing on stdout, and exactly one stderr line: "tavo-analyze:
// PATH: message".
TEST_P(SoundRefusal, SaysWhyAndEndsWithTheInputCode) {
    const RefusalCase& c = GetParam();
    const std::string p = dir.file(c.file);
    const std::string name = c.file;
    // notes.flac holds text, so its .flac name alone does not make it readable.
    if (name == "notes.flac") dir.write(c.file, textData(1000, ramp(300)));
    if (name == "four.wav") writeWave(p, spec(4, 1, 24, pcm24(reference(300, 4))));
    if (name == "junk.wav") dir.write(c.file, std::string("RIFF1234WAVEjunkjunkjunk"));
    const ProgramRun r = analyze(dir, quoted(p) + " --mode SPEC", "", c.locale);
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tavo-analyze: " + p + ": " + c.message + "\n");
}

// Test names may hold only letters, digits and '_', so "unsupported, English" becomes
// "unsupported__English".
INSTANTIATE_TEST_SUITE_P(Cases, SoundRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

} // namespace
} // namespace tavo::test
