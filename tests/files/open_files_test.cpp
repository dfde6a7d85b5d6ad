// Files named outside the dialog load as the dialog loads them, with the same messages.
#include "file_fixtures.h"
#include "files/file_messages.h"
#include "instrument/file_chooser.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"

#include <filesystem>
#include <ostream>

namespace tavo::test {
namespace {

// Writes a comment line, the rate through std::to_string (so 2000 becomes "2000.000000"), then n
// lines "i,-i", e.g. "3,-3".
std::string twoColumns(double fs, int n) {
    std::string s = "// two channels\r\n" + std::to_string(fs) + "\r\n";
    for (int i = 0; i < n; ++i) s += std::to_string(i) + "," + std::to_string(-i) + "\r\n";
    return s;
}

// Builds interleaved 16-bit samples i * 10 at 8000 Hz: for chans 2 and points 300 there are 600
// values 0, 10, …, 5990, so the first frame is 0 for ChA and 10 for ChB.
std::vector<std::uint8_t> wave(unsigned chans, int points) {
    WaveSpec w;
    w.chans = chans;
    w.rate = 8000;
    std::vector<int> samples;
    for (int i = 0; i < points * static_cast<int>(chans); ++i) samples.push_back(i * 10);
    w.data = pcm16(samples);
    return makeWave(w);
}

// The kinds of file make can leave behind a name; Missing writes nothing.
enum class Content { OneColumn, TwoColumns, Mono, Stereo, ShortText, NotWave, Missing };

// Returns the path make wrote to; for Missing the switch falls through to dir.file(name), which
// exists only if an earlier call wrote that same name.
std::string make(const TempDir& dir, const std::string& name, Content c) {
    switch (c) {
    case Content::OneColumn:
        return dir.write(name, textData(1000, ramp(300)));
    case Content::TwoColumns:
        return dir.write(name, twoColumns(2000, 300));
    case Content::Mono:
        return dir.write(name, wave(1, 300));
    case Content::Stereo:
        return dir.write(name, wave(2, 300));
    case Content::ShortText:
        return dir.write(name, textData(1000, ramp(10)));
    case Content::NotWave:
        // Starts with the RIFF tag but holds no further chunks, so the wave reader refuses it.
        return dir.write(name, std::string("RIFF but nothing else"));
    case Content::Missing:
        break;
    }
    return dir.file(name);
}

struct Case {
    const char* what;
    std::vector<std::pair<std::string, Content>> files;
    // The slot openfiles leaves even when it refuses, e.g. 5 for a missing text and -1 for the bad
    // wave; the dialog replay below also keys its clicks on it.
    int inslot;       // the dialog's layout code the files were given
    bool loaded;      // the program ends on the file source with the data
    int messages;     // messages shown on the way
    const char* text; // the Japanese line of the first message, if any
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

// Slots seen here: 0 one text, 2 two texts, 5 a pair text, 10 one mono wave, 12 two waves, 15 a
// stereo wave.
const Case kCases[] = {
    {"one column text", {{"a.txt", Content::OneColumn}}, 0, true, 0, nullptr},
    {"two column text", {{"ab.csv", Content::TwoColumns}}, 5, true, 0, nullptr},
    {"mono wave", {{"m.wav", Content::Mono}}, 10, true, 0, nullptr},
    {"stereo wave", {{"s.WAV", Content::Stereo}}, 15, true, 0, nullptr},
    {"two texts",
     {{"a.txt", Content::OneColumn}, {"b.txt", Content::OneColumn}},
     2,
     true,
     0,
     nullptr},
    {"two waves", {{"a.wav", Content::Mono}, {"b.wav", Content::Mono}}, 12, true, 0, nullptr},
    {"short text", {{"s.txt", Content::ShortText}}, 0, false, 1, "Data < 256"},
    {"missing file", {{"gone.txt", Content::Missing}}, 5, false, 1, "Error 53"},
    {"no wave inside", {{"bad.wav", Content::NotWave}}, -1, false, 1, "このWAVEファイルは無効です"},
};

class OpenFiles : public ::testing::TestWithParam<Case> {
  protected:
    KeepCwd cwd;
    TempDir dir;
};

// Loads the files once through openfiles and once through the dialog on a second Bench, then
// compares every visible result of the two.
TEST_P(OpenFiles, LoadAsTheDialogWouldWithTheSameMessages) {
    const Case& c = GetParam();
    std::vector<std::string> paths;
    for (const auto& [name, content] : c.files) paths.push_back(make(dir, name, content));

    Bench opened;
    opened.a.openfiles(paths);
    EXPECT_EQ(opened.a.inslot, c.inslot);
    EXPECT_EQ(opened.a.source, c.loaded ? "file" : "gene");
    EXPECT_EQ(opened.a.nofile, !c.loaded);
    EXPECT_TRUE(opened.a.paused);
    // ASSERT rather than EXPECT so that messages[0] below is read only when it exists.
    ASSERT_EQ(static_cast<int>(opened.host.messages.size()), c.messages);
    if (c.text) {
        // Only the start is compared: the message opens with the last path, a newline and the
        // expected line, and may go on after it.
        const std::string start = paths.back() + "\n" + c.text;
        EXPECT_EQ(opened.host.messages[0].text.substr(0, start.size()), start);
    }

    // The same files chosen by hand in the dialog, as a user would: navigate to the folder,
    // light the slots, type the names, OK; a refused OK leaves only Cancel.
    Bench chosen;
    chosen.host.onChooseInput = [&](FileChooser& ch) {
        ch.dirFile_change(dir.path().string());
        // Wave mode is switched on for every wave slot and for the refused NotWave case, the only
        // refused case whose content is not a text.
        if (c.inslot >= 10 || (c.inslot < 0 && c.files[0].second != Content::OneColumn))
            ch.optwave_click();
        // A lone file for slot 5 or 15, or the refused case, goes into field 2; otherwise field
        // 2's button is clicked first, then slots 0 and 1 are clicked and filled in order.
        if (paths.size() == 1 && (c.inslot == 5 || c.inslot == 15 || c.inslot < 0)) {
            ch.txtFileName_change(2, paths[0]);
        } else {
            ch.cmdch_click(2);
            for (int i = 0; i < static_cast<int>(paths.size()); ++i) {
                ch.cmdch_click(i);
                ch.txtFileName_change(i, paths[static_cast<std::size_t>(i)]);
            }
        }
        ch.cmdOK_click();
        // A refused OK leaves the dialog open, so Cancel is needed for cmd_Source_click to return.
        if (!ch.closed) ch.cmdCancel_click();
    };
    chosen.a.cmd_Source_click();
    EXPECT_EQ(chosen.a.inslot, opened.a.inslot);
    EXPECT_EQ(chosen.a.source, opened.a.source);
    EXPECT_EQ(chosen.a.infile, opened.a.infile);
    EXPECT_EQ(chosen.a.filelast, opened.a.filelast);
    EXPECT_EQ(chosen.a.filefs, opened.a.filefs);
    EXPECT_EQ(chosen.a.panel.lblfilename.caption, opened.a.panel.lblfilename.caption);
    // ASSERT so that the loop below never indexes past the shorter message list.
    ASSERT_EQ(chosen.host.messages.size(), opened.host.messages.size());
    for (std::size_t i = 0; i < chosen.host.messages.size(); ++i) {
        EXPECT_EQ(chosen.host.messages[i].text, opened.host.messages[i].text);
        EXPECT_EQ(chosen.host.messages[i].title, opened.host.messages[i].title);
    }
    // Rows run from the buffer's own lower bound up to filelast, on both channels, and only when a
    // file was loaded.
    if (c.loaded) {
        for (int i = opened.a.filedata.lbound0(); i <= opened.a.filelast; ++i)
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ(chosen.a.filedata(i, ch), opened.a.filedata(i, ch)) << i << "," << ch;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OpenFiles, ::testing::ValuesIn(kCases));

// Zero names and three names are refused before any file is opened: one beep, no message, the
// generators still running and unpaused, unlike the paused state openfiles leaves otherwise.
TEST(OpenFilesRefused, NoneOrMoreThanTwoFilesOnlyBeep) {
    for (const std::size_t n : {std::size_t{0}, std::size_t{3}}) {
        Bench b;
        b.a.openfiles(std::vector<std::string>(n, "x.txt"));
        EXPECT_EQ(b.host.beeps, 1);
        EXPECT_EQ(b.a.source, "gene");
        EXPECT_FALSE(b.a.paused);
        EXPECT_TRUE(b.host.messages.empty());
    }
}

TEST(OpenFilesRelative, ARelativeNameIsTakenFromTheWorkingDirectory) {
    KeepCwd cwd;
    TempDir dir;
    make(dir, "rel.txt", Content::OneColumn);
    // The file is written by full path first, then the working directory moves so that the bare
    // name resolves.
    std::filesystem::current_path(dir.path());
    Bench b;
    b.a.openfiles({"rel.txt"});
    EXPECT_EQ(b.a.source, "file");
    // infile holds the name resolved to the full path, while inbase keeps the name exactly as
    // given.
    EXPECT_EQ(b.a.infile[0], dir.file("rel.txt"));
    EXPECT_EQ(b.a.inbase[0], "rel.txt");
}

// Named on the command line: a file that cannot be used leaves the program running on the
// generators, as a start without files; a usable one is loaded as from the dialog.
TEST(OpenStartFiles, AnUnusableFileLeavesTheGeneratorsRunning) {
    KeepCwd cwd;
    TempDir dir;
    struct Start {
        Content content;
        const char* source;
        bool paused;
    };
    // The three unusable kinds end on the generators, unpaused, with one message each; only the
    // usable text pauses, and it shows none, so the message count follows from paused.
    for (const Start s :
         {Start{Content::ShortText, "gene", false}, Start{Content::Missing, "gene", false},
          Start{Content::NotWave, "gene", false}, Start{Content::OneColumn, "file", true}}) {
        Bench b;
        b.a.openstartfiles({make(dir, "start.dat", s.content)});
        EXPECT_EQ(b.a.source, s.source) << static_cast<int>(s.content);
        EXPECT_EQ(b.a.paused, s.paused) << static_cast<int>(s.content);
        EXPECT_EQ(b.host.messages.size(), s.paused ? 0u : 1u) << static_cast<int>(s.content);
    }
}

// A file manager may hand over more files than a frame takes: the first two feed ChA and ChB
// and the window says the rest were not opened.
TEST(OpenStartFiles, OfMoreThanTwoTheFirstTwoOpenAndTheRestAreTold) {
    KeepCwd cwd;
    TempDir dir;
    Bench b;
    // Four names: the first two are opened, c.txt (wave bytes under a text name) and the missing
    // d.txt are not read, and the single message reports the limit of two.
    b.a.openstartfiles({make(dir, "a.txt", Content::OneColumn),
                        make(dir, "b.txt", Content::OneColumn), make(dir, "c.txt", Content::Mono),
                        make(dir, "d.txt", Content::Missing)});
    EXPECT_EQ(b.a.source, "file");
    EXPECT_EQ(b.a.infile[0], dir.file("a.txt"));
    EXPECT_EQ(b.a.infile[1], dir.file("b.txt"));
    ASSERT_EQ(b.host.messages.size(), 1u);
    EXPECT_EQ(b.host.messages[0].text, std::string(filetext::kTwoFilesAtMost) + " (2)");
    EXPECT_EQ(b.host.messages[0].title, filetext::kChooseTitle);
}

TEST(OpenFilesWhileLoaded, ABadFileKeepsTheLoadedOneAsTheDialogDoes) {
    KeepCwd cwd;
    TempDir dir;
    Bench b;
    b.a.openfiles({make(dir, "good.txt", Content::OneColumn)});
    ASSERT_EQ(b.a.source, "file");
    const auto last = b.a.filelast;
    // A refused short text must leave the earlier file's length and source untouched.
    b.a.openfiles({make(dir, "short.txt", Content::ShortText)});
    EXPECT_EQ(b.a.source, "file");
    EXPECT_FALSE(b.a.nofile);
    EXPECT_EQ(b.a.filelast, last);
    ASSERT_EQ(b.host.messages.size(), 1u);
}

} // namespace
} // namespace tavo::test

namespace tavo::test {
namespace {

TEST(OpenFileDialog, ReachesTheDialogFromEitherSource) {
    KeepCwd cwd;
    TempDir dir;
    Bench b;
    int dialogs = 0;
    b.host.onChooseInput = [&](FileChooser& c) {
        ++dialogs;
        c.cmdCancel_click();
    };
    // No file yet: a cancel returns to the generators.
    b.a.openfiledialog();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(b.a.source, "gene");

    b.a.openfiles({make(dir, "one.txt", Content::OneColumn)});
    // The generators are switched on while the file stays loaded, so the next dialog starts from
    // the generator source.
    b.a.cmdgene_click();
    // A file loaded, generators on: the dialog opens all the same, and a cancel keeps the file.
    b.a.openfiledialog();
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(b.a.source, "file");
    EXPECT_FALSE(b.a.nofile);
    // After the cancel, the recording time again follows the file's rate: npoint points at filefs.
    EXPECT_DOUBLE_EQ(b.a.rectime, b.a.npoint / b.a.filefs);

    // A two-column file typed into field 2 alone lands in slot 5.
    std::string chosen = make(dir, "two.csv", Content::TwoColumns);
    b.host.onChooseInput = [&](FileChooser& c) {
        ++dialogs;
        c.txtFileName_change(2, chosen);
        c.cmdOK_click();
    };
    b.a.openfiledialog();
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(b.a.inslot, 5);
    EXPECT_EQ(b.a.source, "file");
}

} // namespace
} // namespace tavo::test

namespace tavo::test {
namespace {

// A text file and a sound file named together: each is read by its own reader, as the dialog
// reads that file alone into its channel, and the pair loads as ChA and ChB.
struct MixedCase {
    const char* what;
    Content a, b;
    bool whole; // read as a whole recording
};
void PrintTo(const MixedCase& c, std::ostream* os) {
    *os << c.what << (c.whole ? " (whole)" : "");
}

class OpenMixedFiles : public ::testing::TestWithParam<MixedCase> {
  protected:
    KeepCwd cwd;
    TempDir dir;
};

// What the dialog loads for one file alone in one channel.
struct Alone {
    std::vector<double> samples;
    double fs = 0;
};
// Loads one file by itself into channel ch through the dialog on a fresh Bench, reads all filelast
// + 1 points of both channels with fileframe, and keeps only channel ch's samples.
Alone loadAlone(const std::string& path, bool wave, int ch, bool whole) {
    Bench b;
    b.a.wholerec = whole;
    b.host.onChooseInput = [&](FileChooser& c) {
        if (wave) c.optwave_click();
        c.cmdch_click(2);
        c.cmdch_click(ch);
        c.txtFileName_change(ch, path);
        c.cmdOK_click();
    };
    b.a.cmd_Source_click();
    EXPECT_EQ(b.a.source, "file") << path;
    Alone r;
    r.fs = b.a.filefs;
    // filelast is an index, so the point count is one more; fileframe takes it as a 64-bit count.
    const auto n = static_cast<std::int64_t>(b.a.filelast) + 1;
    std::vector<double> a(static_cast<std::size_t>(n)), bb(static_cast<std::size_t>(n));
    EXPECT_TRUE(b.a.fileframe(0, n, a.data(), bb.data()));
    r.samples = ch == 0 ? a : bb;
    return r;
}

TEST_P(OpenMixedFiles, EachFileIsReadByItsOwnKind) {
    const MixedCase& c = GetParam();
    // Whichever file is the mono wave gets the .wav name, the other the .txt name, so each is
    // routed by its extension.
    const bool waveA = c.a == Content::Mono;
    const std::string a = make(dir, waveA ? "a.wav" : "a.txt", c.a);
    const std::string b = make(dir, waveA ? "b.txt" : "b.wav", c.b);

    Bench opened;
    opened.a.wholerec = c.whole;
    opened.a.openfiles({a, b});
    EXPECT_TRUE(opened.host.messages.empty())
        << (opened.host.messages.empty() ? "" : opened.host.messages[0].text);
    ASSERT_EQ(opened.a.source, "file");
    EXPECT_FALSE(opened.a.nofile);
    EXPECT_EQ(opened.a.infile[0], a);
    EXPECT_EQ(opened.a.infile[1], b);
    EXPECT_EQ(opened.a.panel.lblfilename.caption,
              std::string("A←") + (waveA ? "a.wav\nB←b.txt" : "a.txt\nB←b.wav"));
    const std::string& info = opened.a.panel.lblfile.caption;
    // No channel may be reported empty, and ChA's details come before ChB's.
    EXPECT_EQ(info.find("NULL"), std::string::npos) << info;
    EXPECT_LT(info.find("[ChA]"), info.find("[ChB]")) << info;
    EXPECT_NE(info.find("Hz"), std::string::npos) << info; // the sound file's details

    // Each file loaded alone gives the reference samples and rate for its channel.
    const Alone alone[2] = {loadAlone(a, waveA, 0, c.whole), loadAlone(b, !waveA, 1, c.whole)};
    EXPECT_EQ(opened.a.filefs, alone[0].fs); // ChA's rate, as for two files of one kind
    // The pair keeps only as many points as the shorter file; here both hold 300, so filelast is
    // 299.
    const std::size_t n = std::min(alone[0].samples.size(), alone[1].samples.size());
    ASSERT_EQ(static_cast<std::size_t>(opened.a.filelast) + 1, n);
    std::vector<double> got[2] = {std::vector<double>(n), std::vector<double>(n)};
    ASSERT_TRUE(opened.a.fileframe(0, static_cast<std::int64_t>(n), got[0].data(), got[1].data()));
    for (int ch = 0; ch < 2; ++ch)
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(got[ch][i], alone[ch].samples[i]) << "channel " << ch << " point " << i;
    // The two channels came from different files, so identical data would mean one file fed both.
    EXPECT_NE(got[0], got[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenMixedFiles,
    ::testing::Values(MixedCase{"text then wave", Content::OneColumn, Content::Mono, false},
                      MixedCase{"wave then text", Content::Mono, Content::OneColumn, false},
                      MixedCase{"text then wave", Content::OneColumn, Content::Mono, true},
                      MixedCase{"wave then text", Content::Mono, Content::OneColumn, true}));

TEST(OpenMixedFilesRefused, AFileThatCannotBeReadKeepsWhatWasLoaded) {
    KeepCwd cwd;
    TempDir dir;
    struct Refused {
        Content text, wave;
        bool waveFirst;
        const char* line; // the message's line after the file name
    };
    for (const Refused r :
         {Refused{Content::ShortText, Content::Mono, false, "Data < 256"},
          Refused{Content::ShortText, Content::Mono, true, "Data < 256"},
          Refused{Content::OneColumn, Content::NotWave, true, "このWAVEファイルは無効です"},
          Refused{Content::Missing, Content::Mono, true, "Error 53"}}) {
        Bench b;
        // A two-column file loads first into slot 2; each refused pair must leave it in place.
        const std::string kept = make(dir, "kept.txt", Content::TwoColumns);
        b.a.openfiles({kept});
        ASSERT_EQ(b.a.source, "file");
        const auto last = b.a.filelast;
        const auto caption = b.a.panel.lblfilename.caption;
        // Each case's names carry its message line, so no case reads a file that an earlier case
        // wrote, and the Missing text truly names no file.
        const std::string text = make(dir, std::string("t-") + r.line + ".txt", r.text);
        const std::string wave = make(dir, std::string("w-") + r.line + ".wav", r.wave);
        // The order of the pair is varied so that refusal is checked with the bad file first and
        // second.
        b.a.openfiles(r.waveFirst ? std::vector{wave, text} : std::vector{text, wave});
        ASSERT_EQ(b.host.messages.size(), 1u) << r.line;
        const std::string& said = b.host.messages[0].text;
        EXPECT_NE(said.find(r.line), std::string::npos) << said;
        EXPECT_EQ(b.a.source, "file") << r.line;
        EXPECT_FALSE(b.a.nofile);
        EXPECT_EQ(b.a.filelast, last);
        EXPECT_EQ(b.a.panel.lblfilename.caption, caption);
        EXPECT_EQ(b.a.infile[2], kept);
    }
}

// A stereo file feeds both channels alone: beside a second file it is refused, with a message
// that names what to do outside the dialog.
TEST(OpenFilesStereoPaired, AStereoFileBesideAnotherIsRefusedWithItsReason) {
    KeepCwd cwd;
    TempDir dir;
    // A stereo wave beside either a mono wave or a text is refused outright, with no earlier file
    // to keep, so the generators stay on.
    for (const Content other : {Content::Mono, Content::OneColumn}) {
        Bench b;
        const std::string stereo = make(dir, "s.wav", Content::Stereo);
        b.a.openfiles({make(dir, other == Content::Mono ? "m.wav" : "m.txt", other), stereo});
        ASSERT_EQ(b.host.messages.size(), 1u);
        EXPECT_EQ(b.host.messages[0].text, stereo + "\n" + filetext::kSoundStereoPaired);
        EXPECT_EQ(b.a.source, "gene");
        EXPECT_TRUE(b.a.nofile);
    }
}

} // namespace
} // namespace tavo::test
