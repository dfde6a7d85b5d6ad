/*
 * Tests switching the analyzer between its signal generators and a text file as input, driving the
 * file chooser through a script installed in host.onChooseInput. The script must be installed
 * before cmd_Source_click or cmdfileselect_click, because those clicks run it in place of a real
 * dialog. The InputSource fixture counts how many dialogs open, writes ramp files into a temporary
 * folder, and checks which panel controls each source enables. The tests cover cancelling,
 * loading, the remembered address, playback that wraps around the end of the file, triggered
 * playback, refused and failed reads, and changes of the frame length N.
 */
#include "file_fixtures.h"
#include "instrument/file_chooser.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"

#include <filesystem>

namespace tavo::test {
namespace {

class InputSource : public AnalyzerTest {
  protected:
    KeepCwd cwd;
    TempDir dir;
    // Bumped by every dialog script, so a test can tell whether a Source click reused the loaded
    // file or asked again.
    int dialogs = 0;

    // The next dialog chooses path for ChA as ASCII and presses OK.
    void chooseChA(const std::string& path) {
        // The path is captured by value, so the script may outlive the caller's string; it takes
        // effect only at the next click that shows the dialog.
        host.onChooseInput = [this, path](FileChooser& c) {
            ++dialogs;
            c.cmdch_click(0);
            c.txtFileName_change(0, path);
            c.cmdOK_click();
        };
    }
    void cancelDialog() {
        host.onChooseInput = [this](FileChooser& c) {
            ++dialogs;
            c.cmdCancel_click();
        };
    }
    // Writes a ramp whose point i holds i, at rate fs; loadFile(1000) writes f1000.txt with 0..999
    // at 1000 Hz. A failed ASSERT returns from this helper only, and the calling test goes on.
    void loadFile(int points, double fs = 1000) {
        chooseChA(dir.write("f" + std::to_string(points) + ".txt", textData(fs, ramp(points))));
        a.cmd_Source_click();
        ASSERT_EQ(a.source, "file");
        ASSERT_FALSE(a.nofile);
    }
    // Each group of controls must follow the chosen source: generator controls are enabled and
    // highlighted for "gene", file controls for "file". Either way the analyzer ends up paused.
    void expectGeneratorPanel(bool generators) {
        const Panel& p = a.panel;
        EXPECT_EQ(a.source, generators ? "gene" : "file");
        EXPECT_EQ(p.timsmp.enabled, generators);
        EXPECT_EQ(p.timred.enabled, !generators);
        // One pass for each of the two generator channels.
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(p.cmdgs[i].back, generators ? colours::activeInput : colours::silver);
            for (const bool on : {p.ledgs[i].enabled, p.fragene[i].enabled, p.cmdgfup[i].enabled,
                                  p.cmdgfdown[i].enabled, p.cmdgvup[i].enabled,
                                  p.cmdgvdown[i].enabled, p.cmdgs[i].enabled, p.cmdgsh[i].enabled,
                                  p.txtgf[i].enabled, p.txtgv[i].enabled, p.lblgsh[i].enabled})
                EXPECT_EQ(on, generators);
        }
        EXPECT_EQ(p.cmdfileselect.back, generators ? colours::silver : colours::activeInput);
        for (const bool on : {p.frafile.enabled, p.lblfilename.enabled, p.lbladress.enabled,
                              p.hsadress.enabled, p.cmdfileselect.enabled})
            EXPECT_EQ(on, !generators);
        EXPECT_EQ(p.frafreq.enabled, generators);
        EXPECT_EQ(p.vstrange.enabled, generators);
        EXPECT_EQ(p.lblfile.visible, !generators);
        EXPECT_TRUE(a.paused);
    }
};

TEST_F(InputSource, SourceWithoutAFileOpensTheDialogAndCancelReturnsToTheGenerators) {
    const double generatorTime = a.rectime;
    // These names fill the dialog's boxes; with inslot still -1, the script below expects slot 2
    // lit and selected.
    a.infile = {"x/a.txt", "b.txt", "c.txt"};
    host.onChooseInput = [this](FileChooser& c) {
        ++dialogs;
        // Set up before it is shown: start looks, the boxes from infile, the text pattern.
        EXPECT_EQ(a.inslot, -1);
        EXPECT_EQ(c.pattern, FileChooser::kTextPattern);
        EXPECT_TRUE(c.lit(2));
        EXPECT_FALSE(c.lit(0));
        EXPECT_EQ(c.txtFileName[0].text, "x/a.txt");
        EXPECT_EQ(c.selslot, 2);
        c.cmdCancel_click();
    };
    a.cmd_Source_click();
    EXPECT_EQ(dialogs, 1);
    expectGeneratorPanel(true);
    EXPECT_TRUE(a.nofile);
    EXPECT_EQ(a.rectime, generatorTime);
    // The busy pointer is shown once and then taken away, even though the dialog was cancelled.
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(InputSource, LoadingAFileShowsPointZero) {
    // With unitval 2 every sample reads as half its value, so ramp point i shows as i / 2.0.
    a.unitval = 2;
    loadFile(1000);
    expectGeneratorPanel(false);
    EXPECT_EQ(a.fileaddr, 0);
    EXPECT_EQ(a.panel.hsadress.value(), 0);
    EXPECT_EQ(a.panel.hsadress.max(), 999);
    EXPECT_EQ(a.panel.lbladress.caption, "0point");
    // The default frame has N = 256 points, so at 1000 Hz it spans 256 / 1000 s.
    EXPECT_EQ(a.rectime, 256 / 1000.0);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(a.wave(i, 0), i / 2.0);
}

TEST_F(InputSource, SourceWithAFileLoadedRebuildsTheRememberedAddress) {
    loadFile(2000, 44100);
    // Each click doubles N: 256 to 512 to 1024, a frame still shorter than the 2000-point file.
    a.cmdPup_click();
    a.cmdPup_click();
    ASSERT_EQ(a.npoint, 1024);
    a.panel.hsadress.setValue(500);
    a.cmd_Source_click();
    expectGeneratorPanel(true);
    // The second Source click rebuilds the frame from the address bar without a dialog: points
    // 500..1523.
    a.cmd_Source_click();
    expectGeneratorPanel(false);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(a.fileaddr, 500);
    EXPECT_EQ(a.wave(0, 0), 500);
    EXPECT_EQ(a.wave(1023, 0), 1523);
    EXPECT_DOUBLE_EQ(a.rectime, 1024 / 44100.0);
    EXPECT_DOUBLE_EQ(a.dt, 1 / 44100.0);
}

TEST_F(InputSource, PlaybackWrapsAroundTheEndOfTheFile) {
    loadFile(1000);
    a.panel.hsadress.setValue(900);
    // From 900 the frame takes points 900..999, then wraps to 0..155, so index i holds i - 100
    // once i reaches 100.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(a.wave(i, 0), i < 100 ? 900 + i : i - 100);
    EXPECT_EQ(a.panel.lbladress.caption, "900point");

    a.cmdstart_click();
    // Each tick shows the frame at fileaddr and moves it on by N / 4 = 64, modulo 1000: 900 to
    // 964, then 1028 - 1000 = 28, then 92.
    const int expected[][2] = {{900, 964}, {964, 28}, {28, 92}};
    for (const auto& step : expected) {
        a.timred_timer();
        EXPECT_EQ(a.panel.hsadress.value(), step[0]);
        EXPECT_EQ(a.panel.lbladress.caption, std::to_string(step[0]) + "point");
        EXPECT_EQ(a.wave(0, 0), step[0]);
        EXPECT_EQ(a.fileaddr, step[1]);
    }
}

class ExactFile : public InputSource, public ::testing::WithParamInterface<int> {};

// The frame is exactly the whole file, so each tick rotates it by n / 4. For n = 256 the starts
// are 0, 64, 128, 192, 0, 64 over six ticks.
TEST_P(ExactFile, AFileOfExactlyNPointsRotatesByAQuarter) {
    const int n = GetParam();
    while (a.npoint < n) a.cmdPup_click();
    ASSERT_EQ(a.npoint, n);
    loadFile(n);
    EXPECT_EQ(a.filelast, n - 1);
    EXPECT_EQ(a.panel.hsadress.max(), n - 1);
    a.cmdstart_click();
    for (int tick = 0; tick < 6; ++tick) {
        const int start = (tick * n / 4) % n;
        a.timred_timer();
        EXPECT_EQ(a.panel.hsadress.value(), start);
        for (int i = 0; i < n; ++i) ASSERT_EQ(a.wave(i, 0), (start + i) % n) << "tick " << tick;
        EXPECT_EQ(a.fileaddr, (start + n / 4) % n);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, ExactFile, ::testing::Values(256, 512, 1024));

// The trigger during playback, driven as a user does: the trigger mode button arms it, START
// runs, the playback timer ticks. The file rises through 0 V only between points 499 and 500.
class TriggeredPlayback : public InputSource {
  protected:
    // Point i holds i - 499.5, so point 499 is -0.5 and point 500 is +0.5: the only rise through 0
    // V.
    void SetUp() override {
        std::vector<double> rising(1000);
        for (int i = 0; i < 1000; ++i) rising[static_cast<std::size_t>(i)] = i - 499.5;
        chooseChA(dir.write("rising.txt", textData(1000, rising)));
        a.cmd_Source_click();
        ASSERT_FALSE(a.nofile);
    }
    void expectFrameAt(int address) {
        EXPECT_EQ(a.panel.hsadress.value(), address);
        EXPECT_EQ(a.panel.lbladress.caption, std::to_string(address) + "point");
        for (int i = 0; i < 256; ++i) ASSERT_EQ(a.wave(i, 0), (address + i) % 1000 - 499.5);
    }
};

TEST_F(TriggeredPlayback, SingleShowsTheFirstTriggeredFrameAndHoldsIt) {
    a.cmdtrimode_click(); // REPEAT -> SINGLE, which arms the trigger
    ASSERT_EQ(a.trigmode, "SINGLE");
    ASSERT_EQ(a.trigstate, "ON");
    a.cmdstart_click();

    // The first search finds nothing: the address moves on by N + 1 points, the frame shown
    // and the address bar stay as they were.
    a.timred_timer();
    EXPECT_EQ(a.fileaddr, 257);
    EXPECT_EQ(a.trigstate, "ON");
    expectFrameAt(0);

    // The search from 257 covers the crossing, so the frame jumps to 500, the trigger waits, and
    // fileaddr becomes 500 + 64 = 564.
    a.timred_timer();
    expectFrameAt(500);
    EXPECT_EQ(a.trigstate, "wait");
    EXPECT_EQ(a.fileaddr, 564);

    // While the state is "wait", ticks move neither the frame nor the address.
    for (int tick = 0; tick < 3; ++tick) a.timred_timer();
    expectFrameAt(500);
    EXPECT_EQ(a.fileaddr, 564);

    // Re-arming releases the hold; the next crossing is found a turn of the file later.
    a.cmdtrion_click();
    ASSERT_EQ(a.trigstate, "OFF");
    a.cmdtrion_click();
    ASSERT_EQ(a.trigstate, "ON");
    // The loop is capped at four ticks and stops as soon as the trigger fires.
    for (int tick = 0; tick < 4 && a.trigstate == "ON"; ++tick) a.timred_timer();
    EXPECT_EQ(a.trigstate, "wait");
    // The file holds one crossing, so the trigger lands on 500 again.
    expectFrameAt(500);
}

TEST_F(TriggeredPlayback, OneshotShowsTheTriggeredFrameThenPlaysFreely) {
    a.cmdtrimode_click();
    a.cmdtrimode_click(); // SINGLE -> ONEshot; the trigger stays armed
    ASSERT_EQ(a.trigmode, "ONEshot");
    ASSERT_EQ(a.trigstate, "ON");
    a.cmdstart_click();

    a.timred_timer();
    expectFrameAt(0);
    EXPECT_EQ(a.fileaddr, 257);

    // As in SINGLE, the second search finds the crossing at 500, but ONEshot switches the trigger
    // off instead of holding.
    a.timred_timer();
    expectFrameAt(500);
    EXPECT_EQ(a.trigstate, "OFF");
    EXPECT_EQ(a.panel.cmdtrion.back, colours::toggleOff);

    // After the trigger, playback steps freely by 64 from 564.
    const int free[] = {564, 628, 692};
    for (const int address : free) {
        a.timred_timer();
        expectFrameAt(address);
    }
}

// A new file always starts at point 0, whatever the address bar and the playback address
// held, and even when the old address lies beyond the new file's end.
TEST_F(InputSource, ReloadingAShorterFileStartsAtPointZero) {
    // The address set on the bar and the ticks played before the shorter file replaces the old
    // one. Every case leaves fileaddr nonzero; {0, 1}, for example, ends at 64.
    struct Case {
        int address;
        int ticks;
    };
    const Case cases[] = {{900, 0}, {0, 1}, {250, 2}, {999, 3}};
    for (const Case& c : cases) {
        // Only the first case reaches loadFile. Afterwards the source stays "file", so the file
        // select button reloads.
        if (a.source == "file") {
            chooseChA(dir.write("f1000.txt", textData(1000, ramp(1000))));
            a.cmdfileselect_click();
        } else {
            loadFile(1000);
        }
        ASSERT_EQ(a.filelast, 999);
        a.panel.hsadress.setValue(c.address);
        a.cmdstart_click();
        for (int t = 0; t < c.ticks; ++t) a.timred_timer();
        ASSERT_NE(a.fileaddr, 0);

        // Three hundred points counting up from 5000, so each sample shows its address plus 5000.
        std::vector<double> shorter = ramp(300, 5000);
        chooseChA(dir.write("short300.txt", textData(1000, shorter)));
        a.cmdfileselect_click();
        ASSERT_FALSE(a.nofile);
        EXPECT_EQ(a.filelast, 299);
        EXPECT_EQ(a.fileaddr, 0) << c.address;
        EXPECT_EQ(a.panel.hsadress.value(), 0);
        EXPECT_EQ(a.panel.hsadress.max(), 299);
        EXPECT_EQ(a.panel.lbladress.caption, "0point");
        for (int i = 0; i < 256; ++i) ASSERT_EQ(a.wave(i, 0), 5000 + i);

        a.cmdstart_click();
        // On 300 points the steps of 64 run 0, 64, 128, 192, 256, then 320 - 300 = 20.
        const int expected[] = {0, 64, 128, 192, 256, 20};
        for (const int address : expected) {
            a.timred_timer();
            EXPECT_EQ(a.panel.hsadress.value(), address) << c.address;
            EXPECT_EQ(a.wave(0, 0), 5000 + address);
        }
    }
}

// A playback tick already due when the file was dropped (N grew beyond it) finds no file and
// does nothing.
TEST_F(InputSource, APlaybackTickWithoutAFileDoesNothing) {
    loadFile(300);
    a.cmdstart_click();
    a.timred_timer();
    // The 300-point file is shorter than the new N of 512, so it is dropped.
    a.cmdPup_click();
    ASSERT_TRUE(a.nofile);
    ASSERT_EQ(a.source, "gene");
    // Forced back to running, so the tick is not skipped merely for being paused.
    a.paused = false;
    const std::int32_t address = a.fileaddr;
    const std::vector<double> before(a.wave.column(0), a.wave.column(0) + a.npoint);
    const std::string caption = a.panel.lbladress.caption;
    a.timred_timer();
    EXPECT_EQ(a.fileaddr, address);
    EXPECT_EQ(std::vector<double>(a.wave.column(0), a.wave.column(0) + a.npoint), before);
    EXPECT_EQ(a.panel.lbladress.caption, caption);
}

// In the two-file WAVE layout the dialog checks the ChA file first; refused, it gives the
// one message and the dialog stays open without looking at the ChB file.
TEST_F(InputSource, TheChAFileRefusedInTheTwoFileWaveLayout) {
    WaveSpec stereo;
    stereo.chans = 2;
    stereo.data.assign(4096, 0);
    const std::string chA = dir.write("stereo.wav", makeWave(stereo));
    const std::string chB = dir.file("missing.wav");
    bool stayedOpen = false;
    // The script presses OK with the stereo file in ChA, records whether the dialog is still open,
    // then cancels it.
    host.onChooseInput = [&](FileChooser& c) {
        c.optwave_click();
        c.cmdch_click(0);
        c.cmdch_click(1);
        c.txtFileName_change(0, chA);
        c.txtFileName_change(1, chB);
        c.cmdOK_click();
        stayedOpen = !c.closed;
        c.cmdCancel_click();
    };
    a.cmd_Source_click();
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              chA + "\nこのWAVEファイルはステレオです\n[ChA, ChB]に読み込んで下さい");
    EXPECT_EQ(host.messages[0].title, "ファイルの選択");
    EXPECT_EQ(a.source, "gene");
    EXPECT_TRUE(a.nofile);
}

TEST_F(InputSource, PausedOrWaitingTicksDoNothing) {
    loadFile(1000);
    a.fileaddr = 300;
    // Paused with the trigger off, or running while the trigger waits: neither tick may advance.
    for (const auto& [paused, state] : {std::pair{true, "OFF"}, std::pair{false, "wait"}}) {
        a.paused = paused;
        a.trigstate = state;
        a.timred_timer();
        EXPECT_EQ(a.fileaddr, 300);
        EXPECT_EQ(a.panel.hsadress.value(), 0);
    }
}

TEST_F(InputSource, ARefusedFileKeepsTheOldOneAndNoFileFallsBack) {
    loadFile(1000);
    a.panel.hsadress.setValue(10);
    // One hundred points is too short for a 256-point frame, so the file is refused with one
    // message.
    chooseChA(dir.write("short.txt", textData(1000, ramp(100))));
    a.cmdfileselect_click();
    EXPECT_EQ(host.messages.size(), 1u);
    expectGeneratorPanel(false);
    EXPECT_FALSE(a.nofile);
    EXPECT_EQ(a.filelast, 999);
    EXPECT_EQ(a.fileaddr, 10);

    // Without an older file the refusal returns to the generators.
    Bench fresh;
    fresh.host.onChooseInput = [&](FileChooser& c) {
        c.cmdch_click(0);
        c.txtFileName_change(0, dir.file("short.txt"));
        c.cmdOK_click();
    };
    fresh.a.cmd_Source_click();
    EXPECT_EQ(fresh.a.source, "gene");
    EXPECT_TRUE(fresh.a.nofile);
}

TEST_F(InputSource, NoLampLitCountsAsCancel) {
    host.onChooseInput = [](FileChooser& c) {
        // Slot 2 starts lit; clicking it leaves no lamp lit, so OK closes the dialog like Cancel,
        // without a message.
        c.cmdch_click(2); // switches the start lamp off
        c.cmdOK_click();
        EXPECT_TRUE(c.closed);
    };
    a.cmd_Source_click();
    EXPECT_EQ(a.inslot, -1);
    EXPECT_EQ(a.source, "gene");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(InputSource, NGrowingBeyondTheFileReturnsToTheGenerators) {
    loadFile(300);
    // N becomes 512, more than the 300 points in the file, so the file is dropped and its captions
    // are cleared. Stepping N back down does not bring the file back.
    a.cmdPup_click();
    EXPECT_EQ(a.npoint, 512);
    expectGeneratorPanel(true);
    EXPECT_TRUE(a.nofile);
    EXPECT_EQ(a.panel.lblfilename.caption, "");
    EXPECT_EQ(a.panel.lbladress.caption, "");
    a.cmdPdown_click();
    EXPECT_EQ(a.source, "gene");
    EXPECT_TRUE(a.nofile);
}

TEST_F(InputSource, NStepsRebuildTheFrameWhileTheFileSourceIsActive) {
    loadFile(2000, 2048);
    a.panel.hsadress.setValue(1900);
    // With N 512 the 2000-point file still fits, and the frame is rebuilt from 1900: points
    // 1900..1999, then 0..411.
    a.cmdPup_click();
    EXPECT_EQ(a.source, "file");
    EXPECT_DOUBLE_EQ(a.rectime, 512 / 2048.0);
    for (int i = 0; i < 512; ++i) ASSERT_EQ(a.wave(i, 0), (1900 + i) % 2000);
}

// Another program cuts the file while the too-many warning is open, so the read fails after
// the old data was discarded.
struct CuttingHost : ScriptedHost {
    // While empty, the host never cuts anything.
    std::string path;
    MessageAnswer message(const std::string& text, const std::string& title, MessageIcon icon,
                          MessageButtons buttons) override {
        // The file is cut only while the warning with this phrase is shown; the answer is then
        // left to the scripted host.
        if (!path.empty() && text.find("多すぎます") != std::string::npos)
            std::filesystem::resize_file(path, 100);
        return ScriptedHost::message(text, title, icon, buttons);
    }
};

// Builds its own analyzer, because the host must be a CuttingHost and not the fixture's host.
TEST(InputSourceFailure, AFailedReadFallsBackToTheGeneratorsAndSourceAsksAgain) {
    KeepCwd cwd;
    TempDir dir;
    CuttingHost host;
    RecordingSurface lower, upper;
    Analyzer a(host, lower, upper);
    a.load();
    // next is captured by reference, so the same script later picks big.txt.
    std::string next = dir.write("good.txt", textData(1000, ramp(1000)));
    int dialogs = 0;
    host.onChooseInput = [&](FileChooser& c) {
        ++dialogs;
        c.cmdch_click(0);
        c.txtFileName_change(0, next);
        c.cmdOK_click();
    };
    a.cmd_Source_click();
    ASSERT_FALSE(a.nofile);
    // Forty thousand points set off the too-many warning, during which the host cuts the file.
    next = dir.write("big.txt", textData(1000, ramp(40000)));
    host.path = next;
    a.cmdfileselect_click();
    EXPECT_EQ(host.messages.back().text, next + "\nError 62");
    EXPECT_TRUE(a.nofile);
    EXPECT_EQ(a.source, "gene");
    EXPECT_TRUE(a.panel.timsmp.enabled);
    host.onChooseInput = [&](FileChooser& c) {
        ++dialogs;
        c.cmdCancel_click();
    };
    a.cmd_Source_click();
    // Three dialogs: the first load, the file select, and this Source click, which asks again
    // because no file remains.
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(a.source, "gene");
}

} // namespace
} // namespace tavo::test
