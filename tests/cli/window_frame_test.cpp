// A frame analyzed by tavo-analyze is the frame the window analyzes and saves: the window
// loads a recording through its dialog, shows one frame in a mode and view, and saves it;
// the batch program, given the same frame, writes the same file byte for byte. The same holds
// for the Analysis menu's settings: each window shape, amplitude correction, the exponential
// average and peak hold over several frames, and the FFT method at any N.
#include "cli_fixtures.h"
#include "instrument/file_chooser.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace tavo::test {
namespace {

// The batch program's words for views and channels.
constexpr const char* kViews[] = {"MAG", "PHASE", "REAL", "IMAG"};
constexpr const char* kChannels[] = {"A", "B", "cross"};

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
    static const char* windows[] = {"RECT", "HANI", "FORC"};
    const std::string mode = c.mode;
    std::string args = " --n " + std::to_string(c.n) + " --method " +
                       (std::string(c.method) == "Fast" ? "fast" : "normal") + " --window " +
                       windows[c.window];
    if (c.window == 2) args += ":" + std::to_string(c.left) + "-" + std::to_string(c.right);
    args += " --mode " + mode + " --channel " + kChannels[c.ch];
    if (mode == "SPEC" || mode == "CRSP" || mode == "XFER")
        args += std::string(" --view ") + kViews[c.view];
    return args + " --start " + std::to_string(c.address) + " --frames 1 --average none";
}

// Names the case in test output by its batch arguments (a byte dump would hold addresses
// that change from run to run).
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << batchArguments(c);
}

// The mode buttons, and the view button, a user presses.
void chooseMode(Analyzer& a, const std::string& m, int ch, int view) {
    if (m == "TIME") a.cmdtime_click(ch);
    if (m == "SPEC") a.cmdspec_click(ch);
    if (m == "CORR") a.cmdcorr_click(ch);
    if (m == "CRSP") a.cmdcrsp_click(2);
    if (m == "XFER") a.cmdxfer_click();
    if (m == "COH") a.cmdcoh_click(2);
    if (m == "NYQ") a.cmdnyq_click();
    if (view != 0) a.cmdspect_click(view);
}

// The window and the batch program side by side on one recording.
class WindowAndBatch : public AnalyzerTest {
  protected:
    KeepCwd keepCwd; // the dialog's OK moves the program into the folder its list shows
    TempDir dir;

    // The window: SOURCE, the WAVE type, the slot ChA, ChB, the file, OK.
    void openInWindow(const std::string& recording) {
        host.onChooseInput = [&](FileChooser& chooser) {
            chooser.optwave_click();
            chooser.txtFileName_change(2, recording);
            chooser.cmdOK_click();
        };
        a.cmd_Source_click();
        ASSERT_EQ(a.source, "file");
        ASSERT_FALSE(a.nofile);
    }

    // SAVE of the lower screen, then tavo-analyze with the arguments: the same bytes.
    void expectBatchWritesWhatTheWindowSaves(const std::string& recording,
                                             const std::string& args) {
        const std::string saved = dir.file("window.csv");
        a.outfile[0] = saved;
        a.saveframe(0);
        ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
        const std::string batch = dir.file("batch.csv");
        const ProgramRun r = analyze(dir, quoted(recording) + args + " --out " + quoted(batch));
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::string expected = slurp(saved), got = slurp(batch);
        ASSERT_GT(expected.size(), 100u);
        // The first line that differs, rather than two files of thousands of lines.
        const auto at = std::mismatch(expected.begin(), expected.end(), got.begin(), got.end());
        const std::size_t from =
            expected.rfind('\n', static_cast<std::size_t>(at.first - expected.begin()));
        const std::size_t line = from == std::string::npos ? 0 : from + 1;
        EXPECT_TRUE(got == expected)
            << "first difference in the line: " << expected.substr(line, 40) << " / "
            << got.substr(line, 40);
    }
};

class WindowFrame : public WindowAndBatch, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowFrame, BatchWritesTheWindowsSavedFile) {
    const WindowCase& c = GetParam();
    const std::string recording = stereoWave(dir, "rec.wav", 3000, 44100);

    openInWindow(recording);
    while (a.npoint != c.n) a.cmdPup_click();
    a.cmdmethod_click(std::string(c.method) == "Fast" ? 0 : 1);
    a.cmdwin_click(c.window);
    if (c.window == 2) {
        a.panel.hsforceleft.setValue(c.left);
        a.panel.hsforceright.setValue(c.right);
    }
    chooseMode(a, c.mode, c.ch, c.view);
    a.panel.hsadress.setValue(c.address); // cuts, analyzes and draws the frame
    expectBatchWritesWhatTheWindowSaves(recording, batchArguments(c));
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

// ---- The Analysis menu's settings ----

struct SettingCase {
    int n;
    const char* method;               // "Fast", "Normal" or "FFT"
    const char* window;               // tavo-analyze's --window
    std::optional<WindowShape> shape; // the menu's shape, or the panel's button below
    int button;                       // 0 RECT, 1 HANI (shape unset)
    double beta;
    bool corrected;
    const char* average; // tavo-analyze's --average: none, pwr, exp:TAU, peak
    int frames;
    const char* mode;
    int ch;
    int view; // 0 MAG, 1 PHASE, 2 REAL, 3 IMAG
};

std::string batchArguments(const SettingCase& c) {
    const std::string mode = c.mode, method = c.method;
    std::string args = " --n " + std::to_string(c.n) + " --method " +
                       (method == "Fast"     ? "fast"
                        : method == "Normal" ? "normal"
                                             : "fft") +
                       " --window " + c.window + " --mode " + mode + " --channel " +
                       kChannels[c.ch];
    if (mode == "SPEC" || mode == "CRSP" || mode == "XFER")
        args += std::string(" --view ") + kViews[c.view];
    if (c.corrected) args += " --amplitude-correction";
    return args + " --start 300 --frames " + std::to_string(c.frames) + " --average " + c.average;
}

void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << batchArguments(c);
}

class WindowSettings : public WindowAndBatch, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(WindowSettings, BatchWritesTheWindowsSavedFile) {
    const SettingCase& c = GetParam();
    const std::string recording = stereoWave(dir, "rec.wav", 300 + (c.frames + 1) * c.n, 44100);
    // Frames beyond the first 32,768 points need the whole recording (File menu).
    a.wholerec = 300 + (c.frames + 1) * c.n > 32768;
    openInWindow(recording);

    // The window's settings, as the panel and the Analysis menu make them.
    const std::string method = c.method;
    if (c.n <= 1024)
        while (a.npoint != c.n) a.cmdPup_click();
    else
        a.setframelength(c.n);
    if (method == "FFT")
        a.setmethod("FFT");
    else
        a.cmdmethod_click(method == "Fast" ? 0 : 1);
    if (c.shape)
        a.setwindow(*c.shape, c.beta);
    else
        a.cmdwin_click(c.button);
    a.ampcorr = c.corrected;
    const std::string average = c.average;
    if (average.rfind("exp:", 0) == 0)
        a.setexpavg(std::stoi(average.substr(4)));
    else if (average == "peak")
        a.setpeakhold();
    else if (average == "pwr")
        a.cmdavgmode_click(1);
    if (average != "none") {
        a.panel.hsavg.setValue(16);
        a.cmdavgon_click();
    }
    a.cmdstart_click();
    chooseMode(a, c.mode, c.ch, c.view);
    // The frames one after another, each cut, analyzed and averaged as the address moves.
    for (int f = 0; f < c.frames; ++f) a.panel.hsadress.setValue(300 + f * c.n);
    expectBatchWritesWhatTheWindowSaves(recording, batchArguments(c));
}

constexpr auto kHamming = WindowShape::Hamming;
constexpr auto kBlackmanHarris = WindowShape::BlackmanHarris;
constexpr auto kFlatTop = WindowShape::FlatTop;
constexpr auto kKaiser = WindowShape::Kaiser;

INSTANTIATE_TEST_SUITE_P(
    MenuSettings, WindowSettings,
    ::testing::Values(
        SettingCase{256, "Fast", "hamming", kHamming, 0, 0, false, "none", 1, "SPEC", 0, 0},
        SettingCase{512, "Normal", "blackman-harris", kBlackmanHarris, 0, 0, true, "pwr", 3, "SPEC",
                    1, 0},
        SettingCase{1024, "Fast", "flattop", kFlatTop, 0, 0, true, "none", 1, "XFER", 2, 1},
        SettingCase{256, "Normal", "kaiser:8.6", kKaiser, 0, 8.6, false, "exp:3", 4, "COH", 2, 0},
        SettingCase{512, "Fast", "HANI", std::nullopt, 1, 0, true, "peak", 4, "XFER", 2, 0},
        SettingCase{1024, "Normal", "RECT", std::nullopt, 0, 0, false, "exp:2", 3, "CRSP", 2, 2},
        SettingCase{256, "FFT", "HANI", std::nullopt, 1, 0, false, "pwr", 2, "SPEC", 0, 0},
        SettingCase{2048, "FFT", "kaiser:5", kKaiser, 0, 5, true, "peak", 3, "SPEC", 1, 0},
        SettingCase{4096, "FFT", "blackman-harris", kBlackmanHarris, 0, 0, false, "exp:4", 3,
                    "XFER", 2, 1},
        SettingCase{1024, "FFT", "hamming", kHamming, 0, 0, false, "none", 1, "CORR", 0, 0},
        SettingCase{8192, "FFT", "flattop", kFlatTop, 0, 0, true, "pwr", 2, "COH", 2, 0},
        SettingCase{512, "FFT", "RECT", std::nullopt, 0, 0, false, "none", 1, "CORR", 2, 0},
        SettingCase{16384, "FFT", "hamming", kHamming, 0, 0, true, "pwr", 2, "CRSP", 2, 1},
        SettingCase{32768, "FFT", "RECT", std::nullopt, 0, 0, false, "none", 1, "CORR", 2, 0},
        SettingCase{65536, "FFT", "HANI", std::nullopt, 1, 0, false, "pwr", 2, "XFER", 2, 0}));

} // namespace
} // namespace tavo::test
