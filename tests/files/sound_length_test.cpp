// Sound files whose header does not give their true length (a FLAC stream of unknown length,
// a count far beyond the data, a file cut short), files known by their content alone, and
// sampling rates that are no rate, through the sound file reader and the window.
#include "file_fixtures.h"
#include "files/file_bytes.h"
#include "files/sound_file.h"
#include "files/whole_recording.h"
#include "instrument/wave_reader.h"
#include "sound_fixtures.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tavo::test {
namespace {

// Length of the reference tone that every case file in this fixture is made from.
constexpr int kPoints = 20000;

// Reads the whole file as bytes through stream iterators; a file that fails to open gives an empty
// vector.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates any existing file at path before writing, so each case file is written afresh from
// SetUp's bytes.
void putBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A FLAC file's bytes with the STREAMINFO total-samples field (36 bits) set to total.
std::vector<std::uint8_t> withTotal(std::vector<std::uint8_t> flac, std::uint64_t total) {
    // In the FLAC layout, bytes 21 to 25 hold 40 bits: the top 4 are the low bits of
    // bits-per-sample and the low 36 are the total. They are read big-endian into field, so flac
    // must hold at least 26 bytes with STREAMINFO as its first block.
    std::uint64_t field = 0;
    for (int i = 0; i < 5; ++i) field = (field << 8) | flac[static_cast<std::size_t>(21 + i)];
    // Only the low 36 bits are cleared, so the bits-per-sample nibble is kept. total must stay
    // below 2^36, since any higher bit would be ORed into that nibble. In FLAC a total of 0 marks
    // an unknown length.
    field = (field & ~((std::uint64_t{1} << 36) - 1)) | total;
    // Written back from byte 25 down to 21, shifting field right by 8 each step, so the bytes land
    // big-endian just as they were read.
    for (int i = 4; i >= 0; --i, field >>= 8)
        flac[static_cast<std::size_t>(21 + i)] = static_cast<std::uint8_t>(field & 0xFF);
    return flac;
}

// The points libsndfile decodes from the file, read straight through to its end.
std::vector<double> decoded(const std::string& path) {
    // Reads 1024 frames at a time until a read returns 0. piece holds 1024 values, which fits the
    // one-channel files passed here. A file libsndfile cannot open gives an empty vector.
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    // Normalised doubles put full scale at ±1; the reader and the window are compared against
    // these values exactly.
    sf_command(f, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    std::vector<double> all, piece(1024);
    // Only the got values of each piece are appended, so a short final read adds nothing stale.
    for (sf_count_t got; (got = sf_readf_double(f, piece.data(), 1024)) > 0;)
        all.insert(all.end(), piece.begin(), piece.begin() + got);
    sf_close(f);
    return all;
}

// One malformed file: its display name, its name in the temporary directory, and whether SoundFile
// must report it as cut short.
struct LengthCase {
    const char* name;
    const char* file;
    bool cut; // the header gives more points than the file holds
};

// unknown.flac declares no length and huge.flac declares 2^36 − 1 points. The last two are whole
// files cut to half their bytes, so their headers still name the full length.
const LengthCase kLengths[] = {
    {"unknown length", "unknown.flac", false},
    {"count beyond the data", "huge.flac", true},
    {"FLAC cut short", "cut.flac", true},
    {"24-bit WAVE cut short", "cut24.wav", true},
};

// Each test gets a fresh temporary directory, and SetUp writes the four case files into it from
// one reference tone.
class SoundLength : public ::testing::Test {
  protected:
    TempDir dir;
    std::vector<int> samples = reference(kPoints, 1);

    void SetUp() override {
        const std::string tone = dir.file("tone.flac");
        // The intact 16-bit FLAC tone is the source of all three FLAC cases; each changes only the
        // header field or the length.
        writeSound(tone, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, kRate, scaled(samples, 16));
        const std::vector<std::uint8_t> flac = fileBytes(tone);
        putBytes(dir.file("unknown.flac"), withTotal(flac, 0));
        putBytes(dir.file("huge.flac"), withTotal(flac, (std::uint64_t{1} << 36) - 1));
        putBytes(dir.file("cut.flac"),
                 std::vector<std::uint8_t>(flac.begin(), flac.begin() + flac.size() / 2));
        // The WAVE case is built in memory as 24-bit PCM and halved before it is written, so its
        // header keeps the full data size.
        std::vector<std::uint8_t> wave = makeWave(spec(1, 1, 24, pcm24(scaled(samples, 8))));
        wave.resize(wave.size() / 2);
        putBytes(dir.file("cut24.wav"), wave);
    }
};

TEST_F(SoundLength, TheFileIsReadToItsEndWhateverItsHeaderSays) {
    for (const LengthCase& c : kLengths) {
        const std::string p = dir.file(c.file);
        // libsndfile's decode, read to its end, is the reference: the expected length is what the
        // data really holds, not what the header claims.
        const std::vector<double> expected = decoded(p);
        // The window refuses files of fewer than 256 points, so each malformed case must still
        // decode to at least that many.
        ASSERT_GE(expected.size(), 256u) << c.name;
        FileBytes bytes(p);
        SoundFile sound(bytes, p);
        ASSERT_EQ(sound.status(), SoundOpen::Ok) << c.name;
        // points must be the decoded count, even for huge.flac, whose header claims vastly more.
        EXPECT_EQ(sound.info().points, static_cast<std::int64_t>(expected.size())) << c.name;
        EXPECT_EQ(sound.info().cutShort(), c.cut) << c.name;
        // Only the unknown-length case must report declaredPoints as -1; the cut cases are checked
        // through cutShort instead.
        if (!c.cut) {
            EXPECT_EQ(sound.info().declaredPoints, -1) << c.name;
        }
        // Ten spare slots show that read stops at the real end and returns the decoded count
        // rather than the count asked for. nullptr goes in place of the second channel's buffer,
        // since these files have one channel.
        std::vector<double> got(expected.size() + 10);
        ASSERT_EQ(sound.read(got.data(), nullptr, static_cast<std::int64_t>(got.size())),
                  static_cast<std::int64_t>(expected.size()))
            << c.name;
        // The spare tail is dropped, so only values that were actually read are compared.
        got.resize(expected.size());
        EXPECT_EQ(got, expected) << c.name;
    }
}

// The window loads them in both of its ways, keeps the recording before until the new one is
// in place, and says when a file was cut short.
TEST_F(SoundLength, TheWindowLoadsThemAndTellsAFileCutShort) {
    KeepCwd cwd;
    // Each case runs with wholerec off and on. Off, the window keeps at most 32768 points in
    // filedata; on, filewhole reads the whole recording.
    for (const bool whole : {false, true}) {
        for (const LengthCase& c : kLengths) {
            const std::string p = dir.file(c.file);
            const std::vector<double> expected = decoded(p);
            Bench b;
            b.a.wholerec = whole;
            b.a.openfiles({dir.write("old.txt", textData(1000, ramp(500)))});
            ASSERT_EQ(b.a.source, "file");
            // Messages from loading old.txt are cleared, so the count below sees only the sound
            // file's messages.
            b.host.messages.clear();
            b.a.openfiles({p});
            EXPECT_EQ(b.a.source, "file") << c.name;
            EXPECT_FALSE(b.a.nofile) << c.name;
            // last is the index of the final kept point: the decoded length − 1, capped at 32767
            // unless whole. For example, 20000 decoded points give 19999 in both modes.
            const auto last = static_cast<std::int64_t>(
                whole ? expected.size() - 1 : std::min<std::size_t>(expected.size() - 1, 32767));
            EXPECT_EQ(b.a.filelast, last) << c.name;
            std::vector<double> chA(static_cast<std::size_t>(last) + 1),
                chB(static_cast<std::size_t>(last) + 1);
            if (whole) {
                ASSERT_TRUE(b.a.filewhole) << c.name;
                // filewhole's read fills both channel buffers over [0, last + 1); only chA is
                // compared.
                ASSERT_TRUE(b.a.filewhole->read(0, last + 1, chA.data(), chB.data())) << c.name;
            } else {
                // Without whole mode, each point comes from filedata on channel 0.
                for (std::int64_t i = 0; i <= last; ++i)
                    chA[static_cast<std::size_t>(i)] =
                        b.a.filedata(static_cast<std::int32_t>(i), 0);
            }
            EXPECT_TRUE(std::equal(chA.begin(), chA.end(), expected.begin())) << c.name;
            // A cut file must bring exactly one informational message, and an intact one none.
            const std::size_t messages = c.cut ? 1 : 0;
            ASSERT_EQ(b.host.messages.size(), messages) << c.name;
            if (c.cut) {
                // The message must start with the path and a fixed first phrase, and it must
                // contain the number of points actually decoded followed by a fixed phrase.
                const std::string start = p + "\nファイルが途中で切れています。ヘッダーの";
                EXPECT_EQ(b.host.messages[0].text.substr(0, start.size()), start) << c.name;
                EXPECT_NE(b.host.messages[0].text.find(std::to_string(expected.size()) +
                                                       "点しかありません"),
                          std::string::npos)
                    << c.name;
                EXPECT_EQ(b.host.messages[0].icon, MessageIcon::Information) << c.name;
            }
        }
    }
}

// Sound files whose names are none the file list knows open by their content.
TEST(SoundContent, TheWindowOpensSoundFilesByTheirContent) {
    struct Case {
        const char* file;
        int format;
    };
    // Each name is one soundFileName rejects, as the check below confirms, yet each file holds
    // real sound of the listed format. Only the content can tell the window what the file is.
    const Case cases[] = {
        {"float.aifc", SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
        {"amiga.8svx", SF_FORMAT_SVX | SF_FORMAT_PCM_16},
        {"sphere.nist", SF_FORMAT_NIST | SF_FORMAT_PCM_16},
        {"sound.data", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    };
    KeepCwd cwd;
    TempDir dir;
    const std::vector<int> s = reference(300, 1);
    for (const Case& c : cases) {
        const std::string p = dir.file(c.file);
        SF_INFO info{};
        info.format = c.format;
        info.channels = 1;
        info.samplerate = kRate;
        // libsndfile picks the container from info.format, not from the file name.
        SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(f) << c.file;
        const std::vector<double> volts = asDoubles(s);
        // Writes 300 one-channel frames; the count is asserted so a short write shows here.
        EXPECT_EQ(sf_writef_double(f, volts.data(), 300), 300);
        sf_close(f);
        EXPECT_FALSE(soundFileName(p)) << c.file;
        Bench b;
        b.a.openfiles({p});
        EXPECT_TRUE(b.host.messages.empty()) << c.file;
        EXPECT_EQ(b.a.source, "file") << c.file;
        EXPECT_EQ(b.a.inslot, 10) << c.file;
        // filelast 299 means all 300 points were kept.
        ASSERT_EQ(b.a.filelast, 299) << c.file;
        const std::vector<double> expected = decoded(p);
        ASSERT_EQ(expected.size(), 300u) << c.file;
        // Every point must equal libsndfile's own decoded value exactly.
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(b.a.filedata(i, 0), expected[static_cast<std::size_t>(i)]) << c.file;
    }
}

// A one-channel 16-bit AIFF file of 300 points whose COMM chunk gives rate (an 80-bit extended
// float) as its sampling rate.
std::vector<std::uint8_t> aiffWithRate(const std::array<std::uint8_t, 10>& rate) {
    // Appends v big-endian, high byte first, as AIFF requires; for example, 300 gives 00 00 01 2C.
    auto be32 = [](std::vector<std::uint8_t>& b, std::uint32_t v) {
        for (int i = 3; i >= 0; --i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    };
    std::vector<std::uint8_t> body{'A', 'I', 'F', 'F', 'C', 'O', 'M', 'M'};
    // COMM size 18 covers channels (2 bytes), frames (4), bits per sample (2) and the 10-byte
    // rate.
    be32(body, 18);
    body.insert(body.end(), {0, 1});
    be32(body, 300);
    body.insert(body.end(), {0, 16});
    body.insert(body.end(), rate.begin(), rate.end());
    body.insert(body.end(), {'S', 'S', 'N', 'D'});
    // The SSND size is its 8 bytes of offset and block size plus 300 one-channel 16-bit frames at
    // 2 bytes each, 600 bytes in all, all zero.
    be32(body, 8 + 600);
    body.insert(body.end(), 8 + 600, 0);
    std::vector<std::uint8_t> all{'F', 'O', 'R', 'M'};
    // The FORM size counts everything after itself: the AIFF tag and both chunks.
    be32(all, static_cast<std::uint32_t>(body.size()));
    all.insert(all.end(), body.begin(), body.end());
    return all;
}

TEST(SoundRate, AnAiffRateThatIsNoRateIsRefused) {
    struct Case {
        std::array<std::uint8_t, 10> rate;
        const char* shown;
    };
    // Rates given fewer than ten bytes are zero-filled, so the first case is all zeros. shown is
    // the rate as the message must print it.
    const Case cases[] = {
        {{}, "0"},
        {{0x7F, 0xFF, 0xC0}, "NaN"},
        {{0x7F, 0xFF, 0x80}, "Infinity"},
        {{0xFF, 0xFF, 0x80}, "-Infinity"},
        {{0xC0, 0x0B, 0xFA}, "-8000"},
        {{0x3F, 0xFE, 0x80}, "0.5"},
    };
    TempDir dir;
    ScriptedHost host;
    // A file built the same way with an accepted rate must pass, so each refusal below comes from
    // the rate alone.
    const std::string good = dir.write("good.aiff", aiffWithRate({0x40, 0x0B, 0xFA}));
    EXPECT_TRUE(checkwave(host, good, 10));
    for (const Case& c : cases) {
        // Each case overwrites the same bad.aiff, and clearing messages makes the count apply to
        // that case only.
        const std::string p = dir.write("bad.aiff", aiffWithRate(c.rate));
        host.messages.clear();
        EXPECT_FALSE(checkwave(host, p, 10)) << c.shown;
        ASSERT_EQ(host.messages.size(), 1u) << c.shown;
        // The text must be the path, a line break, a fixed phrase, then the shown rate followed by
        // Hz in parentheses.
        EXPECT_EQ(host.messages[0].text,
                  p + "\nサンプリング周波数が正しくありません (" + std::string(c.shown) + "Hz)");
    }
}

} // namespace
} // namespace tavo::test
