/*
 * Turns keyword-style arguments into batch settings and runs the batch program's frame cutter,
 * averager and frame engine over one or two sample streams, copying what the engine holds into an
 * Analysis. analyzeRecording checks the rate, can take ChB's delay out through a compensating
 * stream, cuts and averages frames while adding readings, then turns cutter failures and too-short
 * input into AnalysisError. combineAnalyses loads the parts' means, or the last part's arrays,
 * into a fresh engine and lets the engine re-derive the rest. savedFrameText turns an Analysis
 * into the saved-frame text for one screen.
 */
#include "python/recording_analysis.h"

#include "analysis/frame_averaging.h"

#include "cli/batch_readings.h"
#include "cli/compensated_stream.h"
#include "cli/frame_averager.h"
#include "cli/frame_cutter.h"
#include "cli/frame_engine.h"
#include "cli/letter_case.h"
#include "cli/program_messages.h"
#include "core/number_text.h"
#include "core/screen_labels.h"
#include "measure/octave_smoothing.h"
#include "measure/smoothed_frame.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <regex>

namespace tavo::python {

namespace {

// The Value kind reaches Python as ValueError through the module's exception translator, so every
// settings refusal lands there.
[[noreturn]] void refuse(const std::string& why) {
    throw AnalysisError(AnalysisError::Kind::Value, why);
}

bool isPowerOfTwo(long long n) {
    // n & (n - 1) clears the lowest set bit, so the result is zero only when a single bit is set.
    // For example, 64 & 63 = 0, but 96 & 95 = 64.
    return n > 0 && (n & (n - 1)) == 0;
}

// The engine of the settings: the frame kernel computes every method, without an analyzer.
std::unique_ptr<cli::BatchEngine> engineFor(const cli::Options& o) {
    // Each call gets a fresh engine. combineAnalyses fills its buffers from stored arrays instead
    // of feeding it frames.
    return std::make_unique<cli::FrameEngine>(o, cli::ScreenSetting{});
}

// Refuses parts that cannot be one recording's frames: analyzed with other settings or
// another delay, or holding frames of another part (the same part given twice among them).
void checkParts(const std::vector<const Analysis*>& parts) {
    // parts is never empty here, because combineAnalyses refuses an empty list before calling.
    const Analysis& first = *parts.front();
    const cli::Options& o = first.options;
    for (const Analysis* p : parts) {
        const cli::Options& q = p->options;
        // Every part is compared with the first on every setting that shapes the frames or their
        // averaging. The delay is checked separately so that its message can give both values.
        if (p->n != first.n || p->fs != first.fs || q.method != o.method || q.window != o.window ||
            q.forceLeft != o.forceLeft || q.forceRight != o.forceRight || q.shape != o.shape ||
            q.beta != o.beta || q.amplitudeCorrection != o.amplitudeCorrection ||
            q.average != o.average || q.expTau != o.expTau || q.hop != o.hop || !(q.band == o.band))
            refuse("the parts were analyzed with different settings");
        if (q.delayMs != o.delayMs)
            refuse("the parts were analyzed with different delays of ChB (" + gtext(o.delayMs) +
                   " ms and " + gtext(q.delayMs) + " ms)");
    }
    // Sorting a copy keeps the caller's order, which combineAnalyses still needs to pick the last
    // part.
    std::vector<const Analysis*> byStart = parts;
    std::stable_sort(byStart.begin(), byStart.end(), [](const Analysis* x, const Analysis* y) {
        return x->options.start < y->options.start;
    });
    for (std::size_t i = 1; i < byStart.size(); ++i) {
        const Analysis& before = *byStart[i - 1];
        const Analysis& next = *byStart[i];
        const long long from = before.options.start, to = next.options.start;
        if (to == from)
            refuse("two parts start at point " + std::to_string(from) +
                   ": the same part is given twice");
        // The earlier part's frames start at from, from+hop, … from+(frames-1)*hop. For example,
        // 10 frames with hop 1024 from 0 mean the next part must start at 10240 or later.
        if (to < from + before.frames * o.hop)
            refuse("the part from point " + std::to_string(to) + " overlaps the part from point " +
                   std::to_string(from) + " (" + std::to_string(before.frames) + " frames every " +
                   std::to_string(o.hop) + " points): a frame may be in one part only");
    }
}

} // namespace

cli::Options analysisSettings(long long n, const std::string& method, const std::string& window,
                              const std::string& average, long long hop, long long start,
                              long long frames, bool corrected) {
    cli::Options o;
    o.amplitudeCorrection = corrected;
    // The method matches in any letter case, while the message repeats the caller's spelling.
    const std::string m = cli::lowerCase(method);
    if (m != "fast" && m != "normal" && m != "fft")
        refuse("method=" + method + ": expected \"fast\", \"normal\" or \"fft\"");
    o.method = m == "fast"     ? cli::Method::Fast
               : m == "normal" ? cli::Method::Normal
                               : cli::Method::Fft;
    o.n = n;
    // fft takes any power of two from 64 to 65536. The other methods take only the sizes
    // cli::builtInSize accepts.
    if (o.method == cli::Method::Fft) {
        if (!isPowerOfTwo(n) || n < 64 || n > 65536)
            refuse("n=" + std::to_string(n) +
                   ": with method=\"fft\" n is a power of two from 64 to 65536");
    } else if (!cli::builtInSize(n)) {
        refuse("n=" + std::to_string(n) + ": with method=\"" + m +
               "\" n is 256, 512 or 1024 (any power of two from 64 to 65536 with method=\"fft\")");
    }
    // readWindow and readAverage fill o themselves and leave the reason in why when they refuse.
    if (std::string why; !cli::readWindow(window, n, o, why))
        refuse("window=" + window + ": " + why);
    if (std::string why; !cli::readAverage(average, o, why))
        refuse("average=" + average + ": " + why);
    if (hop < 0) refuse("hop=" + std::to_string(hop) + ": at least 1 point");
    // A hop of 0 means one frame length, so frames neither overlap nor leave gaps. For example,
    // n=1024 gives hop 1024.
    o.hop = hop == 0 ? n : hop;
    if (start < 0) refuse("start=" + std::to_string(start) + ": not below 0");
    // -1 stands for every frame. 0 and any value below -1 are refused.
    if (frames == 0 || frames < -1)
        refuse("frames=" + std::to_string(frames) + ": at least 1 frame");
    o.start = start;
    o.frames = frames;
    // The analysis forms everything; the screen set up is the pair's, which needs no view.
    o.mode = "XFER";
    o.ch = 2;
    return o;
}

// The code is taken only from an "Error N" line that ends the message, at its start or after a
// line break. For example, "x.wav\nError 5" gives code 5. Without such a line code is 0. The text
// itself comes from cli::readerLine either way.
std::string readerMessage(const std::string& message, int& code) {
    std::smatch m;
    static const std::regex error("(^|\\n)Error ([0-9]+)$");
    code = std::regex_search(message, m, error) ? std::stoi(m[2].str()) : 0;
    return cli::readerLine(message, cli::Language::English);
}

std::unique_ptr<cli::SampleStream> openRecording(const std::string& path, bool pairs, bool skipBad,
                                                 bool allowShort) {
    std::string message;
    auto s = cli::openSampleStream(path, {pairs, skipBad, allowShort}, message);
    if (!s) {
        // The hint names the keyword, not the batch program's option.
        const std::string option = std::string("\n") + cli::clitext::kAllowShortHint;
        // The hint line is cut before readerMessage runs, so the code search and the one-line text
        // never see it. The keyword's hint is appended to the formatted text instead.
        const bool cut = message.ends_with(option);
        if (cut) message.resize(message.size() - option.size());
        int code = 0;
        std::string text = readerMessage(message, code);
        if (cut) text += "; allow_short=True reads the points it holds";
        throw AnalysisError(AnalysisError::Kind::Read, text, code);
    }
    return s;
}

namespace {

// Everything the engine holds after count frames, with the correlations and readings.
Analysis analysisOf(cli::BatchEngine& engine, const cli::Options& o, double rate, long long count,
                    const ReadingsState& readings) {
    const long long nline = cli::FrameEngine::linesFor(o.n);
    Analysis r;
    r.n = o.n;
    r.k = nline;
    r.frames = count;
    r.fs = rate;
    r.df = cli::lineSpacing(o.n, rate);
    r.options = o;
    // spectra() gives pointers into the engine's buffers. The assigns below copy from them, so the
    // Analysis stays valid after the engine is destroyed on return.
    const cli::Spectra s = engine.spectra();
    const auto points = static_cast<std::size_t>(o.n);
    const auto lines = static_cast<std::size_t>(nline + 1);
    for (int ch = 0; ch < 2; ++ch) {
        r.wave[ch].assign(engine.wave(ch), engine.wave(ch) + points);
        r.specre[ch].assign(s.specre[ch], s.specre[ch] + lines);
        r.specim[ch].assign(s.specim[ch], s.specim[ch] + lines);
        r.pwrsp[ch].assign(s.pwrsp[ch], s.pwrsp[ch] + lines);
    }
    r.crsre.assign(s.crsre, s.crsre + lines);
    r.crsim.assign(s.crsim, s.crsim + lines);
    for (int c = 0; c < 3; ++c) {
        // correlation also writes its normalizer into r.normalizer[c], which the saved file
        // divides by.
        const double* corr = engine.correlation(c, r.normalizer[c]);
        // Each correlation holds n + 1 lags, from −n/2 to n/2, one more value than a frame.
        r.corr[c].assign(corr, corr + points + 1);
    }
    r.readingState = readings;
    // The readings are derived from the accumulated state. The state itself is kept too, so that
    // parts can be merged later.
    r.readings = readingsOf(readings);
    return r;
}

} // namespace

Analysis analyzeRecording(cli::SampleStream& first, cli::SampleStream* second,
                          const cli::Options& o, const std::string& name, const std::string& name2,
                          bool measure) {
    const double rate = first.rate();
    // !(rate > 0) also refuses NaN. The division refuses rates so small that n / rate overflows.
    // For example, n=1024 at 1e-310 Hz gives infinity.
    if (!(rate > 0) || !std::isfinite(static_cast<double>(o.n) / rate))
        refuse("fs=" + gtext(rate) + ": the sampling frequency must be a positive number");
    // Rates are compared exactly, so 44100 and 44100.0001 are refused.
    if (second != nullptr && second->rate() != rate)
        refuse("the two recordings are sampled at different rates");

    std::unique_ptr<cli::BatchEngine> engine = engineFor(o);
    const long long nline = cli::FrameEngine::linesFor(o.n);
    // ChB's delay taken out first, as tavo-analyze --delay takes it out.
    std::unique_ptr<cli::CompensatedStream> compensated;
    // used carries the delay actually taken out, including one found with delay="auto", while o
    // stays as asked.
    cli::Options used = o;
    // Without a delay, compensated stays null and the cutter reads first and second directly.
    if (o.delayAuto || o.delayMs != 0) {
        compensated = std::make_unique<cli::CompensatedStream>(first, second);
        if (o.delayAuto) {
            const std::optional<DelayFound> found = compensated->findDelay();
            if (!found)
                refuse("delay=\"auto\": no delay found: ChA and ChB show no clear common signal "
                       "in the first 65536 points; give the delay in ms");
            used.delayMs = found->ms;
        }
        compensated->compensate(used.delayMs);
    }
    // When compensating, the compensated stream supplies both channels, so second is not passed a
    // second time.
    cli::FrameCutter cutter(compensated ? static_cast<cli::SampleStream&>(*compensated) : first,
                            compensated ? nullptr : second, o.n, o.hop, o.start);
    cli::FrameAverager averager(o.average, o.n, nline, o.expTau);
    // The readings read every frame's own samples (the last one's alone without averaging).
    ReadingsAverage readings;
    readings.setBand(o.band);
    readings.setScale(0, {first.fullScale(), first.wordBits()});
    readings.setScale(1, second ? SignalScale{second->fullScale(), second->wordBits()}
                                : SignalScale{first.fullScale(), first.wordBits()});
    long long count = 0;
    // A negative o.frames means no limit. The loop also stops when the cutter has no complete
    // frame left or has failed. next writes each frame straight into the engine's two wave
    // buffers.
    while ((o.frames < 0 || count < o.frames) && cutter.next(engine->wave(0), engine->wave(1))) {
        if (measure) {
            // Clearing happens before add rather than after it, so the last frame's readings
            // survive the loop.
            if (o.average == cli::AverageMode::None) readings.clear();
            // Readings take the frame's samples before averager.analyze processes it.
            readings.add(engine->wave(0), engine->wave(1), static_cast<int>(o.n), rate);
        }
        averager.analyze(*engine);
        ++count;
    }
    // A failure without a line break is used as is and raised as Value, as the array stream's
    // failures are. One with a break is read as a reader's NAME-and-text message and raised as
    // Read with its code.
    if (const std::string failure = cutter.failure(); !failure.empty()) {
        int code = 0;
        const std::string text =
            failure.find('\n') == std::string::npos ? failure : readerMessage(failure, code);
        throw AnalysisError(failure.find('\n') == std::string::npos ? AnalysisError::Kind::Value
                                                                    : AnalysisError::Kind::Read,
                            text, code);
    }
    // The reader's short-file message is used only for files, when reading from the start. Arrays,
    // and starts past 0, get the Value message below.
    if (count == 0 && !name.empty() && o.start == 0) {
        // As the readers say it of a file too short for one frame.
        const bool secondShort = second != nullptr && first.progress() < 1;
        int code = 0;
        const std::string text =
            readerMessage((secondShort ? name2 : name) + "\nData < " + std::to_string(o.n), code);
        throw AnalysisError(AnalysisError::Kind::Read, text, code);
    }
    if (count == 0)
        throw AnalysisError(AnalysisError::Kind::Value,
                            "no complete frame of " + std::to_string(o.n) + " points" +
                                (o.start > 0 ? " from point " + std::to_string(o.start) : "") +
                                ": the recording is too short");

    // Built from used, so the settings reported include a delay found automatically.
    return analysisOf(*engine, used, rate, count, readings.state());
}

Analysis combineAnalyses(const std::vector<const Analysis*>& parts) {
    if (parts.empty()) refuse("nothing to combine");
    // last follows the caller's order, not the start points. Whatever stays a single frame's comes
    // from the part listed last.
    const Analysis& last = *parts.back();
    checkParts(parts);
    const cli::Options& o = parts.front()->options;
    long long frames = 0;
    // frames is the total over all parts and serves as the denominator of every mean below.
    for (const Analysis* p : parts) frames += p->frames;
    std::unique_ptr<cli::BatchEngine> engine = engineFor(o);
    // s points into the new engine's buffers. Writing through it sets the spectra that transform,
    // powerstep and analysisOf then read.
    const cli::Spectra s = engine->spectra();
    // The frame-weighted mean of a quantity over the parts: the mean of all their frames.
    auto mean = [&](auto quantity, double* out) {
        // All parts share n, as checkParts ensures, so the first part's array length holds for all
        // of them.
        const std::size_t size = quantity(*parts.front()).size();
        for (std::size_t i = 0; i < size; ++i) {
            double sum = 0;
            // Each part's average is weighted by its frame count. For example, 3 frames averaging
            // 2 and 1 frame of 6 give (3·2 + 1·6)/4 = 3, the mean of all four frames.
            for (const Analysis* p : parts) sum += static_cast<double>(p->frames) * quantity(*p)[i];
            out[i] = sum / static_cast<double>(frames);
        }
    };
    auto take = [](const std::vector<double>& from, double* out) {
        std::copy(from.begin(), from.end(), out);
    };
    const auto average = o.average;
    // An exponential average weighs each frame by how many came after it, which the parts do
    // not tell one another.
    if (average == cli::AverageMode::Exponential)
        refuse("parts averaged exponentially cannot be combined: the average depends on every "
               "frame before it (analyze the recording in one pass)");
    for (int ch = 0; ch < 2; ++ch) {
        // With time averaging the wave is the mean frame. Otherwise it is the last part's final
        // frame.
        if (average == cli::AverageMode::Time)
            mean([ch](const Analysis& p) -> const std::vector<double>& { return p.wave[ch]; },
                 engine->wave(ch));
        else
            take(last.wave[ch], engine->wave(ch));
    }
    if (average == cli::AverageMode::Time) {
        // The spectra of the mean frame, as the averaging forms them after every frame.
        engine->transform();
    } else if (average == cli::AverageMode::Fourier) {
        for (int ch = 0; ch < 2; ++ch) {
            mean([ch](const Analysis& p) -> const std::vector<double>& { return p.specre[ch]; },
                 s.specre[ch]);
            mean([ch](const Analysis& p) -> const std::vector<double>& { return p.specim[ch]; },
                 s.specim[ch]);
        }
        // The engine's power step then works from the averaged cosine and sine sums written just
        // above.
        engine->powerstep();
    } else {
        // Power, Peak and None all start from the last part's spectra. Power then replaces the
        // power and cross spectra with means, and Peak folds every part in turn.
        for (int ch = 0; ch < 2; ++ch) {
            take(last.specre[ch], s.specre[ch]);
            take(last.specim[ch], s.specim[ch]);
            take(last.pwrsp[ch], s.pwrsp[ch]);
        }
        take(last.crsre, s.crsre);
        take(last.crsim, s.crsim);
        if (average == cli::AverageMode::Peak) {
            // The peaks of the parts, held as one pass holds them frame by frame.
            const auto lines = static_cast<std::size_t>(s.nline + 1);
            std::vector<double> pwr[2] = {std::vector<double>(lines), std::vector<double>(lines)};
            std::vector<double> crsre(lines), crsim(lines);
            // held is local scratch the size of one spectrum. Each part's spectra are loaded into
            // the engine's buffers (all) before foldPeakHold runs with the running count 1, 2, ….
            const PowerSpectra held{{pwr[0].data(), pwr[1].data()}, crsre.data(), crsim.data()};
            const PowerSpectra all{{s.pwrsp[0], s.pwrsp[1]}, s.crsre, s.crsim};
            double count = 0;
            for (const Analysis* p : parts) {
                for (int ch = 0; ch < 2; ++ch) take(p->pwrsp[ch], s.pwrsp[ch]);
                take(p->crsre, s.crsre);
                take(p->crsim, s.crsim);
                foldPeakHold(held, all, lines, ++count);
            }
        }
        if (average == cli::AverageMode::Power) {
            for (int ch = 0; ch < 2; ++ch)
                mean([ch](const Analysis& p) -> const std::vector<double>& { return p.pwrsp[ch]; },
                     s.pwrsp[ch]);
            mean([](const Analysis& p) -> const std::vector<double>& { return p.crsre; }, s.crsre);
            mean([](const Analysis& p) -> const std::vector<double>& { return p.crsim; }, s.crsim);
        }
    }
    cli::Options combined = o;
    combined.frames = frames;
    ReadingsState readings;
    // Without averaging the readings are the last part's alone. Otherwise every part's sums are
    // merged into one state.
    if (average == cli::AverageMode::None)
        readings = last.readingState;
    else
        for (const Analysis* p : parts) merge(readings, p->readingState);
    // The combined options report the total frame count. The rate is the last part's, which
    // checkParts has made equal for all parts.
    return analysisOf(*engine, combined, last.fs, frames, readings);
}

std::string savedFrameText(const Analysis& r, const std::string& mode, int ch, int view,
                           int smooth) {
    // NYQ is kept lower-case internally, whatever the caller's spelling. Every other mode is
    // upper-cased.
    const std::string m = cli::upperCase(mode) == "NYQ" ? "nyq" : cli::upperCase(mode);
    if (m != "TIME" && m != "SPEC" && m != "CORR" && m != "CRSP" && m != "XFER" && m != "COH" &&
        m != "nyq")
        refuse("mode=" + mode +
               ": expected \"TIME\", \"SPEC\", \"CORR\", \"CRSP\", \"XFER\", \"COH\" or \"NYQ\"");
    const bool cross = m == "CRSP" || m == "XFER" || m == "COH" || m == "nyq";
    // A negative channel picks the mode's default: the pair for cross modes, ChA otherwise.
    if (ch < 0) ch = cross ? 2 : 0;
    if (ch > 2) refuse("channel: expected \"A\", \"B\" or \"cross\"");
    if (cross && ch != 2) refuse("mode=" + mode + " shows the cross pair: channel=\"cross\"");
    if ((m == "TIME" || m == "SPEC") && ch == 2)
        refuse("mode=" + mode + " shows one channel: channel=\"A\" or \"B\"");
    const bool hasView = m == "SPEC" || m == "CRSP" || m == "XFER";
    if (view < 0 || view > 5)
        refuse("view: expected \"MAG\", \"PHASE\", \"REAL\", \"IMAG\", \"UNWRAPPED\" or "
               "\"GROUPDELAY\"");
    if (view != 0 && !hasView) refuse("a view applies to SPEC, CRSP and XFER only, not to " + mode);
    // Only XFER takes views 4 and 5. kViewCaptions is indexed by the view, which here is 4 or 5.
    if (view >= 4 && m != "XFER")
        refuse(std::string("view=") + kViewCaptions[view] + " is a view of XFER only");
    // smooth must be one of OctaveSmoothing::kFractions, or 0 for no smoothing.
    if (smooth != 0 &&
        std::find(std::begin(OctaveSmoothing::kFractions), std::end(OctaveSmoothing::kFractions),
                  smooth) == std::end(OctaveSmoothing::kFractions))
        refuse("smooth=1/" + std::to_string(smooth) +
               ": expected 1/1, 1/3, 1/6, 1/12, 1/24 or 1/48");

    // A copy of the analysis options with this screen's mode, channel and view.
    cli::Options o = r.options;
    o.mode = m;
    o.ch = ch;
    o.view = view;
    // The labels the window's buttons give the screen; no analyzer is built for them.
    const ScreenLabels labels = screenLabels(o.mode, ch, view);
    const std::string& caption = labels.caption;
    const std::string& shownView = labels.view;
    FrameData d;
    d.mode = o.mode;
    d.ch = ch;
    d.caption = caption;
    d.view = shownView;
    d.npoint = r.n;
    d.nline = r.k;
    // The time base as tavo-analyze's file gives it, the same for every method: the analyzer's
    // own is rectime / N and 1 / rectime too.
    const double rectime = static_cast<double>(r.n) / r.fs;
    // dt works out to 1/fs and df to fs/n. For example, n=1024 at 48000 Hz gives dt ≈ 20.8 µs and
    // df = 46.875 Hz.
    d.dt = rectime / static_cast<double>(r.n);
    d.df = 1 / rectime;
    for (int c = 0; c < 2; ++c) {
        // d only borrows r's arrays through pointers, which stay valid for the whole call since r
        // is a const reference.
        d.wave[c] = r.wave[c].data();
        d.specre[c] = r.specre[c].data();
        d.specim[c] = r.specim[c].data();
        d.pwrsp[c] = r.pwrsp[c].data();
    }
    d.crsre = r.crsre.data();
    d.crsim = r.crsim.data();
    for (int c = 0; c < 3; ++c) d.corrbuf[c] = r.corr[c].data();
    // pwrsum takes the cross correlation's normalizer, the third entry.
    d.pwrsum = r.normalizer[2];
    SmoothedFrame smoothed;
    // The frame is smoothed before frameFileText forms the text.
    return frameFileText(smoothed.apply(d, smooth));
}

} // namespace tavo::python
