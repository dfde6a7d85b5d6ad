#include "cli/batch_run.h"

#include "cli/batch_readings.h"
#include "cli/compensated_stream.h"
#include "cli/engine_setup.h"
#include "cli/file_clash.h"
#include "cli/frame_averager.h"
#include "cli/frame_cutter.h"
#include "cli/frame_engine.h"
#include "cli/output_target.h"
#include "cli/program_messages.h"
#include "cli/progress_bar.h"
#include "cli/readings_lines.h"
#include "cli/sample_stream.h"
#include "cli/saved_outputs.h"
#include "cli/screen_picture.h"
#include "cli/spectrogram_picture.h"
#include "cli/spectrogram_table.h"
#include "cli/stderr_host.h"
#include "core/number_text.h"
#include "display/recording_surface.h"
#include "files/file_messages.h"
#include "files/shell_quoted.h"
#include "instrument/analyzer.h"
#include "instrument/frame_writer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace tavo::cli {

namespace {

void say(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

// Prints a reader's message (name, line break, text) as the program's line, the name (one of
// the inputs') as messages show it: a line break in the name does not end it.
void sayRead(const std::string& readerMessage, const Options& o, Language language) {
    std::string m = readerMessage;
    const std::string* named = nullptr;
    for (const std::string* input : {&o.input, &o.input2})
        if (!input->empty() && m.rfind(*input + "\n", 0) == 0 &&
            (named == nullptr || input->size() > named->size()))
            named = input;
    if (named != nullptr) m = shownInputName(*named, language) + m.substr(named->size());
    say(programMessage(m, language));
}

// Puts the frame's result into the analyzer's buffers (N = 256, 512 or 1024), so the renderer
// draws it as it draws its own.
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

// Says that the output name failed with the file error code.
void sayOutputError(const std::string& name, int code, Language language) {
    say(programMessage(shownOutputName(standardOutputName(name) ? "-" : name, language) +
                           "\nError " + std::to_string(code),
                       language));
}

// Writes the output; false after saying why.
bool writeNamed(const std::string& name, const std::string& bytes, Language language) {
    const int code = writeOutput(name, bytes);
    if (code != 0) sayOutputError(name, code, language);
    return code == 0;
}

// Names on the command line that would read one pipe twice or replace an input or the other
// output; the message, or empty when there is none.
std::string clash(const Options& o) {
    if (!o.input2.empty() && sameInput(o.input, o.input2))
        return "tavo-analyze: " + shellQuoted(o.input) +
               " is given as INPUT and INPUT2, but it can be read "
               "only once";
    for (const std::string* out : {&o.out, &o.png, &o.spectrogram, &o.measure}) {
        // --out names nothing when another output replaces the saved frame.
        if (out->empty() || (out == &o.out && !(o.spectrogram.empty() && o.measure.empty())))
            continue;
        const char* option = out == &o.out           ? "--out "
                             : out == &o.png         ? "--png "
                             : out == &o.spectrogram ? "--spectrogram "
                                                     : "--measure ";
        for (const std::string* in : {&o.input, &o.input2})
            if (!in->empty() && outputIsInput(*out, *in))
                return "tavo-analyze: " + std::string(option) + shellQuoted(*out) +
                       " is the input " + shellQuoted(*in) + ": writing it would destroy the input";
    }
    for (const OutputChoice& choice : o.outputs) {
        const std::string out = outputPath(o, o.input, choice);
        for (const std::string* in : {&o.input, &o.input2})
            if (!in->empty() && outputIsInput(out, *in))
                return "tavo-analyze: --out-dir " + shellQuoted(o.outDir) + " would get " +
                       shellQuoted(out) + ", which is the input " + shellQuoted(*in) +
                       ": writing it would destroy the input";
    }
    if (!o.png.empty() && sameOutput(o.out, o.png))
        return "tavo-analyze: --out " + shellQuoted(o.out) + " and --png " + shellQuoted(o.png) +
               " are the same file: the picture would replace the CSV";
    return {};
}

struct Inputs {
    std::unique_ptr<SampleStream> first, second;
};

// Opens the recording with the readers' checks; false after saying why.
bool openInputs(const Options& o, Inputs& in, Language language) {
    std::string message;
    in.first = openSampleStream(o.input, {o.pairs, o.skipBad, o.allowShort}, message);
    if (!in.first) {
        sayRead(message, o, language);
        return false;
    }
    if (!o.input2.empty()) {
        in.second = openSampleStream(o.input2, {false, o.skipBad, o.allowShort}, message);
        if (!in.second) {
            sayRead(message, o, language);
            return false;
        }
        // Two files feed one channel each, as the slots ChA and ChB do.
        for (const auto* s : {&in.first, &in.second}) {
            if ((*s)->channels() == 2) {
                sayRead((s == &in.first ? o.input : o.input2) + "\n" + filetext::kWaveStereo +
                            "\n" + filetext::kWaveStereoSlot,
                        o, language);
                return false;
            }
        }
    }
    return true;
}

// Frames a recording of total points (-1: not known) holds from the options' start, at most
// --frames; -1 when that cannot be told.
long long framesIn(const Options& o, long long total) {
    long long frames = -1;
    if (total >= 0) frames = total - o.start < o.n ? 0 : (total - o.start - o.n) / o.hop + 1;
    if (o.frames > 0) frames = frames < 0 ? o.frames : std::min(frames, o.frames);
    return frames;
}

// Frames the recording holds from the options' start, when the headers tell; -1 otherwise.
long long expectedFrames(const Options& o, const Inputs& in) {
    long long total = in.first->totalPoints();
    if (in.second) {
        const long long other = in.second->totalPoints();
        total = total < 0 || other < 0 ? -1 : std::min(total, other);
    }
    return framesIn(o, total);
}

// The points of a recording: from its header, or, for a plain file, by reading another copy
// of it through beforehand; -1 when neither can tell (a text recording from a pipe).
long long countedPoints(const std::string& name, const SampleStream& s,
                        const StreamChoice& choice) {
    if (s.totalPoints() >= 0) return s.totalPoints();
    struct stat st {};
    if (name == "-" || ::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    std::string message;
    const auto again = openSampleStream(name, choice, message);
    if (!again) return -1;
    std::vector<double> a(1 << 16), b(1 << 16);
    long long points = 0;
    for (std::size_t got;
         (got = again->read(a.data(), again->channels() == 2 ? b.data() : nullptr, a.size())) > 0;)
        points += static_cast<long long>(got);
    return points;
}

// Frames the recording holds for a spectrogram picture, counted where no header tells; -1
// (after saying why) when they cannot be known before the frames come.
long long pictureFrames(const Options& o, const Inputs& in) {
    long long total = countedPoints(o.input, *in.first, {o.pairs, o.skipBad, o.allowShort});
    if (in.second && total >= 0)
        total =
            std::min(total, countedPoints(o.input2, *in.second, {false, o.skipBad, o.allowShort}));
    if (total < 0) {
        say("tavo-analyze: --spectrogram " + shellQuoted(o.spectrogram) +
            ": a picture needs the recording's length before its first column, and a text "
            "recording from a pipe does not tell it; give the text as a file, or write "
            "--spectrogram FILE.csv");
    }
    return total < 0 ? -1 : framesIn(o, total);
}

// The signal a spectrogram shows for the options' channel.
SpectrogramSignal spectrogramSignal(const Options& o) {
    return o.ch == 0   ? SpectrogramSignal::ChA
           : o.ch == 1 ? SpectrogramSignal::ChB
                       : SpectrogramSignal::Coherence;
}

} // namespace

int runBatch(const Options& o, bool showProgress, Language language) {
    if (const std::string why = clash(o); !why.empty()) {
        say(why);
        return kExitBadArguments;
    }
    Inputs in;
    if (!openInputs(o, in, language)) return kExitInput;

    const double rate = in.first->rate();
    if (!in.first->hasRate()) {
        sayRead(o.input + "\nData < " + std::to_string(o.n), o, language);
        return kExitInput;
    }
    // The frame lasts N / rate: a frequency that gives no usable time base is refused.
    if (!(rate > 0) || !std::isfinite(static_cast<double>(o.n) / rate)) {
        sayRead(o.input + "\n" + filetext::kBadFrequency + " (" + gtext(rate) + "Hz)", o, language);
        return kExitInput;
    }
    // Two recordings analyzed as one pair must share their time base.
    if (in.second && in.second->rate() != rate) {
        say("tavo-analyze: " + shownInputName(o.input, language) + " is sampled at " + gtext(rate) +
            " Hz but " + shownInputName(o.input2, language) + " at " + gtext(in.second->rate()) +
            " Hz: both inputs need the same sampling rate");
        return kExitBadArguments;
    }

    std::unique_ptr<BatchEngine> engine = makeEngine(o, rate);

    // A spectrogram takes every frame's own spectra instead of their average.
    const long long nline = FrameEngine::linesFor(o.n);
    long long expected = expectedFrames(o, in);
    std::unique_ptr<SpectrogramPicture> picture;
    std::unique_ptr<SpectrogramTable> table;
    if (o.spectrogramPng) {
        expected = pictureFrames(o, in);
        if (expected < 0) return kExitBadArguments;
        picture = std::make_unique<SpectrogramPicture>(
            SpectrogramFrames{spectrogramSignal(o), rate, o.n, nline, o.hop, o.start, expected},
            PictureScale{o.width, o.height, o.logAxis, o.dbBottom, o.dbTop});
    } else if (!o.spectrogram.empty()) {
        table = std::make_unique<SpectrogramTable>(o.spectrogram, spectrogramSignal(o),
                                                   rate / static_cast<double>(o.n), nline);
    }
    // Readings of every frame on its own, like the spectrogram's columns.
    // The readings read every frame's own samples, whatever the screens' averaging.
    const std::array<SignalScale, 2> scale{
        SignalScale{in.first->fullScale(), in.first->wordBits()},
        in.second ? SignalScale{in.second->fullScale(), in.second->wordBits()}
                  : SignalScale{in.first->fullScale(), in.first->wordBits()}};
    std::unique_ptr<ReadingsLines> lines;
    if (!o.measure.empty() && o.perFrame)
        lines = std::make_unique<ReadingsLines>(o.measure, readingsContext(o, rate), o.band, scale);
    std::unique_ptr<ReadingsAverage> readings;
    if (!o.measure.empty() && !o.perFrame) {
        readings = std::make_unique<ReadingsAverage>();
        readings->setBand(o.band);
        for (int ch = 0; ch < 2; ++ch) readings->setScale(ch, scale[static_cast<std::size_t>(ch)]);
    }

    // ChB's delay taken out before the analysis, as given or found in the first points.
    std::unique_ptr<CompensatedStream> compensated;
    if (o.delayAuto || o.delayMs != 0) {
        compensated = std::make_unique<CompensatedStream>(*in.first, in.second.get());
        double ms = o.delayMs;
        if (o.delayAuto) {
            const std::optional<DelayFound> found = compensated->findDelay();
            if (!found) {
                say("tavo-analyze: " + shownInputName(o.input, language) +
                    ": no delay found: ChA and ChB show no clear common signal in the first " +
                    "65536 points; give the delay as --delay MS");
                return kExitInput;
            }
            ms = found->ms;
            char said[160];
            std::snprintf(said, sizeof said,
                          "tavo-analyze: ChB lags ChA by %.4f ms (%.3f samples); taken out", ms,
                          found->samples);
            say(said);
        }
        compensated->compensate(ms);
    }
    FrameCutter cutter(compensated ? static_cast<SampleStream&>(*compensated) : *in.first,
                       compensated ? nullptr : in.second.get(), o.n, o.hop, o.start);
    FrameAverager averager(o.average, o.n, nline, o.expTau);
    ProgressBar progress(stderr, showProgress);
    long long count = 0;
    while (o.frames < 0 || count < o.frames) {
        if (!cutter.next(engine->wave(0), engine->wave(1))) break;
        if (lines) {
            const double time = static_cast<double>(o.start + count * o.hop) / rate;
            if (!lines->add(count, time, engine->wave(0), engine->wave(1), static_cast<int>(o.n)))
                break;
        } else if (picture || table) {
            engine->transform();
            const double time = static_cast<double>(o.start + count * o.hop) / rate;
            if (picture)
                picture->add(engine->spectra());
            else if (!table->add(time, engine->spectra()))
                break;
        } else {
            if (readings) {
                // Without averaging the result is the last frame's, and so are its readings.
                if (o.average == AverageMode::None) readings->clear();
                readings->add(engine->wave(0), engine->wave(1), static_cast<int>(o.n), rate);
            }
            averager.analyze(*engine);
        }
        ++count;
        const double done = expected > 0
                                ? static_cast<double>(count) / static_cast<double>(expected)
                                : in.first->progress();
        progress.update(done, count);
    }
    progress.finish();

    if (const std::string failure = cutter.failure(); !failure.empty()) {
        sayRead(failure, o, language);
        return kExitInput;
    }
    for (const SampleStream* s : {in.first.get(), in.second.get()})
        if (s != nullptr && !s->notice().empty()) sayRead(s->notice(), o, language);
    if (count == 0) {
        if (o.start == 0) {
            const bool secondShort = in.second && in.first->progress() < 1;
            sayRead((secondShort ? o.input2 : o.input) + "\nData < " + std::to_string(o.n), o,
                    language);
        } else {
            say("tavo-analyze: " + shownInputName(o.input, language) +
                " holds no complete frame of " + std::to_string(o.n) + " points from point " +
                std::to_string(o.start));
        }
        return kExitInput;
    }

    if (table) {
        const int code = table->finish();
        if (code != 0) sayOutputError(o.spectrogram, code, language);
        return code == 0 ? kExitDone : kExitOutput;
    }
    if (lines) {
        const int code = lines->finish();
        if (code != 0) sayOutputError(o.measure, code, language);
        return code == 0 ? kExitDone : kExitOutput;
    }
    if (!o.measure.empty()) {
        const FrameReadings r = readings->readings();
        const std::string average = averageWord(o);
        const std::string keys =
            std::string("\"average\": \"") + average + "\", \"frames\": " + std::to_string(count) +
            ", \"frames_averaged\": " + std::to_string(o.average == AverageMode::None ? 1 : count);
        return writeNamed(o.measure, readingsRecord(readingsContext(o, rate), keys, r) + "\n",
                          language)
                   ? kExitDone
                   : kExitOutput;
    }
    if (picture) {
        return writeNamed(o.spectrogram, picture->png(), language) ? kExitDone : kExitOutput;
    }

    if (!o.outDir.empty()) {
        // Every output from the same averaged spectra, one file each. A folder that cannot be
        // made shows in each file's write error.
        std::error_code made;
        std::filesystem::create_directories(o.outDir, made);
        const FrameFacts facts{o.input, o.input2, rate, count, averageWord(o)};
        bool written = true;
        for (const OutputChoice& choice : o.outputs) {
            ScreenLabels labels;
            const FrameData d = outputFrame(*engine, choice, labels);
            written = writeNamed(outputPath(o, o.input, choice), outputBytes(d, choice, o, facts),
                                 language) &&
                      written;
        }
        return written ? kExitDone : kExitOutput;
    }

    const FrameData result = engine->result();
    const OutputChoice shown{o.mode, o.ch, o.view};
    const std::string text =
        outputBytes(result, shown, o, {o.input, o.input2, rate, count, averageWord(o)});
    bool written = writeNamed(o.out, text, language);
    if (!o.png.empty()) {
        // The picture is the window's own screen, drawn by an analyzer set up as a user would.
        StderrHost host(language);
        RecordingSurface lower, upper;
        lower.setPixelSize(kPictureUnitsPerPixel);
        upper.setPixelSize(kPictureUnitsPerPixel);
        Analyzer a(host, lower, upper);
        a.load();
        setUpAnalyzer(a, o, rate);
        loadInto(a, result);
        a.drawscreens();
        const std::string png = screenPng(a, lower);
        written = writeNamed(o.png, png, language) && written;
    }
    return written ? kExitDone : kExitOutput;
}

} // namespace tavo::cli
