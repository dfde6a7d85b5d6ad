// The spectrogram of a loaded recording takes the analyzer's window and its amplitude
// correction, so its columns agree with the spectrum screen.
#include "analysis/spectral_support.h"
#include "instrument/loaded_recording.h"
#include "measure/recording_spectrogram.h"
#include "support/analyzer_fixture.h"

namespace tavo::test {
namespace {

struct CorrectionCase {
    const char* name;
    int button; // a panel window, or -1 for the flat-top
    bool correction;
    double power; // line 20 of a 0.5 V sine on line 20
};

class LoadedRecordingWindow : public AnalyzerTest,
                              public ::testing::WithParamInterface<CorrectionCase> {};

TEST_P(LoadedRecordingWindow, ColumnsReadAsTheSpectrum) {
    const CorrectionCase& c = GetParam();
    const int n = a.npoint;
    a.filedata.redim(4 * n - 1, 1);
    for (int i = 0; i < 4 * n; ++i) {
        a.filedata(i, 0) = 0.5 * sineAt(i, 20, n);
        a.filedata(i, 1) = 0;
    }
    a.filelast = 4 * n - 1;
    a.filefs = 1000;
    a.nofile = false;
    a.source = "file";
    if (c.button >= 0)
        a.cmdwin_click(c.button);
    else
        a.setwindow(WindowShape::FlatTop);
    a.ampcorr = c.correction;
    auto s = loadedRecordingSpectrogram(a, SpectrogramSignal::ChA, 1);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->step(100));
    ASSERT_TRUE(s->done());
    EXPECT_NEAR(s->columns().column(0)[20], c.power, 1e-9) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Windows, LoadedRecordingWindow,
                         ::testing::Values(CorrectionCase{"HANI", 1, false, 0.0625},
                                           CorrectionCase{"HANI corrected", 1, true, 0.25},
                                           CorrectionCase{"flat-top corrected", -1, true, 0.25}),
                         [](const auto& info) { return std::to_string(info.index); });

} // namespace
} // namespace tavo::test
