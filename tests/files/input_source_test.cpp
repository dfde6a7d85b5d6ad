#include "file_fixtures.h"
#include "files/file_chooser.h"
#include "support/analyzer_fixture.h"

#include <filesystem>

namespace tavo::test {
namespace {

// Restores the working directory that the dialog's OK changes.
struct KeepCwd {
    std::filesystem::path saved = std::filesystem::current_path();
    ~KeepCwd() {
        std::error_code ec;
        std::filesystem::current_path(saved, ec);
    }
};

class InputSource : public AnalyzerTest {
  protected:
    KeepCwd cwd;
    TempDir dir;
    int dialogs = 0;

    // The next dialog chooses path for ChA as ASCII and presses OK.
    void chooseChA(const std::string& path) {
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
    void loadFile(int points, double fs = 1000) {
        chooseChA(dir.write("f" + std::to_string(points) + ".txt", textData(fs, ramp(points))));
        a.cmd_Source_click();
        ASSERT_EQ(a.source, "file");
        ASSERT_FALSE(a.nofile);
    }
    void expectGeneratorPanel(bool generators) {
        const Panel& p = a.panel;
        EXPECT_EQ(a.source, generators ? "gene" : "file");
        EXPECT_EQ(p.timsmp.enabled, generators);
        EXPECT_EQ(p.timred.enabled, !generators);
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
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(InputSource, LoadingAFileShowsPointZero) {
    a.unitval = 2;
    loadFile(1000);
    expectGeneratorPanel(false);
    EXPECT_EQ(a.fileaddr, 0);
    EXPECT_EQ(a.panel.hsadress.value(), 0);
    EXPECT_EQ(a.panel.hsadress.max(), 999);
    EXPECT_EQ(a.panel.lbladress.caption, "0point");
    EXPECT_EQ(a.rectime, 256 / 1000.0);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(a.wave(i, 0), i / 2.0);
}

TEST_F(InputSource, SourceWithAFileLoadedRebuildsTheRememberedAddress) {
    loadFile(2000, 44100);
    a.cmdPup_click();
    a.cmdPup_click();
    ASSERT_EQ(a.npoint, 1024);
    a.panel.hsadress.setValue(500);
    a.cmd_Source_click();
    expectGeneratorPanel(true);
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
    for (int i = 0; i < 256; ++i) EXPECT_EQ(a.wave(i, 0), i < 100 ? 900 + i : i - 100);
    EXPECT_EQ(a.panel.lbladress.caption, "900point");

    a.cmdstart_click();
    const int expected[][2] = {{900, 964}, {964, 28}, {28, 92}};
    for (const auto& step : expected) {
        a.timred_timer();
        EXPECT_EQ(a.panel.hsadress.value(), step[0]);
        EXPECT_EQ(a.panel.lbladress.caption, std::to_string(step[0]) + "point");
        EXPECT_EQ(a.wave(0, 0), step[0]);
        EXPECT_EQ(a.fileaddr, step[1]);
    }
}

TEST_F(InputSource, AFileOfExactlyNPointsRotatesByAQuarter) {
    loadFile(256);
    a.cmdstart_click();
    for (int tick = 0; tick < 5; ++tick) {
        const int start = (tick * 64) % 256;
        a.timred_timer();
        for (int i = 0; i < 256; ++i) ASSERT_EQ(a.wave(i, 0), (start + i) % 256);
    }
}

TEST_F(InputSource, PausedOrWaitingTicksDoNothing) {
    loadFile(1000);
    a.fileaddr = 300;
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
    a.cmdPup_click();
    EXPECT_EQ(a.source, "file");
    EXPECT_DOUBLE_EQ(a.rectime, 512 / 2048.0);
    for (int i = 0; i < 512; ++i) ASSERT_EQ(a.wave(i, 0), (1900 + i) % 2000);
}

// Another program cuts the file while the too-many warning is open, so the read fails after
// the old data was discarded.
struct CuttingHost : ScriptedHost {
    std::string path;
    MessageAnswer message(const std::string& text, const std::string& title, MessageIcon icon,
                          MessageButtons buttons) override {
        if (!path.empty() && text.find("多すぎます") != std::string::npos)
            std::filesystem::resize_file(path, 100);
        return ScriptedHost::message(text, title, icon, buttons);
    }
};

TEST(InputSourceFailure, AFailedReadFallsBackToTheGeneratorsAndSourceAsksAgain) {
    KeepCwd cwd;
    TempDir dir;
    CuttingHost host;
    RecordingSurface lower, upper;
    Analyzer a(host, lower, upper);
    a.load();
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
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(a.source, "gene");
}

} // namespace
} // namespace tavo::test
