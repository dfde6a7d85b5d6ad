// A saved time frame is a text data file: loading it back gives the same samples and the
// same sampling frequency.
#include "save_fixtures.h"
#include "support/analyzer_fixture.h"

#include "instrument/file_chooser.h"
#include "instrument/save_chooser.h"
#include "support/keep_cwd.h"

#include <cmath>
#include <filesystem>

namespace tavo::test {
namespace {

class SaveRoundTrip : public AnalyzerTest,
                      public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    TempDir folder;
};

TEST_P(SaveRoundTrip, TimeFrameLoadsBackAsData) {
    const auto [steps, channel] = GetParam();
    for (int i = 0; i < steps; ++i) a.cmdPup_click();
    a.panel.vstrange.setValue(4); // T = 0.1 s
    a.cmdgs_click(channel);
    a.cmdgsh_click(channel); // a square wave: every sample is exactly +1 or -1 volt
    a.cmdgfup_click(channel);
    a.timsmp_timer();
    a.dispmode[0] = "TIME";
    a.dispch[0] = static_cast<std::int16_t>(channel);
    const std::string path = folder.file("frame.csv");
    a.outfile[0] = path;
    a.saveframe(0);

    Bench loader;
    Analyzer& b = loader.a;
    ASSERT_EQ(b.npoint, 256); // the smallest frame: every saved frame is long enough
    b.inslot = 0;
    b.infile[0] = path;
    b.inbase[0] = "frame.csv";
    ASSERT_EQ(b.readtext(), 0) << (loader.host.messages.empty() ? ""
                                                                : loader.host.messages[0].text);
    EXPECT_EQ(b.filelast, a.lastpt);
    EXPECT_DOUBLE_EQ(b.filefs, a.npoint / 0.1);
    for (int n = 0; n <= a.lastpt; ++n) ASSERT_DOUBLE_EQ(b.filedata(n, 0), a.wave(n, channel)) << n;
}

// Values a decimal text cannot hold exactly (a sine wave) are written with 15 significant
// digits and come back, through SAVE and then SOURCE, within 1e-14 of themselves.
class SaveRoundTripInexact : public AnalyzerTest {
  protected:
    TempDir folder;
};

TEST_F(SaveRoundTripInexact, ValuesThatAreNotExactComeBackWithin1e14) {
    KeepCwd cwd;
    a.cmdgs_click(0);
    a.cmdgfup_click(0);
    a.timsmp_timer();
    const std::vector<double> saved(a.wave.column(0), a.wave.column(0) + a.npoint);
    const double fs = 1 / a.dt;
    const std::string path = folder.file("sine.csv");
    host.onChooseSave = [&](SaveChooser& c) {
        c.txtFileName_change(0, path);
        c.cmdOK_click();
    };
    a.cmdsave_click();

    bool ok = false;
    const auto lines = crlfLines(readAll(path), ok);
    ASSERT_EQ(lines.size(), 6u + 256u);
    int inexact = 0;
    for (std::size_t i = 6; i < lines.size(); ++i) {
        // Significant digits: from the first non-zero one to the end of the mantissa.
        const std::string mantissa = lines[i].substr(0, lines[i].find_first_of("Ee"));
        std::size_t digits = 0;
        bool started = false;
        for (const char c : mantissa) {
            started = started || (c >= '1' && c <= '9');
            digits += started && c >= '0' && c <= '9';
        }
        EXPECT_LE(digits, 15u) << lines[i];
        inexact += digits >= 15;
    }
    EXPECT_GT(inexact, 200);

    host.onChooseInput = [&](FileChooser& c) {
        c.cmdch_click(0);
        c.txtFileName_change(0, path);
        c.cmdOK_click();
    };
    a.cmd_Source_click();
    ASSERT_FALSE(a.nofile);
    EXPECT_NEAR(a.filefs, fs, 1e-14 * fs);
    for (int n = 0; n < 256; ++n) {
        const double v = saved[static_cast<std::size_t>(n)];
        ASSERT_NEAR(a.filedata(n, 0), v, 1e-14 * std::abs(v)) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(FramesAndChannels, SaveRoundTrip,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 0}));

} // namespace
} // namespace tavo::test
