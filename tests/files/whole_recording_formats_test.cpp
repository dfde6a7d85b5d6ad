// Whole recordings in every sound format sox writes here: playing the recording through, every
// frame holds exactly what a reading of the file from its start gives at its points, whether
// the file is read where it lies (libsndfile seeks it exactly) or decoded once to a spool.
#include "chosen_files.h"
#include "file_fixtures.h"
#include "sound_fixtures.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"

#include <sndfile.h>

#include <cstdlib>

namespace tavo::test {
namespace {

// Single quotes for the shell.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

void run(const std::string& command) {
    ASSERT_EQ(std::system((command + " 2>/dev/null").c_str()), 0) << command;
}

// A file's samples read by libsndfile from its start to its end, interleaved, in volts.
struct Decoded {
    int chans = 0;
    std::int64_t points = 0;
    std::vector<double> samples;
};

Decoded decodeWhole(const std::string& path) {
    Decoded d;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return d;
    sf_command(f, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    d.chans = info.channels;
    d.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    d.points = sf_readf_double(f, d.samples.data(), info.frames);
    sf_close(f);
    return d;
}

// Writes the samples of from into to in format through libsndfile's writer; false when
// libsndfile cannot write that format.
bool rewrite(const std::string& from, const std::string& to, int format) {
    const Decoded d = decodeWhole(from);
    SF_INFO info{};
    info.format = format;
    info.channels = d.chans;
    info.samplerate = kRate;
    SNDFILE* f = sf_open(to.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    const sf_count_t put = sf_writef_double(f, d.samples.data(), d.points);
    sf_close(f);
    return put == d.points;
}

struct Format {
    const char* what;
    const char* extension;
    const char* soxOptions; // null: written by libsndfile in libsndfileFormat
    bool stereo;
    int libsndfileFormat = 0;
};

class WholeRecordingFormats : public AnalyzerTest {
  protected:
    KeepCwd cwd; // opening a file moves into its folder
    TempDir dir;
    void SetUp() override { a.wholerec = true; }
    // Opens path (stereo or one channel) as a whole recording and plays it from point 0 round
    // to it again, a quarter frame of n points per tick: every frame must hold the points a
    // reading of the file from its start gives.
    void playThrough(const std::string& path, bool stereo, int n) {
        const Decoded want = decodeWhole(path);
        ASSERT_EQ(want.chans, stereo ? 2 : 1);
        ASSERT_GT(want.points, 100000);

        host.messages.clear();
        chooseFiles(a, stereo ? 15 : 10, {path});
        a.readchosen();
        ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
        ASSERT_FALSE(a.nofile);
        ASSERT_EQ(std::int64_t{a.filelast} + 1, want.points);

        a.cmdstart_click();
        a.fileaddr = 0;
        int frames = 0, wrong = 0;
        std::string firstWrong;
        for (std::int64_t addr = 0;; ++frames) {
            a.timred_timer();
            ASSERT_TRUE(host.messages.empty())
                << "frame at " << addr << ": " << host.messages[0].text;
            ASSERT_FALSE(a.nofile);
            for (int i = 0; i < n; ++i) {
                const auto p = static_cast<std::size_t>((addr + i) % want.points);
                const double chA = want.samples[p * static_cast<std::size_t>(want.chans)];
                const double chB = stereo ? want.samples[p * 2 + 1] : 0;
                if (a.wave(i, 0) != chA || a.wave(i, 1) != chB) {
                    if (wrong++ == 0)
                        firstWrong = "frame at " + std::to_string(addr) + ", point " +
                                     std::to_string(i) + ": " + std::to_string(a.wave(i, 0)) +
                                     " instead of " + std::to_string(chA);
                    break;
                }
            }
            if (a.fileaddr <= addr) break; // round to the start
            addr = a.fileaddr;
        }
        EXPECT_EQ(frames + 1, (want.points + n / 4 - 1) / (n / 4));
        EXPECT_EQ(wrong, 0) << "of " << frames + 1 << " frames; the first " << firstWrong;
    }
};

TEST_F(WholeRecordingFormats, PlaybackFramesEqualASequentialDecode) {
    // Twenty seconds of noise and a tone at 8 kHz: long enough for inexact seeking to show.
    const std::string stereo = dir.file("stereo.wav"), mono = dir.file("mono.wav");
    run("sox -R -n -r 8000 -c 2 -b 16 " + quoted(stereo) +
        " synth 20.0013 whitenoise sine 523 vol 0.5");
    run("sox -R " + quoted(stereo) + " -c 1 " + quoted(mono));
    const Format formats[] = {
        {"WAVE 16-bit PCM", "wav", "-b 16", true},
        {"WAVE 24-bit PCM", "wav", "-b 24", true},
        {"WAVE 32-bit PCM", "wav", "-e signed -b 32", true},
        {"WAVE 32-bit float", "wav", "-e floating-point -b 32", true},
        {"WAVE 64-bit float", "wav", "-e floating-point -b 64", true},
        {"WAVE μ-law", "wav", "-e u-law", true},
        {"WAVE A-law", "wav", "-e a-law", true},
        {"WAVE IMA ADPCM", "wav", "-e ima-adpcm", true},
        {"WAVE MS ADPCM", "wav", "-e ms-adpcm", true},
        {"WAVE GSM 6.10", "wav", "-e gsm-full-rate", false},
        {"Ogg Vorbis", "ogg", "", true},
        {"FLAC with a seek table", "flac", "", true},
        {"AIFF", "aiff", "", true},
        {"AIFF-C float", "aifc", "-e floating-point", true},
        {"Sun AU", "au", "", true},
        {"CAF", "caf", "", true},
        {"Wave64", "w64", "", true},
        {"NIST SPHERE", "nist", "", true},
        {"IRCAM", "sf", "", true},
        {"VOC", "voc", "", true},
        {"8SVX", "8svx", "", true},
        {"AVR", "avr", "", true},
        {"HTK", "htk", "", false},
        {"MAT5", "mat5", "", true},
        {"WVE", "wve", "", false},
        {"PAF 16-bit", "paf", "-b 16", true},
        {"PAF 24-bit", "paf", "-b 24", true},
        {"FLAC without a seek table", "flac", nullptr, true, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"Ogg Opus", "opus", nullptr, true, SF_FORMAT_OGG | SF_FORMAT_OPUS},
    };
    const int n = 1024;
    a.setframelength(n);
    int k = 0;
    for (const Format& f : formats) {
        SCOPED_TRACE(f.what);
        const std::string path = dir.file("f" + std::to_string(k++) + "." + f.extension);
        const std::string& source = f.stereo ? stereo : mono;
        if (f.soxOptions) {
            run("sox -R " + quoted(source) + " " + f.soxOptions + " " + quoted(path));
        } else if (!rewrite(source, path, f.libsndfileFormat)) {
            // Opus is written only by a libsndfile built with it.
            std::printf("%s: libsndfile cannot write it here\n", f.what);
            continue;
        }
        playThrough(path, f.stereo, n);
    }
}

// Esc while a sound file is decoded to its spool: nothing changes, the recording loaded before
// plays on.
TEST_F(WholeRecordingFormats, StoppingTheDecodingKeepsTheLoadedRecording) {
    const std::string old = dir.file("old.wav"), ogg = dir.file("long.ogg");
    run("sox -R -n -r 8000 -c 2 -b 16 " + quoted(old) + " synth 5 sine 300 sine 700");
    // Over a million points: the decoding asks once whether to stop.
    run("sox -R -n -r 8000 -c 1 " + quoted(ogg) + " synth 140 whitenoise");
    a.setframelength(1024);
    chooseFiles(a, 15, {old});
    a.readchosen();
    ASSERT_TRUE(host.messages.empty());
    ASSERT_EQ(a.filelast, 39999);

    chooseFiles(a, 10, {ogg});
    host.cancelQuestions = 0;
    host.cancelAt = 1;
    a.readchosen();
    EXPECT_EQ(host.cancelQuestions, 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(a.nofile);
    EXPECT_EQ(a.filelast, 39999);
    const Decoded want = decodeWhole(old);
    a.panel.hsadress.setValue(1000);
    EXPECT_EQ(a.wave(0, 0), want.samples[2000]);
    EXPECT_EQ(a.wave(0, 1), want.samples[2001]);
}

} // namespace
} // namespace tavo::test
