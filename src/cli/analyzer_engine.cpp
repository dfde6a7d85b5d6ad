#include "cli/analyzer_engine.h"

#include "files/frame_writer.h"

namespace tavo::cli {

void AnalyzerEngine::transform() {
    // With its own averaging off the analyzer only transforms and forms the spectra.
    a_.avgon = false;
    a_.analyseframe();
}

Spectra AnalyzerEngine::spectra() {
    Spectra s;
    s.nline = a_.nline;
    for (int ch = 0; ch < 2; ++ch) {
        s.specre[ch] = a_.specre.column(ch);
        s.specim[ch] = a_.specim.column(ch);
        s.pwrsp[ch] = a_.pwrsp.column(ch);
    }
    s.crsre = a_.crsre.data();
    s.crsim = a_.crsim.data();
    return s;
}

FrameData AnalyzerEngine::result() {
    // The renderer computes the correlations of the shown screen, as it does in the window
    // before a SAVE.
    a_.drawscreens();
    return screenFrameData(a_, 0);
}

} // namespace tavo::cli
