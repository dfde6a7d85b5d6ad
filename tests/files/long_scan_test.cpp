// A long text file is read under the busy pointer, and the user may stop the reading (Esc):
// then nothing changes, whichever pass was running.
#include "file_fixtures.h"
#include "files/file_messages.h"
#include "files/text_file_scan.h"
#include "instrument/file_chooser.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"

namespace tavo::test {
namespace {

// Description only, a little over twice the stretch read between two questions.
std::string notesOnly() {
    std::string line = "a long description, line after line, and no number in it\r\n";
    std::string s;
    s.reserve(2 * kCancelPollBytes + 2 * line.size() + 1024);
    while (s.size() < 2 * kCancelPollBytes + 1024) s += line;
    return s;
}

class LongScan : public AnalyzerTest {
  protected:
    KeepCwd cwd;
    TempDir dir;

    // The old file, loaded through the dialog; the questions and pointer changes start anew.
    void loadOld() {
        choose(dir.write("old.txt", textData(2000, ramp(300, 7))), 0);
        a.cmd_Source_click();
        ASSERT_FALSE(a.nofile);
        a.panel.hsadress.setValue(10);
        host.messages.clear();
        host.busyChanges.clear();
        host.cancelQuestions = 0;
    }
    void choose(const std::string& path, int slot) {
        host.onChooseInput = [path, slot](FileChooser& c) {
            if (slot != 2) {
                c.cmdch_click(2);
                c.cmdch_click(slot);
            }
            c.txtFileName_change(slot, path);
            c.cmdOK_click();
        };
    }
    void expectOldInUse() {
        EXPECT_FALSE(a.nofile);
        EXPECT_EQ(a.source, "file");
        EXPECT_EQ(a.filelast, 299);
        EXPECT_EQ(a.filefs, 2000);
        EXPECT_EQ(a.fileaddr, 10);
        EXPECT_EQ(a.filedata(0, 0), 7);
        EXPECT_EQ(a.filedata(299, 0), 306);
        EXPECT_EQ(a.panel.lblfilename.caption, "A←old.txt\nB←NULL");
    }
};

TEST_F(LongScan, TheUserStopsTheFirstPassAndTheLoadedFileStays) {
    loadOld();
    for (const int slot : {0, 2}) {
        host.cancelQuestions = 0;
        host.busyChanges.clear();
        host.cancelAt = 1;
        choose(dir.write("notes.txt", notesOnly()), slot);
        a.cmdfileselect_click();
        EXPECT_EQ(host.cancelQuestions, 1) << slot;
        EXPECT_TRUE(host.messages.empty()) << slot;
        EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false})) << slot;
        expectOldInUse();
    }
}

TEST_F(LongScan, WithoutEscTheWholeFileIsReadAndJudged) {
    loadOld();
    const std::string p = dir.write("notes.txt", notesOnly());
    choose(p, 0);
    a.cmdfileselect_click();
    EXPECT_EQ(host.cancelQuestions, 2); // one question per stretch
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, p + "\nData < 256\n" + filetext::kNoNumbers);
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
    expectOldInUse();
}

// Samples after a long description: the second pass, which would replace the data, is stopped
// as well, and the data stays.
TEST_F(LongScan, TheUserStopsTheSecondPassAndTheLoadedFileStays) {
    loadOld();
    const std::string p = dir.write("late.txt", notesOnly() + textData(1000, ramp(700)));
    for (const int slot : {0, 2}) {
        host.cancelQuestions = 0;
        host.cancelAt = 3; // pass 1 asks twice
        choose(p, slot);
        a.cmdfileselect_click();
        EXPECT_EQ(host.cancelQuestions, 3) << slot;
        EXPECT_TRUE(host.messages.empty()) << slot;
        expectOldInUse();
    }
    // Unstopped, the same file loads.
    host.cancelAt = 0;
    a.cmdfileselect_click();
    EXPECT_FALSE(a.nofile);
    EXPECT_EQ(a.filelast, 349); // the pairs of the last slot chosen
    EXPECT_EQ(a.filefs, 1000);
}

// Opening from the command line or by drop looks at the whole file first; stopping that
// changes nothing at all, not even the source.
TEST_F(LongScan, TheUserStopsTheLookAtADroppedFile) {
    loadOld();
    a.cmdgene_click();
    host.cancelAt = 1;
    a.openfiles({dir.write("notes.txt", notesOnly())});
    EXPECT_EQ(host.cancelQuestions, 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(a.source, "gene");
    EXPECT_EQ(a.filelast, 299);
    EXPECT_EQ(a.infile[0], dir.file("old.txt"));
}

} // namespace
} // namespace tavo::test
