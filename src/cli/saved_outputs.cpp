/*
 * Forms each saved output from the engine's averaged result: outputFrame labels a copy with the
 * mode, channel and screen texts and, for correlation, computes that channel's correlation;
 * outputBytes smooths the frame and encodes it in the chosen format; outputPath places the file
 * under the output directory.
 */
#include "cli/saved_outputs.h"

#include "measure/smoothed_frame.h"

namespace tavo::cli {

FrameData outputFrame(BatchEngine& engine, const OutputChoice& choice, ScreenLabels& labels) {
    labels = screenLabels(choice.mode, choice.ch, choice.view);
    FrameData d = engine.result();
    d.mode = choice.mode;
    d.ch = choice.ch;
    d.caption = labels.caption;
    d.view = labels.view;
    // The correlation is formed for the output's own channel.
    if (choice.mode == "CORR") {
        double normalizer = 0;
        d.corrbuf[choice.ch] = engine.correlation(choice.ch, normalizer);
        // For channel 2 the correlation's normalizer also replaces pwrsum.
        if (choice.ch == 2) d.pwrsum = normalizer;
    }
    return d;
}

std::string outputBytes(const FrameData& shown, const OutputChoice& choice, const Options& o,
                        const FrameFacts& facts) {
    SmoothedFrame smoothed;
    // Smoothing is applied before any format; CSV, the case that breaks out of the switch, also
    // gets the smoothed frame.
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
    // A slash is added only when missing, so "out" and "out/" both lead to "out/" before the file
    // name.
    if (dir.back() != '/') dir += '/';
    return dir + outputFileName(input, choice, o.format);
}

} // namespace tavo::cli
