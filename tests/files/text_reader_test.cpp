#include "chosen_files.h"
#include "core/number_text.h"
#include "file_fixtures.h"
#include "files/file_messages.h"
#include "files/text_encoding.h"
#include "other_user.h"
#include "support/analyzer_fixture.h"

#include <filesystem>
#include <unistd.h>

namespace tavo::test {
namespace {

constexpr const char* kReadTitle = "ファイルの読み込み";

class TextReader : public AnalyzerTest {
  protected:
    TempDir dir;

    int read(int slot, const std::vector<std::string>& paths) {
        chooseFiles(a, slot, paths);
        return a.readtext();
    }
    // A loaded file that later reads must keep or lose.
    void loadOld() {
        ASSERT_EQ(read(0, {dir.write("old.txt", textData(2000, ramp(300, 7)))}), 0);
        host.messages.clear();
    }
    void expectOldIntact() {
        EXPECT_EQ(a.filelast, 299);
        EXPECT_EQ(a.filefs, 2000);
        EXPECT_EQ(a.filedata(0, 0), 7);
        EXPECT_EQ(a.filedata(299, 0), 306);
        EXPECT_EQ(a.panel.lblfilename.caption, "A←old.txt\nB←NULL");
    }
};

TEST_F(TextReader, OneChannelFileIntoChA) {
    const std::string p = dir.write("a300.txt", textData(1000, ramp(300, 1)));
    EXPECT_EQ(read(0, {p}), 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(a.filelast, 299);
    EXPECT_EQ(a.filefs, 1000);
    EXPECT_EQ(a.filedata.lbound0(), -1);
    EXPECT_EQ(a.filedata(-1, 0), 1000);
    EXPECT_EQ(a.filedata(-1, 1), 0);
    for (int i = 0; i <= 299; ++i) {
        EXPECT_EQ(a.filedata(i, 0), i + 1);
        EXPECT_EQ(a.filedata(i, 1), 0);
    }
    EXPECT_EQ(a.panel.lblfilename.caption, "A←a300.txt\nB←NULL");
    EXPECT_EQ(a.panel.lblfile.caption, "FILE:\n[ChA]\n");
}

TEST_F(TextReader, OneChannelFileIntoChB) {
    const std::string p = dir.write("b.txt", textData(500, ramp(256, -1)));
    EXPECT_EQ(read(1, {p}), 0);
    EXPECT_EQ(a.filelast, 255);
    EXPECT_EQ(a.filefs, 500);
    EXPECT_EQ(a.filedata(0, 0), 0);
    EXPECT_EQ(a.filedata(0, 1), -1);
    EXPECT_EQ(a.filedata(255, 1), 254);
    EXPECT_EQ(a.panel.lblfilename.caption, "A←NULL\nB←b.txt");
    EXPECT_EQ(a.panel.lblfile.caption, "FILE:\n[ChB]\n");
}

TEST_F(TextReader, FewerThanNPointsIsRefusedAndTheOldFileStays) {
    loadOld();
    a.cmdPup_click(); // N = 512: the old 300-point file is now too short as well
    a.nofile = false;
    const std::string p = dir.write("a300.txt", textData(1000, ramp(300)));
    EXPECT_EQ(read(0, {p}), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, p + "\nData < 512");
    EXPECT_EQ(host.messages[0].title, kReadTitle);
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
    expectOldIntact();
}

TEST_F(TextReader, TwoFilesTheShorterWins) {
    const std::string p0 = dir.write("a.txt", textData(1000, ramp(300, 1)));
    const std::string p1 = dir.write("b.txt", textData(3000, ramp(400, 1001)));
    EXPECT_EQ(read(2, {p0, p1}), 0);
    EXPECT_EQ(a.filelast, 299);
    EXPECT_EQ(a.filefs, 1000);
    EXPECT_EQ(a.filedata(-1, 1), 3000);
    EXPECT_EQ(a.filedata(299, 0), 300);
    EXPECT_EQ(a.filedata(299, 1), 1300);
    EXPECT_EQ(a.panel.lblfilename.caption, "A←a.txt\nB←b.txt");
    EXPECT_EQ(a.panel.lblfile.caption, "FILE:\n[ChA]\n\n[ChB]\n\n");
}

TEST_F(TextReader, TooManyPointsWarnsAndLoadsTheFirst32768) {
    const std::string p = dir.write("big.txt", textData(8000, ramp(40000)));
    EXPECT_EQ(read(0, {p}), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              p + "\nデータ点数が多すぎます\n最初の32,768点だけを読み込みます");
    EXPECT_EQ(a.filelast, 32767);
    EXPECT_EQ(a.filedata(32767, 0), 32767);
}

TEST_F(TextReader, TwoColumnFile) {
    std::string s = "1000\n";
    for (int i = 0; i < 256; ++i) s += std::to_string(i) + "," + std::to_string(-i) + "\n";
    const std::string p = dir.write("ab.csv", s);
    EXPECT_EQ(read(5, {p}), 0);
    EXPECT_EQ(a.filelast, 255);
    EXPECT_EQ(a.filefs, 1000);
    EXPECT_EQ(a.filedata.lbound0(), 0);
    EXPECT_EQ(a.filedata(255, 0), 255);
    EXPECT_EQ(a.filedata(255, 1), -255);
    EXPECT_EQ(a.panel.lblfilename.caption, "ab.csv");
    EXPECT_EQ(a.panel.lblfile.caption, "FILE:\n[ChA,ChB]\n");
}

TEST_F(TextReader, TwoColumnFileWithAnUnpairedLastValueKeepsTheCompletePairs) {
    std::string s = "1000\n";
    for (int i = 0; i < 257; ++i) s += std::to_string(i) + "," + std::to_string(-i) + "\n";
    s += "999\n"; // the unpaired value
    const std::string p = dir.write("odd.csv", s);
    EXPECT_EQ(read(5, {p}), 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(a.filelast, 256);
    EXPECT_EQ(a.filedata(256, 0), 256);
    EXPECT_EQ(a.filedata(256, 1), -256);
}

TEST_F(TextReader, SavedTimeFrameAndNotesAmongTheSamples) {
    std::string s = "TAVO - Ver.1.3β\r\n//sampling[Hz]\r\n 256\r\n//N[point]\r\n//256\r\n"
                    "TIME ChA_REAL[V]\r\n";
    for (int i = 0; i < 256; ++i) {
        if (i == 100) s += "probe moved\r\n//quiet note\r\n";
        s += " " + std::to_string(i * 0.5) + " \r\n";
    }
    const std::string p = dir.write("frame.txt", s);
    EXPECT_EQ(read(0, {p}), 0);
    EXPECT_EQ(a.filelast, 255);
    EXPECT_EQ(a.filefs, 256);
    EXPECT_EQ(a.filedata(99, 0), 49.5);
    EXPECT_EQ(a.filedata(100, 0), 50);
    EXPECT_EQ(a.filedata(255, 0), 127.5);
    EXPECT_EQ(a.panel.lblfile.caption,
              "FILE:\n[ChA]\nTAVO - Ver.1.3β\nTIME ChA_REAL[V]\nprobe moved\n");
}

TEST_F(TextReader, TextThatIsNotUtf8StillShows) {
    // "電圧" in Shift_JIS, and a Latin-1 byte that no decoder other than Latin-1 accepts.
    std::string s = "\x93\x64\x88\xB3\n1000\nx\xFF\n";
    for (int i = 0; i < 256; ++i) s += "0\n";
    ASSERT_EQ(read(0, {dir.write("sjis.txt", s)}), 0);
    EXPECT_EQ(a.panel.lblfile.caption, "FILE:\n[ChA]\n電圧\nxÿ\n");
}

TEST_F(TextReader, BadFrequencyOrOverflowIsRefusedAndTheOldFileStays) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::string samples = [] {
        std::string s;
        for (int i = 0; i < 256; ++i) s += "1\n";
        return s;
    }();
    const Case cases[] = {
        {"zero.txt", "0\n" + samples, "サンプリング周波数が正しくありません (0Hz)"},
        {"negative.txt", "-44100\n" + samples, "サンプリング周波数が正しくありません (-44100Hz)"},
        {"overflow.txt", "1000\n1\n1e999\n" + samples, "数値が大きすぎます (3行目)"},
        {"fs_overflow.txt", "1e400\n" + samples, "数値が大きすぎます (1行目)"},
        // So small that a frame would last forever.
        {"tiny.txt", "1e-320\n" + samples,
         "サンプリング周波数が正しくありません (" + gtext(1e-320) + "Hz)"},
        {"small.txt", "1e-306\n" + samples, "サンプリング周波数が正しくありません (1E-306Hz)"},
    };
    loadOld();
    for (const Case& c : cases) {
        host.messages.clear();
        const std::string p = dir.write(c.name, c.text);
        EXPECT_EQ(read(0, {p}), 1) << c.name;
        ASSERT_EQ(host.messages.size(), 1u) << c.name;
        EXPECT_EQ(host.messages[0].text, p + "\n" + c.message);
        expectOldIntact();
    }
}

TEST_F(TextReader, NanAndInfinityAreTextAndOverflowBeyondTheReadPartIsIgnored) {
    std::string s = "1000\nnan\ninf,-Infinity\n";
    for (int i = 0; i < 256; ++i) s += std::to_string(i) + "\n";
    EXPECT_EQ(read(0, {dir.write("specials.txt", s)}), 0);
    EXPECT_EQ(a.filelast, 255);
    EXPECT_EQ(a.filedata(0, 0), 0);
    EXPECT_EQ(a.filedata(255, 0), 255);
    EXPECT_EQ(a.panel.lblfile.caption, "FILE:\n[ChA]\nnan\ninf\n-Infinity\n");

    // Past the first 32,768 samples nothing is read, so an overflow there does no harm.
    host.messages.clear();
    const std::string big = textData(8000, ramp(33000)) + "1e999\n";
    EXPECT_EQ(read(0, {dir.write("late_overflow.txt", big)}), 0);
    EXPECT_EQ(host.messages.size(), 1u); // the too-many warning only
    EXPECT_EQ(a.filelast, 32767);
}

TEST_F(TextReader, FileFailuresGiveTheirCodes) {
    struct Case {
        std::string path;
        int code;
    };
    const std::string dirPath = dir.path().string();
    std::filesystem::create_directories(dir.path() / "sub");
    const Case cases[] = {
        {dir.file("missing.txt"), 53},
        {dir.file("nodir/x.txt"), 76},
        {dir.file("sub"), 75},
        {"", 52},
    };
    loadOld();
    for (const Case& c : cases) {
        host.messages.clear();
        EXPECT_EQ(read(0, {c.path}), 1) << c.path;
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.path + "\nError " + std::to_string(c.code));
        EXPECT_EQ(host.messages[0].title, kReadTitle);
        expectOldIntact();
    }
}

TEST_F(TextReader, NoReadPermission) {
    const std::string p = dir.write("locked.txt", textData(1000, ramp(300)));
    std::filesystem::permissions(p, std::filesystem::perms::none);
    loadOld();
    OtherUser user;
    ASSERT_TRUE(OtherUser::bound());
    EXPECT_EQ(read(0, {p}), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, p + "\nError 70");
    expectOldIntact();
}

TEST_F(TextReader, AnySmallPositiveFrequencyWithAFiniteFrameIsTaken) {
    for (const double fs : {1e-300, 0.001, 1e300}) {
        host.messages.clear();
        std::string text = gtext(fs) + "\n";
        for (int i = 0; i < 256; ++i) text += "1\n";
        EXPECT_EQ(read(0, {dir.write("fs.txt", text)}), 0) << fs;
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(a.filefs, fs);
    }
}

// The ChB file's frequency is kept in its row -1 but never used, so it is not judged.
TEST_F(TextReader, TwoFilesTheChBFrequencyIsNotJudged) {
    for (const double fsB : {0.0, -5.0, 1e-320}) {
        host.messages.clear();
        const std::string pa = dir.write("a.txt", textData(1000, ramp(300, 1)));
        std::string b = gtext(fsB) + "\n";
        for (int i = 0; i < 300; ++i) b += std::to_string(-i) + "\n";
        const std::string pb = dir.write("b.txt", b);
        ASSERT_EQ(read(2, {pa, pb}), 0) << fsB;
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(a.filefs, 1000);
        EXPECT_EQ(a.filedata(-1, 1), fsB);
        EXPECT_EQ(a.filedata(299, 1), -299);
    }
    // The ChA file's frequency is still judged in this layout.
    loadOld();
    const std::string bad = dir.write("bad.txt", textData(0, ramp(300)));
    EXPECT_EQ(read(2, {bad, dir.file("b.txt")}), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, bad + "\nサンプリング周波数が正しくありません (0Hz)");
    expectOldIntact();
}

// Lines of any shape load: numbers separated by blanks only, one line with no separator at
// all, very long notes; how fast is measured in bench/bench_files.cpp.
TEST_F(TextReader, LinesOfAnyShapeAndLength) {
    std::string oneLine = "1000";
    for (int i = 0; i < 40000; ++i) oneLine += (i % 3 ? " " : "\t") + std::to_string(i % 500);
    ASSERT_EQ(read(0, {dir.write("one_line.txt", oneLine)}), 0);
    EXPECT_EQ(host.messages.size(), 1u); // too many points: the first 32,768 are taken
    EXPECT_EQ(a.filelast, 32767);
    EXPECT_EQ(a.filedata(32767, 0), 32767 % 500);

    host.messages.clear();
    const std::string noSeparator = dir.write("x.txt", std::string(5000000, 'x'));
    EXPECT_EQ(read(0, {noSeparator}), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, noSeparator + "\nData < 256\n" + filetext::kNoNumbers);

    host.messages.clear();
    const std::string digits = dir.write("digits.txt", std::string(5000000, '5'));
    EXPECT_EQ(read(0, {digits}), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, digits + "\nData < 256");
}

// However many notes a file holds, the information strip keeps only its first few hundred
// characters and says with "…" that more followed; the samples are all read.
TEST_F(TextReader, NotesAreKeptShort) {
    struct Case {
        const char* name;
        std::string notes;
        std::string shown; // the start of the notes part of the caption
    };
    std::string manyLines;
    for (int i = 0; i < 100000; ++i) manyLines += "note " + std::to_string(i) + "\n";
    const Case cases[] = {
        {"many_lines.txt", manyLines, "note 0\nnote 1\n"},
        {"one_long.txt", std::string(3000000, 'n') + "\n", "nnnn"},
        {"long_kana.txt",
         [] {
             std::string s;
             for (int i = 0; i < 2000; ++i) s += "電圧";
             return s + "\n";
         }(),
         "電圧電圧"},
    };
    for (const Case& c : cases) {
        std::string text = "1000\n" + c.notes;
        for (int i = 0; i < 300; ++i) text += std::to_string(i) + "\n";
        const std::string p = dir.write(c.name, text);
        ASSERT_EQ(read(0, {p}), 0) << c.name;
        EXPECT_EQ(a.filelast, 299);
        EXPECT_EQ(a.filedata(299, 0), 299);
        const std::string& caption = a.panel.lblfile.caption;
        const std::string head = "FILE:\n[ChA]\n";
        ASSERT_EQ(caption.rfind(head + c.shown, 0), 0u) << c.name;
        const std::string notes = caption.substr(head.size());
        std::size_t characters = 0, lines = 0;
        for (const char ch : notes) {
            if ((static_cast<unsigned char>(ch) & 0xC0u) != 0x80u) ++characters;
            if (ch == '\n') ++lines;
        }
        EXPECT_LE(characters, 320u) << c.name;
        EXPECT_LE(lines, 14u) << c.name;
        EXPECT_NE(notes.find("…"), std::string::npos) << c.name;
        EXPECT_TRUE(isUtf8(notes)) << c.name;
    }
}

// Another program cuts the file while the user reads the warning that ends the first pass.
struct CuttingHost : ScriptedHost {
    std::string path;
    MessageAnswer message(const std::string& text, const std::string& title, MessageIcon icon,
                          MessageButtons buttons) override {
        if (messages.empty()) std::filesystem::resize_file(path, 1000);
        return ScriptedHost::message(text, title, icon, buttons);
    }
};

TEST(TextReaderShrink, FileThatShrinksBetweenThePassesLosesTheData) {
    TempDir dir;
    const std::string p = dir.write("big.txt", textData(8000, ramp(40000)));
    CuttingHost host;
    host.path = p;
    RecordingSurface lower, upper;
    Analyzer a(host, lower, upper);
    a.load();
    a.inslot = 0;
    a.infile[0] = p;
    a.inbase[0] = "big.txt";
    EXPECT_EQ(a.readtext(), 2);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, p + "\nError 62");
    EXPECT_EQ(host.messages[1].title, kReadTitle);
}

} // namespace
} // namespace tavo::test
