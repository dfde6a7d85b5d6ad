#include "cli/batch_run.h"

#include "cli/analyzer_engine.h"
#include "cli/fft_engine.h"
#include "cli/frame_averager.h"
#include "cli/frame_cutter.h"
#include "cli/progress_bar.h"
#include "cli/sample_stream.h"
#include "cli/screen_picture.h"
#include "cli/stderr_host.h"
#include "cli/temp_file_cleanup.h"
#include "core/analyzer.h"
#include "core/number_text.h"
#include "display/recording_surface.h"
#include "files/file_messages.h"
#include "files/frame_writer.h"
#include "files/save_target.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>

namespace tavo::cli {

namespace {

void say(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

bool builtInSize(long long n) {
    return n == 256 || n == 512 || n == 1024;
}

// Sets the analyzer's panel as a user would for this analysis: N, method, window, the mode
// and view of the lower screen alone, and the file's timing.
void setUp(Analyzer& a, const Options& o, double rate) {
    if (builtInSize(o.n))
        while (a.npoint != o.n) a.cmdPup_click();
    a.cmdmethod_click(o.method == Method::Normal ? 1 : 0);
    a.cmdwin_click(o.window);
    if (o.window == 2 && builtInSize(o.n)) {
        a.panel.hsforceleft.setValue(static_cast<int>(o.forceLeft));
        a.panel.hsforceright.setValue(static_cast<int>(o.forceRight));
    }
    const std::string& m = o.mode;
    if (m == "TIME")
        a.cmdtime_click(o.ch);
    else if (m == "SPEC")
        a.cmdspec_click(o.ch);
    else if (m == "CORR")
        a.cmdcorr_click(o.ch);
    else if (m == "CRSP")
        a.cmdcrsp_click(2);
    else if (m == "XFER")
        a.cmdxfer_click();
    else if (m == "COH")
        a.cmdcoh_click(2);
    else
        a.cmdnyq_click();
    if ((m == "SPEC" || m == "CRSP" || m == "XFER") && o.view != 0) a.cmdspect_click(o.view);
    a.rectime = static_cast<double>(a.npoint) / rate;
    a.settiming();
}

// Puts the FFT method's result into the analyzer's buffers (N = 256, 512 or 1024), so the
// renderer draws it as it draws its own.
void loadInto(Analyzer& a, const FrameData& d) {
    for (int ch = 0; ch < 2; ++ch) {
        std::copy(d.wave[ch], d.wave[ch] + a.npoint, a.wave.column(ch));
        std::copy(d.specre[ch], d.specre[ch] + a.nline + 1, a.specre.column(ch));
        std::copy(d.specim[ch], d.specim[ch] + a.nline + 1, a.specim.column(ch));
        std::copy(d.pwrsp[ch], d.pwrsp[ch] + a.nline + 1, a.pwrsp.column(ch));
    }
    std::copy(d.crsre, d.crsre + a.nline + 1, a.crsre.data());
    std::copy(d.crsim, d.crsim + a.nline + 1, a.crsim.data());
}

// Writes bytes to the named file the way SAVE does (a plain file is replaced only when the
// new text is complete, and a failure leaves the old one as it was; a folder, pipe or device
// is refused); false with the message said. An ending signal meanwhile leaves no temporary
// file behind.
bool writeFile(const std::string& name, const std::string& bytes) {
    const TempFileCleanup cleanup;
    return writeTarget(
        name, bytes,
        [&](int code) {
            say(name + "\nError " + std::to_string(code));
            return false;
        },
        &cleanup.watch());
}

bool writeStdout(const std::string& bytes) {
    errno = 0;
    const std::size_t put = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    const bool ok = put == bytes.size() && std::fflush(stdout) == 0;
    if (!ok)
        say("tavo-analyze: the standard output could not be written (Error " +
            std::to_string(errno != 0 ? errno : EIO) + ")");
    return ok;
}

struct Inputs {
    std::unique_ptr<SampleStream> first, second;
};

// Opens the recording with the readers' checks; false after saying why.
bool openInputs(const Options& o, Inputs& in) {
    std::string message;
    in.first = openSampleStream(o.input, kindOfName(o.input), o.pairs, message);
    if (!in.first) {
        say(message);
        return false;
    }
    if (!o.input2.empty()) {
        in.second = openSampleStream(o.input2, kindOfName(o.input2), false, message);
        if (!in.second) {
            say(message);
            return false;
        }
        // Two files feed one channel each, as the slots ChA and ChB do.
        for (const auto* s : {&in.first, &in.second}) {
            if ((*s)->channels() == 2) {
                say((s == &in.first ? o.input : o.input2) + "\n" + filetext::kWaveStereo + "\n" +
                    filetext::kWaveStereoSlot);
                return false;
            }
        }
    }
    return true;
}

// Frames the recording holds from the options' start, when the headers tell; -1 otherwise.
long long expectedFrames(const Options& o, const Inputs& in) {
    long long total = in.first->totalPoints();
    if (in.second) {
        const long long other = in.second->totalPoints();
        total = total < 0 || other < 0 ? -1 : std::min(total, other);
    }
    long long frames = -1;
    if (total >= 0) frames = total - o.start < o.n ? 0 : (total - o.start - o.n) / o.hop + 1;
    if (o.frames > 0) frames = frames < 0 ? o.frames : std::min(frames, o.frames);
    return frames;
}

} // namespace

int runBatch(const Options& o, bool showProgress) {
    Inputs in;
    if (!openInputs(o, in)) return kExitInput;

    const double rate = in.first->rate();
    if (!in.first->hasRate()) {
        say(o.input + "\nData < " + std::to_string(o.n));
        return kExitInput;
    }
    // The frame lasts N / rate: a frequency that gives no usable time base is refused.
    if (!(rate > 0) || !std::isfinite(static_cast<double>(o.n) / rate)) {
        say(o.input + "\n" + filetext::kBadFrequency + " (" + gtext(rate) + "Hz)");
        return kExitInput;
    }

    StderrHost host;
    RecordingSurface lower, upper;
    lower.setPixelSize(kPictureUnitsPerPixel);
    upper.setPixelSize(kPictureUnitsPerPixel);
    Analyzer a(host, lower, upper);
    a.load();
    setUp(a, o, rate);

    std::unique_ptr<BatchEngine> engine;
    if (o.method == Method::Fft) {
        ScreenSetting screen;
        screen.mode = a.dispmode[0];
        screen.ch = a.dispch[0];
        screen.caption = a.panel.lblmode[0].caption;
        screen.view = a.panel.lblm[0].caption;
        const double rectime = static_cast<double>(o.n) / rate;
        screen.dt = rectime / static_cast<double>(o.n);
        screen.df = 1 / rectime;
        engine = std::make_unique<FftEngine>(o.n, o.window, o.forceLeft, o.forceRight, screen);
    } else {
        engine = std::make_unique<AnalyzerEngine>(a);
    }

    FrameCutter cutter(*in.first, in.second.get(), o.n, o.hop, o.start);
    FrameAverager averager(o.average, o.n, FftEngine::linesFor(o.n));
    ProgressBar progress(stderr, showProgress);
    const long long expected = expectedFrames(o, in);
    while (o.frames < 0 || averager.count() < o.frames) {
        if (!cutter.next(engine->wave(0), engine->wave(1))) break;
        averager.analyse(*engine);
        const double done =
            expected > 0 ? static_cast<double>(averager.count()) / static_cast<double>(expected)
                         : in.first->progress();
        progress.update(done, averager.count());
    }
    progress.finish();

    if (const std::string failure = cutter.failure(); !failure.empty()) {
        say(failure);
        return kExitInput;
    }
    if (averager.count() == 0) {
        if (o.start == 0) {
            const bool secondShort = in.second && in.first->progress() < 1;
            say((secondShort ? o.input2 : o.input) + "\nData < " + std::to_string(o.n));
        } else {
            say("tavo-analyze: " + o.input + " holds no complete frame of " + std::to_string(o.n) +
                " points from point " + std::to_string(o.start));
        }
        return kExitInput;
    }

    const FrameData result = engine->result();
    const std::string text = frameFileText(result);
    bool written = o.out == "-" ? writeStdout(text) : writeFile(o.out, text);
    if (!o.png.empty()) {
        if (o.method == Method::Fft) {
            loadInto(a, result);
            a.drawscreens();
        }
        const std::string png = screenPng(a, lower);
        written = writeFile(o.png, png) && written;
    }
    return written ? kExitDone : kExitOutput;
}

} // namespace tavo::cli
