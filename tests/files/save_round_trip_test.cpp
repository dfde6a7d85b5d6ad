// A saved time frame is a text data file: loading it back gives the same samples and the
// same sampling frequency.
#include "save_fixtures.h"
#include "support/analyzer_fixture.h"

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

INSTANTIATE_TEST_SUITE_P(FramesAndChannels, SaveRoundTrip,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 0}));

} // namespace
} // namespace tavo::test
