// SAVE at a long frame: the same file layout with N points or K + 1 lines, and a saved time
// frame loads back as data.
#include "save_fixtures.h"
#include "support/analyzer_fixture.h"

namespace tavo::test {
namespace {

class LongFrameSave : public AnalyzerTest {
  protected:
    TempDir folder;
};

TEST_F(LongFrameSave, TimeFrameLoadsBackAndSpectrumHasEveryLine) {
    a.setframelength(16384);
    a.panel.vstrange.setValue(4); // T = 0.1 s
    a.cmdgs_click(0);
    a.cmdgsh_click(0); // a square wave: every sample exactly +1 or -1 volt
    a.cmdgfup_click(0);
    a.timsmp_timer();
    a.dispmode[0] = "TIME";
    a.dispch[0] = 0;
    const std::string time = folder.file("frame.csv");
    a.outfile[0] = time;
    a.saveframe(0);

    bool ok = false;
    EXPECT_EQ(crlfLines(readAll(time), ok).size(), 6u + 16384u);
    EXPECT_TRUE(ok);

    Bench loader;
    Analyzer& b = loader.a;
    b.inslot = 0;
    b.infile[0] = time;
    b.inbase[0] = "frame.csv";
    ASSERT_EQ(b.readtext(), 0) << (loader.host.messages.empty() ? ""
                                                                : loader.host.messages[0].text);
    EXPECT_EQ(b.filelast, 16383);
    EXPECT_DOUBLE_EQ(b.filefs, 16384 / 0.1);
    for (int n = 0; n < 16384; ++n) ASSERT_DOUBLE_EQ(b.filedata(n, 0), a.wave(n, 0)) << n;

    a.cmdspec_click(0);
    a.drawscreens();
    const std::string spectrum = folder.file("spectrum.csv");
    a.outfile[0] = spectrum;
    a.saveframe(0);
    EXPECT_EQ(crlfLines(readAll(spectrum), ok).size(), 6u + 6401u);
}

} // namespace
} // namespace tavo::test
