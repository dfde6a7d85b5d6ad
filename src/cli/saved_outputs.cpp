#include "cli/saved_outputs.h"

#include "cli/engine_setup.h"
#include "measure/smoothed_frame.h"

namespace tavo::cli {

FrameData outputFrame(Analyzer& a, BatchEngine& engine, const OutputChoice& choice) {
    showOnLowerScreen(a, choice.mode, choice.ch, choice.view);
    FrameData d = engine.result();
    // The FFT method's view was fixed when it was made: the screen's captions tell the rest,
    // and the correlation is formed for the output's own channel.
    d.mode = a.dispmode[0];
    d.ch = a.dispch[0];
    d.caption = a.panel.lblmode[0].caption;
    d.view = a.panel.lblm[0].caption;
    if (choice.mode == "CORR") {
        double normalizer = 0;
        d.corrbuf[choice.ch] = engine.correlation(choice.ch, normalizer);
        if (choice.ch == 2) d.pwrsum = normalizer;
    }
    return d;
}

std::string outputBytes(const FrameData& shown, const OutputChoice& choice, const Options& o,
                        const FrameFacts& facts) {
    SmoothedFrame smoothed;
    const FrameData d = smoothed.apply(shown, o.smooth);
    switch (o.format) {
    case OutputFormat::Npz:
        return frameNpz(d, choice, facts);
    case OutputFormat::Json:
        return frameJson(d, choice, facts);
    case OutputFormat::Csv:
        break;
    }
    return frameCsv(d, {o.axisColumn, o.lf});
}

std::string outputPath(const Options& o, const std::string& input, const OutputChoice& choice) {
    std::string dir = o.outDir;
    if (dir.back() != '/') dir += '/';
    return dir + outputFileName(input, choice, o.format);
}

} // namespace tavo::cli
