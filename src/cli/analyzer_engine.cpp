#include "cli/analyzer_engine.h"

#include "instrument/frame_writer.h"

#include <cstdint>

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

const double* AnalyzerEngine::correlation(int c, double& normalizer) {
    // The lower screen's correlation routines, pointed at channel c for the moment.
    const std::int16_t shown = a_.dispch[0];
    a_.dispch[0] = static_cast<std::int16_t>(c);
    if (c < 2) {
        a_.autocorr(0);
        normalizer = a_.corrbuf(a_.npoint / 2, c);
    } else {
        a_.crosscorr(0);
        normalizer = a_.pwrsum;
    }
    a_.dispch[0] = shown;
    return a_.corrbuf.column(c);
}

FrameData AnalyzerEngine::result() {
    // The renderer computes the correlations of the shown screen, as it does in the window
    // before a SAVE.
    a_.drawscreens();
    return screenFrameData(a_, 0);
}

} // namespace tavo::cli
