// A frame analyzed by tavo-analyze is the frame the window analyzes and saves: the window
// loads a recording through its dialog, shows one frame in a mode and view, and saves it;
// the batch program, given the same frame, writes the same file byte for byte.
#include "cli_fixtures.h"
#include "files/file_chooser.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>

namespace tavo::test {
namespace {

struct WindowCase {
    int n;
    const char* method; // "Fast" or "Normal"
    int window;         // 0 RECT, 1 HANI, 2 FORC
    int left, right;    // force window
    const char* mode;   // the batch program's --mode
    int ch;             // 0, 1, 2
    int view;           // 0 MAG, 1 PHASE, 2 REAL, 3 IMAG
    int address;
};

std::string batchArguments(const WindowCase& c) {
    static const char* views[] = {"MAG", "PHASE", "REAL", "IMAG"};
    static const char* windows[] = {"RECT", "HANI", "FORC"};
    static const char* channels[] = {"A", "B", "cross"};
    const std::string mode = c.mode;
    std::string args = " --n " + std::to_string(c.n) + " --method " +
                       (std::string(c.method) == "Fast" ? "fast" : "normal") + " --window " +
                       windows[c.window];
    if (c.window == 2) args += ":" + std::to_string(c.left) + "-" + std::to_string(c.right);
    args += " --mode " + mode + " --channel " + channels[c.ch];
    if (mode == "SPEC" || mode == "CRSP" || mode == "XFER")
        args += std::string(" --view ") + views[c.view];
    return args + " --start " + std::to_string(c.address) + " --frames 1 --average none";
}

// Names the case in test output by its batch arguments (a byte dump would hold addresses
// that change from run to run).
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << batchArguments(c);
}

// The mode buttons a user presses for the case.
void chooseMode(Analyzer& a, const WindowCase& c) {
    const std::string m = c.mode;
    if (m == "TIME") a.cmdtime_click(c.ch);
    if (m == "SPEC") a.cmdspec_click(c.ch);
    if (m == "CORR") a.cmdcorr_click(c.ch);
    if (m == "CRSP") a.cmdcrsp_click(2);
    if (m == "XFER") a.cmdxfer_click();
    if (m == "COH") a.cmdcoh_click(2);
    if (m == "NYQ") a.cmdnyq_click();
    if (c.view != 0) a.cmdspect_click(c.view);
}

class WindowFrame : public AnalyzerTest, public ::testing::WithParamInterface<WindowCase> {
  protected:
    KeepCwd keepCwd; // the dialog's OK moves the program into the folder its list shows
    TempDir dir;
};

TEST_P(WindowFrame, BatchWritesTheWindowsSavedFile) {
    const WindowCase& c = GetParam();
    const std::string recording = stereoWave(dir, "rec.wav", 3000, 44100);

    // The window: SOURCE, the WAVE type, the slot ChA, ChB, the file, OK.
    host.onChooseInput = [&](FileChooser& chooser) {
        chooser.optwave_click();
        chooser.txtFileName_change(2, recording);
        chooser.cmdOK_click();
    };
    a.cmd_Source_click();
    ASSERT_EQ(a.source, "file");
    ASSERT_FALSE(a.nofile);
    while (a.npoint != c.n) a.cmdPup_click();
    a.cmdmethod_click(std::string(c.method) == "Fast" ? 0 : 1);
    a.cmdwin_click(c.window);
    if (c.window == 2) {
        a.panel.hsforceleft.setValue(c.left);
        a.panel.hsforceright.setValue(c.right);
    }
    chooseMode(a, c);
    a.panel.hsadress.setValue(c.address); // cuts, analyzes and draws the frame
    const std::string saved = dir.file("window.csv");
    a.outfile[0] = saved;
    a.saveframe(0);
    ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;

    const std::string batch = dir.file("batch.csv");
    const ProgramRun r =
        analyze(dir, quoted(recording) + batchArguments(c) + " --out " + quoted(batch));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string expected = slurp(saved);
    ASSERT_GT(expected.size(), 100u);
    EXPECT_EQ(slurp(batch), expected);
}

INSTANTIATE_TEST_SUITE_P(ModesAndSizes, WindowFrame,
                         ::testing::Values(WindowCase{256, "Fast", 0, 0, 0, "SPEC", 0, 0, 0},
                                           WindowCase{256, "Normal", 1, 0, 0, "SPEC", 1, 1, 700},
                                           WindowCase{512, "Fast", 1, 0, 0, "SPEC", 0, 3, 1001},
                                           WindowCase{512, "Normal", 0, 0, 0, "XFER", 2, 1, 33},
                                           WindowCase{1024, "Fast", 1, 0, 0, "XFER", 2, 0, 1500},
                                           WindowCase{1024, "Normal", 2, 100, 900, "CRSP", 2, 2,
                                                      12},
                                           WindowCase{1024, "Fast", 1, 0, 0, "COH", 2, 0, 5},
                                           WindowCase{256, "Fast", 2, 10, 200, "TIME", 1, 2, 2744},
                                           WindowCase{512, "Fast", 1, 0, 0, "CORR", 1, 2, 90},
                                           WindowCase{256, "Normal", 0, 0, 0, "CORR", 2, 2, 400},
                                           WindowCase{512, "Normal", 1, 0, 0, "NYQ", 2, 0, 77},
                                           WindowCase{256, "Fast", 0, 0, 0, "CRSP", 2, 3, 2000}));

} // namespace
} // namespace tavo::test
