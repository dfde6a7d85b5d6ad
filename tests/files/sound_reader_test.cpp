// Sound files beyond 8/16-bit PCM WAVE (wider PCM, float, the extensible header, FLAC, AIFF)
// through the window's WAVE path: the dialog's check, the reader, the labels and the limits.
#include "chooser_fixture.h"
#include "chosen_files.h"
#include "file_fixtures.h"
#include "files/sound_file.h"
#include "instrument/file_chooser.h"
#include "instrument/wave_reader.h"
#include "sound_fixtures.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <regex>
#include <string>

namespace tavo::test {
namespace {

// Title the tests expect on messages raised while samples are read: too many points, and a
// non-finite sample.
constexpr const char* kReadTitle = "ファイルの読み込み";
// Title the tests expect on refusal messages, which both checkwave and readwave raise.
constexpr const char* kChooseTitle = "ファイルの選択";
// AnalyzerTest supplies a and host, which the tests use directly; dir holds the files each test
// writes.
class SoundReader : public AnalyzerTest {
  protected:
    TempDir dir;

    // Chooses paths under code as the file dialog would, then runs readwave; the tests expect 0
    // when the file loads and 1 when it is refused.
    int read(int code, const std::vector<std::string>& paths) {
        chooseFiles(a, code, paths);
        return a.readwave();
    }
    // Byte count shown in the file label. For a format whose sampleBytes is 0 it is the whole
    // file's size; otherwise it is points × channels × bytes per sample. For example, 400 mono
    // 24-bit points give 1200, as the two-file test expects.
    std::string dataBytes(const FormatCase& f, const std::string& path, int points, int chans) {
        if (f.sampleBytes == 0) return std::to_string(std::filesystem::file_size(path));
        return std::to_string(points * chans * f.sampleBytes);
    }
};

TEST_F(SoundReader, MonoFilesOfEveryCodingReadExactlyIntoChA) {
    // Values are compared as sample/32768, so every coding in kFormats must carry these reference
    // samples exactly.
    const std::vector<int> s = reference(300, 1);
    for (const FormatCase& f : kFormats) {
        host.messages.clear();
        const std::string p = dir.file(f.file);
        f.write(p, s, 1);
        // The dialog's check must accept the file before readwave is asked to load it.
        EXPECT_TRUE(checkwave(host, p, 10)) << f.name;
        ASSERT_EQ(read(10, {p}), 0) << f.name;
        EXPECT_TRUE(host.messages.empty()) << f.name;
        EXPECT_EQ(a.filelast, 299) << f.name;
        EXPECT_EQ(a.filefs, kRate) << f.name;
        for (int i = 0; i < 300; ++i) {
            ASSERT_EQ(a.filedata(i, 0), s[static_cast<std::size_t>(i)] / 32768.0)
                << f.name << " point " << i;
            // With one channel loaded, channel 1 reads 0 at every point.
            ASSERT_EQ(a.filedata(i, 1), 0) << f.name;
        }
        EXPECT_EQ(a.panel.lblfilename.caption, std::string("A←") + f.file + "\nB←NULL");
        // Mono labels put mono before the coding line, while the stereo label below puts the
        // coding first; the tests pin both orders.
        EXPECT_EQ(a.panel.lblfile.caption, std::string("FILE:\n[ChA]\n") + f.file + "\nmono\n" +
                                               f.format + "\n8000Hz\n" + dataBytes(f, p, 300, 1) +
                                               "byte\n\n[ChB]\nNULL")
            << f.name;
    }
}

TEST_F(SoundReader, StereoFilesOfEveryCodingFillBothChannels) {
    const std::vector<int> s = reference(260, 2);
    for (const FormatCase& f : kFormats) {
        host.messages.clear();
        const std::string p = dir.file(std::string("st_") + f.file);
        f.write(p, s, 2);
        EXPECT_TRUE(checkwave(host, p, 15)) << f.name;
        ASSERT_EQ(read(15, {p}), 0) << f.name;
        EXPECT_TRUE(host.messages.empty()) << f.name;
        EXPECT_EQ(a.filelast, 259) << f.name;
        for (int i = 0; i < 260; ++i) {
            // Samples are interleaved: frame i is s[2i] on channel 0 and s[2i+1] on channel 1.
            ASSERT_EQ(a.filedata(i, 0), s[2 * static_cast<std::size_t>(i)] / 32768.0) << f.name;
            ASSERT_EQ(a.filedata(i, 1), s[2 * static_cast<std::size_t>(i) + 1] / 32768.0) << f.name;
        }
        // One file fills both channels, so the name label shows the bare file name with no A← or
        // B← lines.
        EXPECT_EQ(a.panel.lblfilename.caption, std::string("st_") + f.file);
        EXPECT_EQ(a.panel.lblfile.caption, std::string("FILE:\n[ChA,ChB]\nst_") + f.file + "\n" +
                                               f.format + "\nstereo\n8000Hz\n" +
                                               dataBytes(f, p, 260, 2) + "byte")
            << f.name;
    }
}

// Full scale is ±1 V whatever the width: the most negative integer is −1 V, the most positive
// one step less than 1 V; float samples are volts as stored, beyond full scale too.
TEST_F(SoundReader, FullScaleEndsOfTheWiderCodings) {
    struct Case {
        const char* name;
        WaveSpec wave;
        std::vector<double> volts;
    };
    // These are the full scales of 24- and 32-bit PCM. For example, −8388608/2^23 = −1, and
    // 8388607/2^23 = 1 − 2^−23.
    const double two23 = 8388608.0, two31 = 2147483648.0;
    const Case cases[] = {
        {"24-bit",
         spec(1, 1, 24, pcm24({-8388608, 8388607, -1, 1})),
         {-1, 8388607 / two23, -1 / two23, 1 / two23}},
        {"32-bit",
         spec(1, 1, 32,
              pcm32({std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max(), -1, 1})),
         {-1, 2147483647 / two31, -1 / two31, 1 / two31}},
        {"32-bit float",
         spec(1, 3, 32, float32({-1.0f, 0.999f, 2.0f, -3.5f})),
         {-1, static_cast<double>(0.999f), 2, -3.5}},
        {"64-bit float",
         spec(1, 3, 64, float64({-1, 0.1, 1e-300, 12.25})),
         {-1, 0.1, 1e-300, 12.25}},
    };
    // c is a copy, so resizing its data leaves the table as written.
    for (Case c : cases) {
        // The frame needs 256 points: the ends come first, then silence of the same coding.
        const std::size_t bytes = c.wave.data.size() / 4;
        c.wave.data.resize(256 * bytes, 0);
        const std::string p = dir.file("ends.wav");
        writeWave(p, c.wave);
        ASSERT_EQ(read(10, {p}), 0) << c.name;
        for (std::size_t i = 0; i < c.volts.size(); ++i)
            EXPECT_EQ(a.filedata(static_cast<int>(i), 0), c.volts[i]) << c.name << " " << i;
        // Point 255 lies in the padding and must read as 0.
        EXPECT_EQ(a.filedata(255, 0), 0) << c.name;
    }
}

TEST_F(SoundReader, TheWindowsLimitsHoldForSoundFiles) {
    // More than 32,768 points: the warning, then the first 32,768.
    std::vector<int> many(40000);
    // A sawtooth from −10000 to 9999 over 40000 points, past the 32768-point limit.
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<int>(i % 20000) - 10000;
    const std::string big = dir.file("long.flac");
    writeSound(big, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 48000, scaled(many, 16));
    ASSERT_EQ(read(10, {big}), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              big + "\nデータ点数が多すぎます\n最初の32,768点だけを読み込みます");
    EXPECT_EQ(host.messages[0].title, kReadTitle);
    // Only the first 32768 points are kept, ending at index 32767, and the file's own 48000 Hz
    // rate is taken.
    EXPECT_EQ(a.filelast, 32767);
    EXPECT_EQ(a.filefs, 48000);
    EXPECT_EQ(a.filedata(32767, 0), many[32767] / 32768.0);

    // Fewer points than a frame: refused, the loaded data stays.
    host.messages.clear();
    const std::string shortFile = dir.file("short.wav");
    // 255 points, one short of a frame.
    writeWave(shortFile, spec(1, 1, 24, pcm24(std::vector<int>(255, 256))));
    EXPECT_EQ(read(10, {shortFile}), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, shortFile + "\nData < 256");
    // filelast and point 1 still match the long file, so the refusal left the earlier load in
    // place.
    EXPECT_EQ(a.filelast, 32767);
    EXPECT_EQ(a.filedata(1, 0), many[1] / 32768.0);
}

// Two one-channel files of different codings, lengths and rates: the shorter length wins,
// the ChA file's rate is the sampling frequency, each label names its own coding.
TEST_F(SoundReader, TwoFilesOfDifferentCodings) {
    const std::vector<int> sa = reference(400, 1), sb = reference(300, 1);
    const std::string fa = dir.file("a24.wav"), fb = dir.file("b.flac");
    writeWave(fa, spec(1, 1, 24, pcm24(scaled(sa, 8))));
    writeSound(fb, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 22050, scaled(sb, 16));
    ASSERT_EQ(read(12, {fa, fb}), 0);
    EXPECT_TRUE(host.messages.empty());
    // The 300-point ChB file is shorter than the 400-point ChA file, so the last index is 299.
    EXPECT_EQ(a.filelast, 299);
    // The rate comes from ChA, though ChB's FLAC file was written at 22050 Hz, which only its
    // label shows.
    EXPECT_EQ(a.filefs, kRate);
    EXPECT_EQ(a.filedata(299, 0), sa[299] / 32768.0);
    EXPECT_EQ(a.filedata(299, 1), sb[299] / 32768.0);
    // 1200 is 400 points × 3 bytes for the 24-bit file; the FLAC file's entry shows the whole
    // file's size.
    EXPECT_EQ(a.panel.lblfile.caption,
              "FILE:\n[ChA]\na24.wav\nmono\n24bit\n8000Hz\n1200byte\n\n[ChB]\nb.flac\nmono\n"
              "FLAC 16bit\n22050Hz\n" +
                  std::to_string(std::filesystem::file_size(fb)) + "byte");
}

// 8- and 16-bit PCM stays with the WAVE reader: the same samples, labels and silence as ever.
TEST_F(SoundReader, EightAndSixteenBitFilesReadAsBefore) {
    WaveSpec w8 = spec(1, 1, 8, {});
    // Each unsigned 8-bit value from 0 to 255 appears once.
    for (int i = 0; i < 256; ++i) w8.data.push_back(static_cast<std::uint8_t>(i));
    const std::string p8 = dir.file("b8.wav");
    writeWave(p8, w8);
    ASSERT_EQ(read(10, {p8}), 0);
    EXPECT_TRUE(host.messages.empty());
    // 8-bit samples are unsigned with 128 as zero: 0 gives −1, 128 gives 0 and 255 gives 127/128.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(a.filedata(i, 0), (i - 128) / 128.0);
    EXPECT_EQ(a.panel.lblfile.caption,
              "FILE:\n[ChA]\nb8.wav\nmono\n8bit\n8000Hz\n256byte\n\n[ChB]\nNULL");

    const std::vector<int> s = reference(256, 2);
    const std::string p16 = dir.file("b16.wav");
    writeWave(p16, spec(2, 1, 16, pcm16(s)));
    ASSERT_EQ(read(15, {p16}), 0);
    EXPECT_TRUE(host.messages.empty());
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(a.filedata(i, 0), s[2 * static_cast<std::size_t>(i)] / 32768.0);
        ASSERT_EQ(a.filedata(i, 1), s[2 * static_cast<std::size_t>(i) + 1] / 32768.0);
    }
    // 1024 bytes is 256 frames × 2 channels × 2 bytes.
    EXPECT_EQ(a.panel.lblfile.caption,
              "FILE:\n[ChA,ChB]\nb16.wav\n16bit\nstereo\n8000Hz\n1024byte");
}

TEST_F(SoundReader, RefusedFilesSayWhyAndKeepTheLoadedData) {
    const std::vector<int> good = reference(300, 1);
    const std::string old = dir.file("old.wav");
    writeWave(old, spec(1, 1, 24, pcm24(scaled(good, 8))));
    // A 300-point load that each refusal below must leave untouched.
    ASSERT_EQ(read(10, {old}), 0);

    // The case table calls this format tag a coding nothing reads; apart from the tag, this is an
    // ordinary 16-bit file.
    WaveSpec ac3 = spec(1, 0x2000, 16, pcm16(std::vector<int>(300, 1)));
    std::vector<std::uint8_t> cut24 = makeWave(spec(1, 1, 24, pcm24(std::vector<int>(300, 1))));
    // Thirty bytes keep the start of a valid 24-bit file but cut into its header.
    cut24.resize(30);
    const std::vector<int> three = reference(300, 3);
    // A RIFF/WAVE start followed by junk instead of chunks.
    const std::string riffJunk = "RIFF1234WAVEjunkjunkjunk";
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const std::string&)> write;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"text named as FLAC", "notes.flac",
         [](const std::string& p) { std::ofstream(p) << "1000\n1\n2\n"; }, 10,
         "この形式のファイルは読み込めません"},
        {"a WAVE file of a coding nothing reads", "ac3.wav",
         [&](const std::string& p) { writeWave(p, ac3); }, 10,
         "この形式のファイルは読み込めません"},
        {"a damaged WAVE file", "junk.wav",
         [&](const std::string& p) { std::ofstream(p, std::ios::binary) << riffJunk; }, 10,
         "このWAVEファイルは無効です"},
        {"a 24-bit WAVE file cut in its header", "cut.wav",
         [&](const std::string& p) {
             std::ofstream(p, std::ios::binary)
                 .write(reinterpret_cast<const char*>(cut24.data()),
                        static_cast<std::streamsize>(cut24.size()));
         },
         10, "このWAVEファイルは無効です"},
        {"no sound at all, named WAVE", "text.wav",
         [](const std::string& p) { std::ofstream(p) << "1000\n1\n2\n"; }, 15,
         "このWAVEファイルは無効です"},
        {"three channels", "three.wav",
         [&](const std::string& p) { writeWave(p, spec(3, 1, 16, pcm16(three))); }, 15,
         "このファイルは3チャンネルです\n読み込めるのは2チャンネルまでです"},
        {"stereo FLAC for one channel", "st.flac",
         [&](const std::string& p) {
             writeSound(p, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, kRate, reference(300, 2));
         },
         10, "このファイルはステレオです\n[ChA, ChB]に読み込んで下さい"},
        {"stereo 24-bit WAVE for one channel", "st24.wav",
         [&](const std::string& p) { writeWave(p, spec(2, 1, 24, pcm24(reference(300, 2)))); }, 11,
         "このWAVEファイルはステレオです\n[ChA, ChB]に読み込んで下さい"},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        const std::string p = dir.file(c.file);
        c.write(p);
        EXPECT_FALSE(checkwave(host, p, c.code)) << c.name;
        EXPECT_EQ(read(c.code, {p}), 1) << c.name;
        // Each refusal is reported twice with the same text and title, once by checkwave and once
        // by readwave.
        ASSERT_EQ(host.messages.size(), 2u) << c.name;
        for (const auto& m : host.messages) {
            EXPECT_EQ(m.text, p + "\n" + c.message) << c.name;
            EXPECT_EQ(m.title, kChooseTitle) << c.name;
        }
        // The earlier 300-point recording remains in place.
        EXPECT_EQ(a.filelast, 299) << c.name;
        EXPECT_EQ(a.filedata(7, 0), good[7] / 32768.0) << c.name;
    }
}

// A float sample that is no number would spoil every average: the file is refused with the
// text reader's message once its samples are read.
TEST_F(SoundReader, NonFiniteFloatSampleIsRefused) {
    const std::string old = dir.file("old.flac");
    // 400 points of 1 << 28, which the test below reads back as 1/8, that is 2^28/2^31.
    writeSound(old, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, kRate, std::vector<int>(400, 1 << 28));
    ASSERT_EQ(read(10, {old}), 0);
    std::vector<float> f(300, 0.25f);
    // One NaN at index 123 among otherwise finite samples.
    f[123] = std::numeric_limits<float>::quiet_NaN();
    const std::string p = dir.file("nan.wav");
    writeWave(p, spec(1, 3, 32, float32(f)));
    // The header is valid, so the dialog's check passes; the refusal comes only when readwave
    // reads the samples.
    EXPECT_TRUE(checkwave(host, p, 10));
    EXPECT_EQ(read(10, {p}), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, p + "\n数値が大きすぎます");
    EXPECT_EQ(host.messages[0].title, kReadTitle);
    // The recording loaded before stays.
    EXPECT_EQ(a.filelast, 399);
    EXPECT_EQ(a.filedata(399, 0), 1 / 8.0);
}

TEST(SoundFileNames, PatternsListTheOtherSoundFiles) {
    const std::string patterns = soundFilePatterns();
    // Wrapping the list in ';' makes each find match a whole entry, so *.aif cannot match inside
    // *.aiff.
    const std::string all = ";" + patterns + ";";
    for (const char* p : {"*.flac", "*.aiff", "*.aif", "*.caf", "*.au", "*.w64", "*.rf64"})
        EXPECT_NE(all.find(std::string(";") + p + ";"), std::string::npos) << p;
    // *.wav must not be among these patterns, though soundFileName below still accepts a .wav
    // name.
    for (const char* p : {"*.wav", "*.raw", "*.txt"})
        EXPECT_EQ(all.find(std::string(";") + p + ";"), std::string::npos) << p;
    // Matching ignores the directory part and the case of the extension.
    EXPECT_TRUE(soundFileName("/x/take.FLAC"));
    EXPECT_TRUE(soundFileName("take.wav"));
    EXPECT_TRUE(soundFileName("take.aif"));
    EXPECT_FALSE(soundFileName("take.txt"));
    // A bare word with no dot is not a sound file name, even when it equals an extension.
    EXPECT_FALSE(soundFileName("flac"));
    // The version must be dotted numbers and must form the prefix of libsndfile's own version
    // string after "libsndfile-".
    EXPECT_TRUE(std::regex_match(soundLibraryVersion(), std::regex("[0-9]+(\\.[0-9]+)+")))
        << soundLibraryVersion();
    EXPECT_EQ(std::string(sf_version_string()).rfind("libsndfile-" + soundLibraryVersion(), 0), 0u);
}

// The dialog's third file type lists the other sound files and reads them as WAVE files are.
class SoundChoice : public ChooserTest {};

TEST_F(SoundChoice, ListsAndReadsOtherSoundFiles) {
    // Of these four files, the sound type must list only the FLAC and AIFF ones.
    writeSound(dir.file("take.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, kRate,
               reference(300, 2));
    writeSound(dir.file("take.aiff"), SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, kRate,
               reference(300, 1));
    writeWave(dir.file("take.wav"), spec(1, 1, 16, pcm16(reference(300, 1))));
    dir.write("take.txt", textData(1000, ramp(300)));

    c.optsound_click();
    EXPECT_FALSE(c.optascii);
    EXPECT_TRUE(c.optsound);
    // The files are listed in name order, take.aiff before take.flac.
    EXPECT_EQ(c.files, (std::vector<std::string>{"take.aiff", "take.flac"}));
    // Switching to WAVE clears optsound and lists only the .wav file.
    c.optwave_click();
    EXPECT_FALSE(c.optsound);
    EXPECT_EQ(c.pattern, "*.wav");
    EXPECT_EQ(c.files, (std::vector<std::string>{"take.wav"}));
    c.optsound_click();

    // The stereo FLAC file into "ChA, ChB".
    c.filFile_click(1);
    // Index 1 picked take.flac from that list; being stereo, it leaves inslot at 15 with no
    // message.
    c.cmdOK_click();
    EXPECT_TRUE(c.closed);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(a.inslot, 15);
    ASSERT_EQ(a.readwave(), 0);
    EXPECT_EQ(a.panel.lblfile.caption,
              "FILE:\n[ChA,ChB]\ntake.flac\nFLAC 16bit\nstereo\n8000Hz\n" +
                  std::to_string(std::filesystem::file_size(dir.file("take.flac"))) + "byte");

    // Every opening starts with ASCII again.
    c.load();
    // load resets the choice to ASCII, whichever type was chosen before.
    EXPECT_TRUE(c.optascii);
    EXPECT_FALSE(c.optsound);
}

} // namespace
} // namespace tavo::test
