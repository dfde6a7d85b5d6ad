// Running out of memory while a file is read: before the loaded data is touched the old file
// stays in use; afterwards the data is dropped and the analyzer returns to the generators.
// Either way the message names the file.
#include "failing_allocation.h"
#include "file_fixtures.h"
#include "instrument/file_chooser.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"

#include <filesystem>
#include <optional>

namespace tavo::test {
namespace {

// Allocations this large are the readers' buffers; smaller ones (texts, messages) never fail.
constexpr std::size_t kLarge = 4096;

class ReaderOutOfMemory : public AnalyzerTest {
  protected:
    TempDir dir;
    KeepCwd keepCwd; // the dialog's OK moves the program into the folder its list shows

    std::optional<FailingAllocation> failing;

    // The next dialog chooses path for ChA; with skip >= 0 the buffer allocations are made to
    // fail from the moment the dialog closes, so only the read meets the shortage.
    void choose(const std::string& path, bool wave, int skip = -1) {
        host.onChooseInput = [this, path, wave, skip](FileChooser& c) {
            if (wave) c.optwave_click();
            c.cmdch_click(0);
            c.txtFileName_change(0, path);
            c.cmdOK_click();
            if (skip >= 0) failing.emplace(kLarge, skip);
        };
    }
    void loadOld() {
        choose(dir.write("old.txt", textData(2000, ramp(1000, 7))), false);
        a.cmd_Source_click();
        ASSERT_FALSE(a.nofile);
        a.panel.hsadress.setValue(10);
        host.messages.clear();
    }
    void expectOldInUse() {
        EXPECT_FALSE(a.nofile);
        EXPECT_EQ(a.source, "file");
        EXPECT_EQ(a.filelast, 999);
        EXPECT_EQ(a.filefs, 2000);
        EXPECT_EQ(a.fileaddr, 10);
        EXPECT_EQ(a.filedata(999, 0), 1006);
        EXPECT_EQ(a.panel.lblfilename.caption, "A←old.txt\nB←NULL");
    }
    void expectDropped() {
        EXPECT_TRUE(a.nofile);
        EXPECT_EQ(a.source, "gene");
        EXPECT_TRUE(a.panel.timsmp.enabled);
    }
    std::string damagedWave() {
        // A LIST chunk without its pad byte: the header is found by tag, which takes a buffer.
        Bytes body;
        body.tag("WAVE").tag("fmt ").u32(16).u16(1).u16(1).u32(8000).u32(16000).u16(2).u16(16);
        body.tag("LIST").u32(5).raw({'I', 'N', 'F', 'O', 'x'});
        body.tag("data").u32(2000).raw(std::vector<std::uint8_t>(2000, 0));
        Bytes all;
        all.tag("RIFF").u32(static_cast<std::uint32_t>(body.b.size())).raw(body.b);
        return dir.write("damaged.wav", all.b);
    }
};

TEST_F(ReaderOutOfMemory, BeforeTheDataIsTouchedTheOldFileStaysInUse) {
    struct Case {
        const char* name;
        bool wave;
    };
    // Longer than the old file, so the new data needs a larger buffer.
    WaveSpec w;
    w.data.assign(3000, 0);
    for (const Case c :
         {Case{"new.txt", false}, Case{"damaged.wav", true}, Case{"plain.wav", true}}) {
        loadOld();
        const std::string path = std::string(c.name) == "plain.wav" ? dir.write(c.name, makeWave(w))
                                 : c.wave                           ? damagedWave()
                                          : dir.write(c.name, textData(1000, ramp(500)));
        choose(path, c.wave, 0);
        a.cmdfileselect_click();
        ASSERT_TRUE(failing && failing->fired()) << c.name;
        failing.reset();
        ASSERT_EQ(host.messages.size(), 1u) << c.name;
        EXPECT_EQ(host.messages[0].text, path + "\nError 7");
        EXPECT_EQ(host.messages[0].title, "ファイルの読み込み");
        expectOldInUse();
        a.cmd_Source_click(); // back to the generators for the next case
    }
}

// The text reader drops the old data before it fills the new buffer.
TEST_F(ReaderOutOfMemory, AfterTheDataIsDroppedTheGeneratorsTakeOver) {
    struct Case {
        const char* name;
        int skip; // the buffer allocations that succeed first
    };
    for (const Case c : {Case{"new.txt", 1}}) {
        loadOld();
        const std::string path = dir.write(c.name, textData(1000, ramp(500)));
        choose(path, false, c.skip);
        a.cmdfileselect_click();
        ASSERT_TRUE(failing && failing->fired()) << c.name;
        failing.reset();
        ASSERT_EQ(host.messages.size(), 1u) << c.name;
        EXPECT_EQ(host.messages[0].text, path + "\nError 7");
        expectDropped();
    }
}

// Every buffer allocation of a read failing in turn: the results run 1 … 1, 2 … 2 (the data
// is touched once, never kept after), each with the one named message, until the read gets
// through.
TEST_F(ReaderOutOfMemory, EveryAllocationOfAReadCanFail) {
    struct Case {
        int inslot;
        std::vector<std::string> files;
    };
    const std::string t1 = dir.write("t1.txt", textData(1000, ramp(700)));
    const std::string t2 = dir.write("t2.txt", textData(1000, ramp(900)));
    const std::string pairs = [&] {
        std::string s = "1000\n";
        for (int i = 0; i < 600; ++i) s += std::to_string(i) + "," + std::to_string(-i) + "\n";
        return dir.write("pairs.txt", s);
    }();
    const std::string wave = damagedWave();
    const Case cases[] = {
        {0, {t1}}, {1, {t2}}, {2, {t1, t2}}, {5, {pairs}}, {10, {wave}}, {12, {wave, wave}},
    };
    for (const Case& c : cases) {
        // A fresh analyzer, so that the new data always needs a buffer of its own.
        Bench fresh;
        Analyzer& a = fresh.a;
        ScriptedHost& host = fresh.host;
        int lastResult = 1;
        bool sawDrop = false;
        for (int skip = 0; skip < 100; ++skip) {
            host.messages.clear();
            a.inslot = c.inslot;
            const std::vector<int> slots = c.files.size() == 2 ? std::vector<int>{0, 1}
                                           : c.inslot == 5 || c.inslot == 15
                                               ? std::vector<int>{2}
                                               : std::vector<int>{c.inslot % 10};
            for (std::size_t k = 0; k < slots.size(); ++k) {
                const auto s = static_cast<std::size_t>(slots[k]);
                a.infile[s] = c.files[k];
                a.inbase[s] = std::filesystem::path(c.files[k]).filename().string();
            }
            int result = 0;
            bool fired = false;
            {
                FailingAllocation failing(kLarge, skip);
                result = c.inslot >= 10 ? a.readwave() : a.readtext();
                fired = failing.fired();
            }
            if (!fired) {
                EXPECT_EQ(result, 0) << c.inslot;
                // The WAVE reader never drops the data before the new data is in place.
                EXPECT_TRUE(skip > 0 && sawDrop == (c.inslot < 10)) << c.inslot;
                break;
            }
            ASSERT_TRUE(result == 1 || result == 2) << c.inslot << " skip " << skip;
            EXPECT_GE(result, lastResult) << c.inslot << " skip " << skip;
            lastResult = result;
            sawDrop = sawDrop || result == 2;
            ASSERT_EQ(host.messages.size(), 1u) << c.inslot << " skip " << skip;
            const std::string& text = host.messages[0].text;
            EXPECT_EQ(text.substr(text.find('\n')), "\nError 7");
            bool named = false;
            for (const auto& f : c.files) named = named || text.rfind(f + "\n", 0) == 0;
            EXPECT_TRUE(named) << text;
        }
    }
}

} // namespace
} // namespace tavo::test
