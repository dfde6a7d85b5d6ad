// Coherence blanking: XFER (every view) and the Nyquist plot leave out the lines whose
// coherence is below the threshold; the saved file keeps every line.

#include "files/frame_rows.h"
#include "instrument/frame_writer.h"
#include "support/analyzer_fixture.h"

namespace tavo::test {
namespace {

class CoherenceBlanking : public AnalyzerTest {
  protected:
    // Lines with coherence 1 (even lines) or 0.25 (odd lines), transfer function 0.5.
    void fill() {
        for (int k = 0; k <= a.nline; ++k) {
            a.pwrsp(k, 0) = 4;
            a.crsre(k) = 2;
            a.crsim(k) = 0;
            a.pwrsp(k, 1) = k % 2 == 0 ? 1 : 4;
        }
    }
};

TEST_F(CoherenceBlanking, LeavesOutTheLinesBelowTheThresholdInEveryTransferView) {
    a.cmdxfer_click();
    for (int view = 0; view < 4; ++view) {
        if (view > 0) a.cmdspect_click(view);
        for (const double threshold : {0.0, 0.9}) {
            a.cohblank = threshold;
            fill();
            a.drawscreens();
            for (int k = 1; k <= a.nline; ++k) {
                const bool shown = threshold == 0 || k % 2 == 0;
                EXPECT_EQ(a.plotok(k, 0) != 0, shown) << "view " << view << " line " << k;
            }
        }
    }
    // The saved file holds every line, blanked or not.
    a.cohblank = 0.9;
    const std::vector<std::string> rows = frameRows(screenFrameData(a, 0));
    for (std::size_t r = 2; r < rows.size(); ++r) EXPECT_FALSE(rows[r].empty()) << r;
}

TEST_F(CoherenceBlanking, TheNyquistPlotShowsOnlyTheCoherentLines) {
    a.cmdnyq_click();
    a.cohblank = 0.5;
    fill();
    a.drawscreens();
    for (int k = 1; k <= a.nline; ++k) {
        EXPECT_EQ(a.plotok(k, 0) != 0, k % 2 == 0) << k;
        if (k % 2 == 1) {
            EXPECT_EQ(a.ploty(k, 0), -20) << k;
        }
    }
}

} // namespace
} // namespace tavo::test
