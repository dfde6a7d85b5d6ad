// The SAVE button: which frames are written, the overwrite question, and what a failed write
// leaves behind.
#include "instrument/save_chooser.h"
#include "save_fixtures.h"
#include "support/analyzer_fixture.h"

#include <algorithm>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace tavo::test {
namespace {

// frame1 and frame2 are paths in a fresh temp folder. openedPattern records the chooser's filter
// as the dialog opened.
class SaveCommand : public AnalyzerTest {
  protected:
    TempDir folder;
    std::string frame1 = folder.file("frame1.csv");
    std::string frame2 = folder.file("frame2.csv");
    std::string openedPattern;

    // The dialog as a user fills it: the ticks, the two names, then OK.
    void answerDialog(bool tick1, bool tick2) {
        // The host runs onChooseSave when cmdsave_click opens the dialog. The callback plays the
        // user's ticks, both names and OK, and fails the test if OK does not close the dialog.
        host.onChooseSave = [this, tick1, tick2](SaveChooser& chooser) {
            openedPattern = chooser.pattern();
            chooser.chfra_click(0, tick1);
            chooser.chfra_click(1, tick2);
            chooser.txtFileName_change(0, frame1);
            chooser.txtFileName_change(1, frame2);
            EXPECT_TRUE(chooser.cmdOK_click());
        };
    }

    // Joins up to count CR LF lines, each followed by "|", so a header can be compared as one
    // string. The CR LF check result is ignored here.
    std::string firstLines(const std::string& path, int count) {
        bool ok = false;
        const auto lines = crlfLines(readAll(path), ok);
        std::string out;
        for (int i = 0; i < count && i < static_cast<int>(lines.size()); ++i)
            out += lines[static_cast<std::size_t>(i)] + "|";
        return out;
    }
};

// Only Frame1 is ticked. Its file has 6 header lines plus 256 samples, and busy is switched on and
// then off around the save.
TEST_F(SaveCommand, DefaultUseWritesTheLowerScreen) {
    answerDialog(true, false);
    a.cmdsave_click();

    EXPECT_EQ(openedPattern, "*.*");
    EXPECT_FALSE(a.outcancel);
    bool ok = false;
    EXPECT_EQ(crlfLines(readAll(frame1), ok).size(), 6u + 256u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"frame1.csv"});
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
}

// Frame2 shows a ChB spectrum, so its header uses //f[Hz] and //K[line]. The heading joins the
// mode caption and the view caption with "_" and adds the unit.
TEST_F(SaveCommand, EachFrameGetsItsOwnScreen) {
    a.dispmode = {"TIME", "SPEC"};
    a.dispch = {0, 1};
    a.panel.lblmode[1].caption = "PWR SP ChB";
    a.panel.lblm[1].caption = "MAG";
    answerDialog(true, true);
    a.cmdsave_click();

    EXPECT_EQ(firstLines(frame1, 6),
              "TAVO - Ver.1.3β|//sampling[Hz]|256|//N[point]|//256|TIME ChA_REAL[V]|");
    EXPECT_EQ(firstLines(frame2, 6),
              "TAVO - Ver.1.3β|//f[Hz]|1|//K[line]|//100|PWR SP ChB_MAG[V^2]|");
}

// With Frame2 cleared and hidden, its tick is skipped without any message; only frame1.csv is
// written.
TEST_F(SaveCommand, TickedFrame2IsSkippedWhileOneScreenIsShown) {
    a.dispmode[1] = "";
    a.panel.picback[1].visible = false;
    answerDialog(true, true);
    a.cmdsave_click();

    EXPECT_EQ(folder.entries(), std::vector<std::string>{"frame1.csv"});
    EXPECT_TRUE(host.messages.empty());
}

// Names are preset to both paths. Cancel leaves outcancel true and writes nothing, but busy still
// toggles on and off.
TEST_F(SaveCommand, CancelWritesNothing) {
    a.outfile = {frame1, frame2};
    host.onChooseSave = [](SaveChooser& chooser) { chooser.cmdCancel_click(); };
    a.cmdsave_click();

    EXPECT_TRUE(a.outcancel);
    EXPECT_TRUE(folder.entries().empty());
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
}

// Both targets exist. No to Frame1 keeps its old text, and Yes to Frame2 replaces it; each
// question names its frame in the title.
TEST_F(SaveCommand, NoToTheOverwriteQuestionStillWritesFrame2) {
    writeAll(frame1, "old one\r\n");
    writeAll(frame2, "old two\r\n");
    host.answers = {MessageAnswer::No, MessageAnswer::Yes};
    answerDialog(true, true);
    a.cmdsave_click();

    ASSERT_EQ(host.messages.size(), 2u);
    for (int s = 0; s < 2; ++s) {
        const ShownMessage& m = host.messages[static_cast<std::size_t>(s)];
        EXPECT_EQ(m.text, (s == 0 ? frame1 : frame2) +
                              "\nこのファイルはすでに存在します\n上書きしますか？");
        EXPECT_EQ(m.title, "ファイル名を付けて保存 (Frame" + std::to_string(s + 1) + ")");
        EXPECT_EQ(m.icon, MessageIcon::Question);
        EXPECT_EQ(m.buttons, MessageButtons::YesNo);
    }
    EXPECT_EQ(readAll(frame1), "old one\r\n");
    EXPECT_EQ(firstLines(frame2, 1), "TAVO - Ver.1.3β|");
    EXPECT_EQ(folder.entries().size(), 2u);
}

// Files may grow only to a given size while it lives; the signal that would end the process
// is ignored, so the write fails with EFBIG as on a full disk.
class FileSizeLimit {
  public:
    // Saves the old limits so lift can restore them. Only the soft limit rlim_cur is lowered and
    // the hard limit is kept, so raising it back later is allowed.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    // The limit is restored while SIGXFSZ is still ignored, and only then is the old handler put
    // back.
    ~FileSizeLimit() {
        lift();
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // lift may run early (RoomAgainHost calls it) and again from the destructor; both set the same
    // saved limit.
    void lift() { setrlimit(RLIMIT_FSIZE, &old_); }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

using SaveFailure = SaveCommand;

TEST_F(SaveFailure, AFailureInMidWriteLeavesTheOldFileUntouched) {
    const std::string old = "the old file\r\n";
    writeAll(frame1, old);
    a.outfile[0] = frame1;
    // Yes answers the overwrite question; Cancel answers the write error that the 300-byte limit
    // causes.
    host.answers = {MessageAnswer::Yes, MessageAnswer::Cancel};
    {
        FileSizeLimit limit(300); // the frame file needs about 0.8 kB
        a.saveframe(0);
    }

    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, "Error 61"); // disk full: not even in place would it fit
    EXPECT_EQ(host.messages[1].title, "ファイル名を付けて保存");
    EXPECT_EQ(host.messages[1].icon, MessageIcon::Warning);
    EXPECT_EQ(host.messages[1].buttons, MessageButtons::RetryCancel);
    EXPECT_EQ(readAll(frame1), old);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"frame1.csv"}) << "no temporary file left";
}

// A host that makes room again when the write error is shown, and asks to retry.
class RoomAgainHost : public ScriptedHost {
  public:
    // When set, the limit is lifted as the write error is shown, so the retried write has room.
    FileSizeLimit* limit = nullptr;
    MessageAnswer message(const std::string& text, const std::string& title, MessageIcon icon,
                          MessageButtons buttons) override {
        const MessageAnswer answer = ScriptedHost::message(text, title, icon, buttons);
        // Messages without Retry/Cancel keep the scripted answer; a write error is always answered
        // Retry.
        if (buttons != MessageButtons::RetryCancel) return answer;
        if (limit) limit->lift();
        return MessageAnswer::Retry;
    }
};

// Uses its own Analyzer and host. Samples i * 0.001 make the last line "0.255", which shows that
// the retried write reached the end.
TEST(SaveRetry, RetryAfterAFailedWriteWritesTheWholeFile) {
    TempDir folder;
    RoomAgainHost host;
    RecordingSurface lower, upper;
    Analyzer a(host, lower, upper);
    a.load();
    for (int i = 0; i < a.npoint; ++i) a.wave(i, 0) = i * 0.001;
    a.outfile[0] = folder.file("frame1.csv");
    {
        FileSizeLimit limit(300);
        host.limit = &limit;
        a.saveframe(0);
        host.limit = nullptr;
    }

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Error 61");
    bool ok = false;
    const auto lines = crlfLines(readAll(a.outfile[0]), ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(lines.size(), 6u + 256u);
    EXPECT_EQ(lines.back(), "0.255");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"frame1.csv"});
}

TEST_F(SaveFailure, AFileThatCannotBeCreatedAsksRetryOrCancel) {
    // The parent folder "missing" does not exist. Retry fails the same way and shows the error
    // again, and Cancel then stops.
    a.outfile[0] = folder.file("missing/frame1.csv");
    host.answers = {MessageAnswer::Retry, MessageAnswer::Cancel};
    a.saveframe(0);

    ASSERT_EQ(host.messages.size(), 2u);
    for (const auto& m : host.messages) {
        EXPECT_EQ(m.text, "Error 76"); // the folder does not exist
        EXPECT_EQ(m.buttons, MessageButtons::RetryCancel);
        EXPECT_EQ(m.file, a.outfile[0]); // named beside the text
    }
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(SaveFailure, AFolderInTheTargetsPlaceIsReportedWithoutTheOverwriteQuestion) {
    // A folder occupies the target path. The error comes without the overwrite question, and the
    // folder's contents survive.
    std::filesystem::create_directory(frame1);
    writeAll(frame1 + "/inside.txt", "kept");
    a.outfile[0] = frame1;
    host.answers = {MessageAnswer::Cancel};
    a.saveframe(0);

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Error 75");
    EXPECT_EQ(host.messages[0].file, frame1);
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::RetryCancel);
    EXPECT_EQ(readAll(frame1 + "/inside.txt"), "kept");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"frame1.csv"});
}

} // namespace
} // namespace tavo::test
