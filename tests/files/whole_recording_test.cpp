// Whole recordings: files of any length read where they lie, frame by frame.
#include "chosen_files.h"
#include "file_fixtures.h"
#include "files/text_file_scan.h"
#include "sound_fixtures.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"
#include "support/resident_memory.h"

#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <limits>
#include <unistd.h>

namespace tavo::test {
namespace {

constexpr const char* kReadTitle = "ファイルの読み込み";

// A WAVE header for `points` points of PCM data, the data itself left to the caller.
std::vector<std::uint8_t> waveHeader(unsigned chans, unsigned bits, std::uint32_t rate,
                                     std::uint64_t points) {
    const std::uint64_t bytes = points * chans * bits / 8;
    WaveSpec w;
    w.chans = chans;
    w.bits = bits;
    w.rate = rate;
    w.declaredSize = static_cast<std::int64_t>(bytes);
    std::vector<std::uint8_t> head = makeWave(w);
    const auto riff = static_cast<std::uint32_t>(head.size() - 8 + bytes);
    for (int i = 0; i < 4; ++i) head[4 + static_cast<std::size_t>(i)] = (riff >> (8 * i)) & 0xFF;
    return head;
}

// A WAVE file of any length written in no time: the header, then silence that takes no disk
// (the file is sized, not written), then the given samples at the given points.
class SparseWave {
  public:
    SparseWave(const std::string& path, unsigned chans, unsigned bits, std::uint32_t rate,
               std::uint64_t points)
        : chans_(chans), bits_(bits), fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644)) {
        const std::vector<std::uint8_t> head = waveHeader(chans, bits, rate, points);
        dataOffset_ = head.size();
        EXPECT_EQ(::pwrite(fd_, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
        EXPECT_EQ(::ftruncate(fd_, static_cast<off_t>(dataOffset_ + points * chans * bits / 8)), 0);
    }
    ~SparseWave() { ::close(fd_); }
    // Writes points first … first + n − 1 from sample(point, channel) (16-bit values).
    void put(std::uint64_t first, std::uint64_t n,
             const std::function<int(std::uint64_t, int)>& sample) {
        std::vector<std::uint8_t> bytes;
        for (std::uint64_t p = first; p < first + n; ++p)
            for (unsigned ch = 0; ch < chans_; ++ch) {
                const int s = sample(p, static_cast<int>(ch));
                if (bits_ == 8) {
                    bytes.push_back(static_cast<std::uint8_t>(s + 128));
                } else {
                    bytes.push_back(static_cast<std::uint8_t>(s & 0xFF));
                    bytes.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
                }
            }
        const auto at = static_cast<off_t>(dataOffset_ + first * chans_ * bits_ / 8);
        EXPECT_EQ(::pwrite(fd_, bytes.data(), bytes.size(), at),
                  static_cast<ssize_t>(bytes.size()));
    }

  private:
    unsigned chans_, bits_;
    int fd_;
    std::size_t dataOffset_ = 0;
};

// The known signal: a sawtooth of 1000 points on ChA that rises through zero at every point
// 500 (mod 1000), and a different one on ChB.
int sawA(std::uint64_t p) {
    return (static_cast<int>(p % 1000) - 500) * 40;
}
int sawB(std::uint64_t p) {
    return static_cast<int>(p % 777) * 30 - 11000;
}

class WholeRecordings : public AnalyzerTest {
  protected:
    KeepCwd cwd; // opening a file moves into its folder
    TempDir dir;
    void SetUp() override { a.wholerec = true; }
};

TEST_F(WholeRecordings, HourOfStereoAtTheLongestFrame) {
    const std::uint64_t points = 48000ull * 3600;
    const std::string path = dir.file("hour.wav");
    {
        SparseWave w(path, 2, 16, 48000, points);
        const auto sample = [](std::uint64_t p, int ch) { return ch == 0 ? sawA(p) : sawB(p); };
        w.put(0, 65536, sample);
        w.put(points - 4 * 65536, 4 * 65536, sample);
    }
    a.setframelength(65536);
    const long before = residentKb();

    a.openfiles({path});
    ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
    ASSERT_FALSE(a.nofile);
    EXPECT_EQ(a.source, "file");
    EXPECT_EQ(a.filelast, static_cast<std::int32_t>(points - 1));
    EXPECT_EQ(a.filefs, 48000);
    EXPECT_TRUE(a.filedata.empty());
    EXPECT_EQ(a.panel.hsadress.max(), a.filelast);
    EXPECT_EQ(a.panel.hsadress.largeChange, 65536);
    EXPECT_EQ(a.panel.lblfile.caption, "FILE:\n[ChA,ChB]\nhour.wav\n16bit\nstereo\n48000Hz\n" +
                                           std::to_string(points * 4) + "byte");

    // The frame at the last address: the last point, then the file from its start.
    a.panel.hsadress.setValue(a.panel.hsadress.max());
    EXPECT_EQ(a.fileaddr, a.filelast);
    EXPECT_EQ(a.panel.lbladress.caption, std::to_string(points - 1) + "point");
    for (int i = 0; i < a.npoint; ++i) {
        const std::uint64_t p = i == 0 ? points - 1 : static_cast<std::uint64_t>(i - 1);
        ASSERT_EQ(a.wave(i, 0), sawA(p) / 32768.0) << i;
        ASSERT_EQ(a.wave(i, 1), sawB(p) / 32768.0) << i;
    }

    // SAVE writes that frame; it loads back whole.
    a.dispmode[0] = "TIME";
    a.dispch[0] = 0;
    a.drawscreens();
    a.outfile[0] = dir.file("last.csv");
    a.saveframe(0);
    Bench loader;
    loader.a.wholerec = true;
    chooseFiles(loader.a, 0, {a.outfile[0]});
    ASSERT_EQ(loader.a.readtext(), 0);
    ASSERT_EQ(loader.a.filelast, a.npoint - 1);
    loader.a.setframelength(65536);
    loader.a.hsadress_change();
    for (int i = 0; i < a.npoint; ++i) ASSERT_DOUBLE_EQ(loader.a.wave(i, 0), a.wave(i, 0)) << i;

    // Playback near the end, with the trigger waiting for ChA's rise through zero.
    const std::int32_t start = a.filelast - 3 * 65536;
    a.panel.hsadress.setValue(start);
    a.fileaddr = start;
    a.cmdtrion_click();
    a.cmdstart_click();
    a.timred_timer();
    ASSERT_EQ(a.trigstate, "ON");
    std::int64_t expect = start + 1;
    while ((expect + a.trigpos) % 1000 != 500) ++expect;
    EXPECT_EQ(a.panel.hsadress.value(), expect);
    for (int i = 0; i < a.npoint; i += 997)
        ASSERT_EQ(a.wave(i, 0), sawA(static_cast<std::uint64_t>(expect + i)) / 32768.0) << i;
    for (int t = 0; t < 5; ++t) a.timred_timer();
    EXPECT_GT(a.panel.hsadress.value(), expect);

    const long grown = residentKb() - before;
    EXPECT_LT(grown, 100 * 1024) << grown << " kB";
    std::remove(path.c_str());
}

// Text and sound files beyond 32,768 points are read whole, without the warning, and the
// frame at the last address holds the last point followed by the first ones.
TEST_F(WholeRecordings, LongFilesReadWhole) {
    const int points = 100000;
    const int n = 1024;
    auto chA = [](int p) { return (p % 3001) * 0.25 - 375; };
    auto chB = [](int p) { return (p % 1999) * -0.5 + 400; };
    std::string one, pairs, twoA, twoB;
    {
        std::string s = "1000\r\n", t = "1000\r\n", u = "1000\r\n", v = "2000\r\n";
        for (int p = 0; p < points; ++p) {
            s += std::to_string(chA(p)) + "\r\n";
            t += std::to_string(chA(p)) + "," + std::to_string(chB(p)) + "\r\n";
            u += std::to_string(chA(p)) + "\r\n";
        }
        // The second file of two is longer: the shorter one decides the length.
        for (int p = 0; p < points + 5000; ++p) v += std::to_string(chB(p)) + "\r\n";
        one = dir.write("one.txt", s);
        pairs = dir.write("pairs.csv", t);
        twoA = dir.write("a.txt", u);
        twoB = dir.write("b.txt", v);
    }
    std::vector<int> interleaved;
    for (int p = 0; p < points; ++p) {
        // 16-bit samples of 4 × the value (full scale of these ints is 2^31).
        interleaved.push_back(static_cast<int>(chA(p) * 4) * 65536);
        interleaved.push_back(static_cast<int>(chB(p) * 4) * 65536);
    }
    const std::string flac =
        writeSound(dir.file("long.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 1000, interleaved);
    struct Case {
        const char* what;
        int code;
        std::vector<std::string> files;
        bool hasB;
        bool sound; // samples of 4 × the value, full scale 32768
    };
    const Case cases[] = {
        {"one column as ChA", 0, {one}, false, false},
        {"ChA, ChB pairs", 5, {pairs}, true, false},
        {"two files", 2, {twoA, twoB}, true, false},
        {"FLAC through libsndfile", 15, {flac}, true, true},
    };
    a.setframelength(n);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.messages.clear();
        chooseFiles(a, c.code, c.files);
        a.readchosen();
        ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
        ASSERT_FALSE(a.nofile);
        EXPECT_EQ(a.filelast, points - 1);
        EXPECT_EQ(a.filefs, 1000);
        EXPECT_EQ(a.panel.hsadress.max(), points - 1);
        a.panel.hsadress.setValue(points - 1);
        for (int i = 0; i < n; ++i) {
            const int p = i == 0 ? points - 1 : i - 1;
            const auto volts = [&c](double v) {
                return c.sound ? v * 4 / 32768 : std::stod(std::to_string(v));
            };
            const double wantA = volts(chA(p));
            const double wantB = c.hasB ? volts(chB(p)) : 0;
            ASSERT_EQ(a.wave(i, 0), wantA) << i;
            ASSERT_EQ(a.wave(i, 1), wantB) << i;
        }
    }
}

// Esc while a long text file is spooled: nothing changes, the recording loaded before plays on.
TEST_F(WholeRecordings, StoppingTheSpoolKeepsTheLoadedRecording) {
    std::vector<double> old = ramp(40000, 3);
    chooseFiles(a, 0, {dir.write("old.txt", textData(1000, old))});
    a.readchosen();
    ASSERT_TRUE(host.messages.empty());
    ASSERT_EQ(a.filelast, 39999);

    // Over 4 MB of numbers: the first pass asks once, the second is stopped at its question.
    std::string big = "2000\r\n";
    while (big.size() < kCancelPollBytes + kCancelPollBytes / 2) big += "0.123456\r\n";
    chooseFiles(a, 0, {dir.write("big.txt", big)});
    host.cancelQuestions = 0;
    host.cancelAt = 2;
    host.busyChanges.clear();
    a.readchosen();
    EXPECT_EQ(host.cancelQuestions, 2);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
    EXPECT_FALSE(a.nofile);
    EXPECT_EQ(a.filelast, 39999);
    EXPECT_EQ(a.filefs, 1000);
    a.panel.hsadress.setValue(39990);
    EXPECT_EQ(a.wave(0, 0), std::stod(std::to_string(old[39990])));
}

// A float file is read through libsndfile frame by frame: a sample that is no number is met
// only when its frame is read, and told as the reader tells it.
TEST_F(WholeRecordings, ANanMetWhilePlayingIsToldAsAtALoad) {
    WaveSpec w;
    w.format = 3;
    w.bits = 32;
    std::vector<float> samples(40000, 0.25f);
    samples[39995] = std::numeric_limits<float>::quiet_NaN();
    w.data = float32(samples);
    const std::string path = dir.write("nan.wav", makeWave(w));
    a.setframelength(1024);
    chooseFiles(a, 10, {path});
    a.readchosen();
    ASSERT_TRUE(host.messages.empty());
    a.panel.hsadress.setValue(1000);
    EXPECT_EQ(a.wave(0, 0), 0.25);
    EXPECT_TRUE(host.messages.empty());
    a.panel.hsadress.setValue(39000);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, path + "\n数値が大きすぎます");
    EXPECT_TRUE(a.nofile);
    EXPECT_EQ(a.source, "gene");
}

TEST_F(WholeRecordings, TooShortStillSaysDataBelowN) {
    const std::string wav = dir.write("short.wav", [] {
        WaveSpec w;
        w.data = std::vector<std::uint8_t>(1000 * 2, 0);
        return makeWave(w);
    }());
    const std::string txt = dir.write("short.txt", textData(1000, ramp(1000)));
    for (const auto& [code, path] : {std::pair{10, wav}, std::pair{0, txt}}) {
        host.messages.clear();
        a.setframelength(1024);
        chooseFiles(a, code, {path});
        EXPECT_EQ(code >= 10 ? a.readwave() : a.readtext(), 1) << path;
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, path + "\nData < 1024");
        EXPECT_EQ(host.messages[0].title, kReadTitle);
        EXPECT_FALSE(a.filewhole);
    }
}

// The address bar counts in an int: a recording of 2^31 - 1 points plays to its end and wraps
// round; one point more is refused.
TEST_F(WholeRecordings, LongestTheAddressBarReaches) {
    struct Case {
        std::uint64_t points;
        bool opens;
    };
    const Case cases[] = {{INT_MAX, true}, {std::uint64_t{INT_MAX} + 1, false}};
    a.setframelength(4096);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        host.messages.clear();
        const std::string path = dir.file("huge" + std::to_string(c.points) + ".wav");
        {
            SparseWave w(path, 1, 8, 8000, c.points);
            w.put(c.points - 8, 8,
                  [](std::uint64_t p, int) { return static_cast<int>(p % 8) * 10; });
        }
        chooseFiles(a, 10, {path});
        a.readchosen();
        if (!c.opens) {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text,
                      path + "\nデータ点数が多すぎます\n読み込めるのは2,147,483,647点までです");
            // The recording opened before stays.
            EXPECT_EQ(a.filelast, INT_MAX - 1);
            continue;
        }
        ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
        EXPECT_EQ(a.filelast, INT_MAX - 1);
        a.cmdstart_click();
        a.panel.hsadress.setValue(INT_MAX - 4);
        EXPECT_EQ(a.wave(0, 0), (static_cast<int>((INT_MAX - 4u) % 8) * 10) / 128.0);
        a.fileaddr = INT_MAX - 4;
        a.timred_timer();
        EXPECT_EQ(a.fileaddr, 1020); // three points to the end, then on from point 0
    }
}

TEST_F(WholeRecordings, FileCutShortWhilePlayingIsToldNotTouched) {
    const std::string path = dir.file("cut.wav");
    const std::uint64_t points = 200000;
    { SparseWave w(path, 2, 16, 48000, points); }
    a.setframelength(1024);
    chooseFiles(a, 15, {path});
    a.readchosen();
    ASSERT_TRUE(host.messages.empty());
    ASSERT_EQ(::truncate(path.c_str(), 1000), 0);
    a.panel.hsadress.setValue(150000);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, path + "\nError 62");
    EXPECT_TRUE(a.nofile);
    EXPECT_EQ(a.source, "gene");
    EXPECT_EQ(a.filewhole, nullptr);
}

} // namespace
} // namespace tavo::test
