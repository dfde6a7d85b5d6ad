#include "chosen_files.h"
#include "file_fixtures.h"
#include "files/wave_format.h"
#include "instrument/wave_reader.h"
#include "support/analyzer_fixture.h"

#include <filesystem>

namespace tavo::test {
namespace {

constexpr const char* kReadTitle = "ファイルの読み込み";
constexpr const char* kChooseTitle = "ファイルの選択";

std::vector<int> ramp256() {
    std::vector<int> v;
    for (int i = 0; i < 256; ++i) v.push_back(i);
    return v;
}

std::vector<std::uint8_t> silence16(int points, int chans) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(points * chans * 2), 0);
}

class WaveReader : public AnalyzerTest {
  protected:
    TempDir dir;

    std::string wav(const std::string& name, const WaveSpec& w) {
        return dir.write(name, makeWave(w));
    }
    int read(int code, const std::vector<std::string>& paths) {
        chooseFiles(a, code, paths);
        return a.readwave();
    }
};

TEST_F(WaveReader, OneSecondOf16BitMonoIntoChA) {
    WaveSpec w;
    w.data = silence16(44100, 1);
    w.data[0] = 0x00;
    w.data[1] = 0x40; // sample 0 = 16384
    const std::string p = wav("tone.wav", w);
    EXPECT_EQ(read(10, {p}), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              p + "\nデータ点数が多すぎます\n最初の32,768点だけを読み込みます");
    EXPECT_EQ(host.messages[0].title, kReadTitle);
    EXPECT_EQ(a.filelast, 32767);
    EXPECT_EQ(a.filefs, 44100);
    EXPECT_EQ(a.filedata.lbound0(), 0);
    EXPECT_EQ(a.filedata(0, 0), 0.5);
    EXPECT_EQ(a.panel.lblfilename.caption, "A←tone.wav\nB←NULL");
    EXPECT_EQ(a.panel.lblfile.caption,
              "FILE:\n[ChA]\ntone.wav\nmono\n16bit\n44100Hz\n88200byte\n\n[ChB]\nNULL");
}

TEST_F(WaveReader, ScalingEnds) {
    struct Case {
        unsigned bits;
        std::vector<std::uint8_t> data;
        std::vector<double> volts;
    };
    const Case cases[] = {
        {8, {128, 0, 255, 129}, {0, -1, 127.0 / 128, 1.0 / 128}},
        {16, pcm16({0, -32768, 32767, -1}), {0, -1, 32767.0 / 32768, -1.0 / 32768}},
    };
    for (const Case& c : cases) {
        WaveSpec w;
        w.bits = c.bits;
        w.rate = 8000;
        w.data = c.data;
        w.data.resize(256 * c.bits / 8, c.bits == 8 ? 128 : 0);
        ASSERT_EQ(read(11, {wav("ends.wav", w)}), 0);
        EXPECT_EQ(a.filelast, 255);
        for (std::size_t i = 0; i < c.volts.size(); ++i) {
            EXPECT_EQ(a.filedata(static_cast<int>(i), 1), c.volts[i]) << c.bits << " bit " << i;
            EXPECT_EQ(a.filedata(static_cast<int>(i), 0), 0);
        }
        EXPECT_EQ(a.panel.lblfilename.caption, "A←NULL\nB←ends.wav");
        EXPECT_EQ(a.panel.lblfile.caption, "FILE:\n[ChA]\nNULL\n\n[ChB]\nends.wav\nmono\n" +
                                               std::to_string(c.bits) + "bit\n8000Hz\n" +
                                               std::to_string(256 * c.bits / 8) + "byte");
    }
}

TEST_F(WaveReader, StereoIntoBothChannels) {
    a.cmdPup_click();
    a.cmdPup_click(); // N = 1024
    std::vector<int> samples;
    for (int i = 0; i < 1024; ++i) {
        samples.push_back(i);
        samples.push_back(-i);
    }
    WaveSpec w;
    w.chans = 2;
    w.data = pcm16(samples);
    const std::string p = wav("st.wav", w);
    EXPECT_EQ(read(15, {p}), 0);
    EXPECT_EQ(a.filelast, 1023);
    EXPECT_EQ(a.filedata(1023, 0), 1023 / 32768.0);
    EXPECT_EQ(a.filedata(1023, 1), -1023 / 32768.0);
    EXPECT_EQ(a.panel.lblfilename.caption, "st.wav");
    EXPECT_EQ(a.panel.lblfile.caption,
              "FILE:\n[ChA,ChB]\nst.wav\n16bit\nstereo\n44100Hz\n4096byte");
    // In a one-channel slot it is refused by the check (dialog stays open) and by the reader.
    host.messages.clear();
    EXPECT_FALSE(checkwave(host, p, 10));
    EXPECT_TRUE(checkwave(host, p, 15));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              p + "\nこのWAVEファイルはステレオです\n[ChA, ChB]に読み込んで下さい");
    EXPECT_EQ(host.messages[0].title, kChooseTitle);
    EXPECT_EQ(read(10, {p}), 1);
}

TEST_F(WaveReader, MonoInTheTwoChannelSlotFillsChAOnly) {
    WaveSpec w;
    w.bits = 8;
    w.rate = 11025;
    w.data.assign(300, 192);
    EXPECT_EQ(read(15, {wav("m.wav", w)}), 0);
    EXPECT_EQ(a.filelast, 299);
    EXPECT_EQ(a.filedata(299, 0), 0.5);
    EXPECT_EQ(a.filedata(299, 1), 0);
    EXPECT_EQ(a.panel.lblfilename.caption, "m.wav");
    EXPECT_EQ(a.panel.lblfile.caption, "FILE:\n[ChA,ChB]\nm.wav\n8bit\nmono\n11025Hz\n300byte");
}

TEST_F(WaveReader, TwoMonoFilesOfDifferentLengthsAndRates) {
    WaveSpec wa, wb;
    wa.rate = 8000;
    wa.data = pcm16(std::vector<int>(400, 1000));
    wb.bits = 8;
    wb.rate = 22050;
    wb.data.assign(300, 64);
    EXPECT_EQ(read(12, {wav("a.wav", wa), wav("b.wav", wb)}), 0);
    EXPECT_EQ(a.filelast, 299);
    EXPECT_EQ(a.filefs, 8000);
    EXPECT_EQ(a.filedata(299, 0), 1000 / 32768.0);
    EXPECT_EQ(a.filedata(299, 1), -0.5);
    EXPECT_EQ(a.panel.lblfilename.caption, "A←a.wav\nB←b.wav");
    EXPECT_EQ(a.panel.lblfile.caption, "FILE:\n[ChA]\na.wav\nmono\n16bit\n8000Hz\n800byte\n\n"
                                       "[ChB]\nb.wav\nmono\n8bit\n22050Hz\n300byte");
}

TEST_F(WaveReader, ChunkLayoutsFoundByTag) {
    struct Case {
        const char* name;
        WaveSpec w;
    };
    auto spec = [](auto change) {
        WaveSpec w;
        w.data = pcm16(ramp256());
        change(w);
        return w;
    };
    const Case cases[] = {
        {"list before data", spec([](WaveSpec& w) { w.listBeforeData = true; })},
        {"data before fmt", spec([](WaveSpec& w) { w.dataBeforeFmt = true; })},
        {"extensible PCM", spec([](WaveSpec& w) { w.extensible = true; })},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(read(10, {wav("layout.wav", c.w)}), 0) << c.name;
        EXPECT_EQ(a.filelast, 255) << c.name;
        EXPECT_EQ(a.filedata(255, 0), 255 / 32768.0) << c.name;
    }
}

// Damaged chunk lists that a strict walk cannot follow: the format and data chunks are then
// found by their tags, and their fields are judged as always.
std::vector<std::uint8_t> damagedWave(std::uint32_t fmtSize, const std::vector<std::uint8_t>& list,
                                      unsigned bits = 16) {
    Bytes body;
    body.tag("WAVE").tag("fmt ").u32(fmtSize);
    body.u16(1).u16(1).u32(8000).u32(8000 * bits / 8).u16(bits / 8).u16(bits);
    body.raw(list);
    body.tag("data").u32(512).raw(pcm16(ramp256()));
    Bytes all;
    all.tag("RIFF").u32(static_cast<std::uint32_t>(body.b.size())).raw(body.b);
    return all.b;
}

TEST_F(WaveReader, DamagedChunkListsAreReadByTag) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    Bytes oddUnpadded;
    oddUnpadded.tag("LIST").u32(5).raw({'I', 'N', 'F', 'O', 'x'}); // no pad byte
    Bytes overshoot;
    overshoot.tag("LIST").u32(0x7FFFFFF0).raw({'I', 'N', 'F', 'O'});
    const Case cases[] = {
        {"odd chunk without its pad byte", damagedWave(16, oddUnpadded.b)},
        {"LIST size past the end", damagedWave(16, overshoot.b)},
        {"fmt size 0xFFFFFF00", damagedWave(0xFFFFFF00u, {})},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        const std::string p = dir.write("damaged.wav", c.bytes);
        EXPECT_TRUE(checkwave(host, p, 10)) << c.name;
        ASSERT_EQ(read(10, {p}), 0) << c.name;
        EXPECT_TRUE(host.messages.empty()) << c.name;
        EXPECT_EQ(a.filelast, 255) << c.name;
        EXPECT_EQ(a.filefs, 8000) << c.name;
        for (int i = 0; i < 256; ++i) ASSERT_EQ(a.filedata(i, 0), i / 32768.0) << c.name;
        EXPECT_EQ(a.panel.lblfile.caption,
                  "FILE:\n[ChA]\ndamaged.wav\nmono\n16bit\n8000Hz\n512byte\n\n[ChB]\nNULL");
    }
    // Found by tag, a format of 24 bits is still refused.
    host.messages.clear();
    const std::string p = dir.write("damaged24.wav", damagedWave(16, oddUnpadded.b, 24));
    EXPECT_FALSE(checkwave(host, p, 10));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, p + "\nこのWAVEファイルは無効です");
}

// In the two-file layout a refused ChA file ends the read with its one message: the ChB
// file, which would be refused too, is never opened.
TEST_F(WaveReader, ARefusedChAFileInTheTwoFileLayoutIsTheOnlyMessage) {
    WaveSpec good;
    good.data = pcm16(std::vector<int>(300, 5));
    ASSERT_EQ(read(10, {wav("old.wav", good)}), 0);
    WaveSpec shortA;
    shortA.data = pcm16(std::vector<int>(100, 1));
    const std::string a1 = wav("short_a.wav", shortA);
    const std::string missingB = dir.file("missing_b.wav");
    host.messages.clear();
    EXPECT_EQ(read(12, {a1, missingB}), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, a1 + "\nData < 256");
    EXPECT_EQ(a.filelast, 299);
    EXPECT_EQ(a.filedata(0, 0), 5 / 32768.0);
}

TEST_F(WaveReader, CutRecordingGivesTheCompletePointsPresent) {
    WaveSpec w;
    w.chans = 2;
    w.data = pcm16(std::vector<int>(600, 7));
    w.data.push_back(1); // half a sample
    w.declaredSize = 100000;
    const std::string p = wav("cut.wav", w);
    host.messages.clear();
    EXPECT_EQ(read(15, {p}), 0);
    EXPECT_EQ(a.filelast, 299);
    EXPECT_EQ(a.filedata(299, 1), 7 / 32768.0);
    // The user is told; a size only streaming writers put there says nothing.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              p + "\nファイルが途中で切れています。ヘッダーの25000点のうち300点しかありません");
    for (const std::uint32_t streamed : {0x7FFFFFFFu, 0xFFFFFFFFu}) {
        w.declaredSize = streamed;
        host.messages.clear();
        EXPECT_EQ(read(15, {wav("streamed.wav", w)}), 0);
        EXPECT_EQ(a.filelast, 299);
        EXPECT_TRUE(host.messages.empty());
    }
}

// Damaged files, which libsndfile refuses as well (the codings it reads are tested with it).
TEST_F(WaveReader, InvalidFilesAreRefusedAndTheOldDataStays) {
    WaveSpec good;
    good.data = pcm16(std::vector<int>(300, 5));
    ASSERT_EQ(read(10, {wav("old.wav", good)}), 0);
    auto bad = [&](auto change) {
        WaveSpec w = good;
        change(w);
        return makeWave(w);
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> notRiff = makeWave(good);
    notRiff[0] = 'X';
    std::vector<std::uint8_t> headerOnly = makeWave(good);
    headerOnly.resize(30); // cut inside the format chunk
    std::vector<std::uint8_t> notWave = makeWave(good);
    notWave[8] = 'A';
    const Case cases[] = {
        {"not RIFF", notRiff},
        {"not WAVE", notWave},
        {"no fmt", bad([](WaveSpec& w) { w.withFmt = false; })},
        {"no data", bad([](WaveSpec& w) { w.withData = false; })},
        {"ADPCM", bad([](WaveSpec& w) { w.format = 2; })},
        {"extensible float", bad([](WaveSpec& w) {
             w.extensible = true;
             w.subFormat = 3;
         })},
        {"0 channels", bad([](WaveSpec& w) { w.chans = 0; })},
        {"rate 0", bad([](WaveSpec& w) { w.rate = 0; })},
        {"empty", {}},
        {"header only", headerOnly},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        const std::string p = dir.write("bad.wav", c.bytes);
        EXPECT_FALSE(checkwave(host, p, 10)) << c.name;
        EXPECT_EQ(read(10, {p}), 1) << c.name;
        ASSERT_EQ(host.messages.size(), 2u) << c.name;
        for (const auto& m : host.messages) {
            EXPECT_EQ(m.text, p + "\nこのWAVEファイルは無効です") << c.name;
            EXPECT_EQ(m.title, kChooseTitle);
        }
        EXPECT_EQ(a.filelast, 299);
        EXPECT_EQ(a.filedata(0, 0), 5 / 32768.0);
    }
}

TEST_F(WaveReader, TooShortAndUnreadableFiles) {
    WaveSpec w;
    w.data = pcm16(std::vector<int>(255, 1));
    const std::string shortFile = wav("short.wav", w);
    EXPECT_EQ(read(10, {shortFile}), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, shortFile + "\nData < 256");
    EXPECT_EQ(host.messages[0].title, kReadTitle);

    host.messages.clear();
    const std::string missing = dir.file("missing.wav");
    EXPECT_FALSE(checkwave(host, missing, 10));
    EXPECT_EQ(read(10, {missing}), 1);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, missing + "\nError 53");
    EXPECT_EQ(host.messages[0].title, kChooseTitle);
    EXPECT_EQ(host.messages[1].text, missing + "\nError 53");
    EXPECT_EQ(host.messages[1].title, kReadTitle);
}

struct CuttingHost : ScriptedHost {
    std::string path;
    MessageAnswer message(const std::string& text, const std::string& title, MessageIcon icon,
                          MessageButtons buttons) override {
        if (messages.empty()) std::filesystem::resize_file(path, 100);
        return ScriptedHost::message(text, title, icon, buttons);
    }
};

TEST(WaveReaderShrink, FileCutAfterItsHeaderKeepsTheLoadedData) {
    TempDir dir;
    WaveSpec w;
    w.data = silence16(40000, 1);
    CuttingHost host;
    host.path = dir.write("long.wav", makeWave(w));
    RecordingSurface lower, upper;
    Analyzer a(host, lower, upper);
    a.load();
    WaveSpec old;
    old.data = pcm16(std::vector<int>(300, 5));
    a.inslot = 10;
    a.infile[0] = dir.write("old.wav", makeWave(old));
    ASSERT_EQ(a.readwave(), 0);
    a.infile[0] = host.path;
    EXPECT_EQ(a.readwave(), 1);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, host.path + "\nError 62");
    EXPECT_EQ(a.filelast, 299);
    EXPECT_EQ(a.filedata(299, 0), 5 / 32768.0);
}

} // namespace
} // namespace tavo::test
