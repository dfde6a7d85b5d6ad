/*
 * Turns tavo-analyze's command line into an Options record and checks every combination of options
 * before any file is opened. parseOptions declares the options with CLI11, binding them to locals
 * or straight to Options fields. After parsing it resolves them in a fixed order: inputs, output
 * format and folder, the --output list, --measure, --spectrogram, mode, channel and view, method
 * and N, window, averaging, frame stepping, band, delay and output names. Every refusal goes
 * through failure, which stops the run with kExitBadArguments. readWindow and readAverage share
 * the Options encoding with their inverses, windowWord and averageWord, and frameSpec copies the
 * frame settings out for the analysis.
 */
#include "cli/cli_options.h"

#include "cli/letter_case.h"

#include "core/number_text.h"
#include "files/shell_quoted.h"
#include "instrument/analyzer.h"
#include "measure/measurement_band.h"
#include "measure/octave_smoothing.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace tavo::cli {

namespace {

// A power of two has exactly one bit set, so clearing its lowest set bit with n & (n - 1) leaves
// zero. For example, 64 & 63 is 0 but 96 & 95 is 64. Zero and negatives are refused before the bit
// test.
bool isPowerOfTwo(long long n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// True only when from_chars reads the whole text as a number. "12" gives 12, while "12a", " 12",
// "+5" (from_chars takes no plus sign for integers), "" and any value beyond long long all fail. v
// may be written even when the result is false.
bool wholeNumber(std::string_view s, long long& v) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// "BOTTOM:TOP" in dB with BOTTOM < TOP, both finite.
bool parseDbRange(const std::string& text, Options& o, std::string& why) {
    // Splits at the first colon, so "-100:0" gives bottom -100 and top 0. A second colon stays in
    // the top part and makes its parse fail. from_chars accepts "inf" and "nan", which the
    // isfinite tests refuse. Equal bounds such as "0:0" get the ordering message, not the format
    // one. o is written only on success.
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos) {
        const std::string bottom = text.substr(0, colon), top = text.substr(colon + 1);
        double b = 0, t = 0;
        const auto [bEnd, bEc] = std::from_chars(bottom.data(), bottom.data() + bottom.size(), b);
        const auto [tEnd, tEc] = std::from_chars(top.data(), top.data() + top.size(), t);
        if (bEc == std::errc() && tEc == std::errc() && bEnd == bottom.data() + bottom.size() &&
            tEnd == top.data() + top.size() && !bottom.empty() && !top.empty() &&
            std::isfinite(b) && std::isfinite(t)) {
            if (b < t) {
                o.dbBottom = b;
                o.dbTop = t;
                return true;
            }
            why = "--db-range " + text + ": the bottom must lie below the top";
            return false;
        }
    }
    why = "--db-range " + text + ": expected BOTTOM:TOP in dB, e.g. -100:0";
    return false;
}

// "WIDTHxHEIGHT", each 1 … kMaxPictureSide.
bool parseSize(const std::string& text, Options& o, std::string& why) {
    // The first x or X splits the text, so "1200x400" gives 1200 and 400, while "x400" and
    // "12x34x5" fail as whole numbers. The range is checked on long long before the cast to int,
    // so an oversized side is refused instead of wrapping.
    const std::size_t x = text.find_first_of("xX");
    long long w = 0, h = 0;
    if (x == std::string::npos || !wholeNumber(std::string_view(text).substr(0, x), w) ||
        !wholeNumber(std::string_view(text).substr(x + 1), h)) {
        why = "--size " + text + ": expected WIDTHxHEIGHT in pixels, e.g. 1200x400";
        return false;
    }
    if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) {
        why = "--size " + text + ": each side from 1 to " + std::to_string(kMaxPictureSide) +
              " pixels";
        return false;
    }
    o.width = static_cast<int>(w);
    o.height = static_cast<int>(h);
    return true;
}

// Compares everything from the last dot, upper-cased, with ext, so callers pass upper-case
// extensions: "Rec.Png" matches ".PNG". A slash after that dot means the dot belongs to a folder
// ("out.d/rec" has no extension), and a name without a dot never matches. ".JSON" and ".JSONL" are
// compared exactly, so each matches only its own ending.
bool hasExtension(const std::string& name, const char* ext) {
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && name.find('/', dot) == std::string::npos &&
           upperCase(name.substr(dot)) == ext;
}

// The spectrogram's file kind from its name, and the picture's settings; pictureOptions tells
// whether any picture setting was given.
bool parseSpectrogramOutput(Options& o, bool pictureOptions, const std::string& dbRange,
                            const std::string& size, std::string& why) {
    // The name alone picks the kind: a .png name makes a picture, and "-" or a .csv name makes a
    // table, so the standard output can only receive the table. Picture settings with a table are
    // refused. Both parsers then run even for a table; their defaults "-100:0" and "1200x400"
    // always parse, so those fields are set either way.
    const std::string& name = o.spectrogram;
    if (hasExtension(name, ".PNG")) {
        o.spectrogramPng = true;
    } else if (!(name == "-" || hasExtension(name, ".CSV"))) {
        why = "--spectrogram " + shellQuoted(name) +
              ": the name must end in .png (a picture) or .csv (a table; - for the standard "
              "output)";
        return false;
    }
    if (!o.spectrogramPng && pictureOptions) {
        why = "--db-range, --size and --log apply to a picture (--spectrogram FILE.png) only";
        return false;
    }
    return parseDbRange(dbRange, o, why) && parseSize(size, o, why);
}

// b of "1/b" (or of "b") when it is one of the smoothing fractions, else 0.
int smoothingFraction(const std::string& text) {
    // Accepts "1/3" and a bare "3" alike, giving 3. Any number that is not one of
    // OctaveSmoothing::kFractions, and any text that is not a whole number, gives 0, which the
    // caller treats as a refusal.
    std::string_view t = text;
    if (t.starts_with("1/")) t.remove_prefix(2);
    long long b = 0;
    if (!wholeNumber(t, b)) return 0;
    for (int f : OctaveSmoothing::kFractions)
        if (b == f) return f;
    return 0;
}

// Every refusal stops the run (run false) with kExitBadArguments, and its text carries the
// program's name and the hint to run --help.
ParseOutcome failure(const std::string& text) {
    return {false, kExitBadArguments,
            "tavo-analyze: " + text + "\nRun with --help for more information.\n"};
}

} // namespace

// The text is upper-cased first, so any case is accepted. RECT gives window 0, HANI or HANN gives
// 1, FORC:left-right gives 2, and any shape of the table or Kaiser gives 3. frameSpec casts this
// same numbering to WindowKind, and windowWord reads it back.
bool readWindow(const std::string& text, long long n, Options& o, std::string& why) {
    const std::string u = upperCase(text);
    if (u == "RECT" || u == "HANI" || u == "HANN") {
        o.window = u == "RECT" ? 0 : 1;
        return true;
    }
    const std::pair<const char*, WindowShape> shapes[] = {
        {"HAMMING", WindowShape::Hamming},
        {"BLACKMAN-HARRIS", WindowShape::BlackmanHarris},
        {"BLACKMANHARRIS", WindowShape::BlackmanHarris},
        {"FLATTOP", WindowShape::FlatTop},
    };
    for (const auto& [name, shape] : shapes)
        if (u == name) {
            o.window = 3;
            o.shape = shape;
            // A named shape clears beta, so a beta from an earlier Kaiser reading does not carry
            // over.
            o.beta = 0;
            return true;
        }
    // rfind(prefix, 0) == 0 is a starts-with test. substr(7) keeps what follows "KAISER:", so
    // "kaiser:8.6" gives a beta of 8.6.
    if (u.rfind("KAISER:", 0) == 0) {
        const std::string beta = u.substr(7);
        double b = 0;
        const auto [end, ec] = std::from_chars(beta.data(), beta.data() + beta.size(), b);
        // The negated range test also refuses NaN, which from_chars accepts as "nan", because
        // every comparison with NaN is false.
        if (ec != std::errc() || end != beta.data() + beta.size() || beta.empty() ||
            !(b >= 0 && b <= 100)) {
            why = "Kaiser's beta is a number from 0 to 100 (e.g. kaiser:8.6)";
            return false;
        }
        o.window = 3;
        o.shape = WindowShape::Kaiser;
        o.beta = b;
        return true;
    }
    bool read = false;
    // The range splits at its first dash and reads straight into o.forceLeft and o.forceRight. A
    // negative bound therefore cannot be written: "FORC:-5-10" leaves an empty left part and
    // fails.
    if (u.rfind("FORC:", 0) == 0) {
        const std::string_view range = std::string_view(u).substr(5);
        const std::size_t dash = range.find('-');
        read = dash != std::string_view::npos && wholeNumber(range.substr(0, dash), o.forceLeft) &&
               wholeNumber(range.substr(dash + 1), o.forceRight);
    }
    if (!read) {
        why = "expected RECT, HANI, FORC:left-right (points, e.g. FORC:10-200), hamming, "
              "blackman-harris, flattop or kaiser:BETA";
        return false;
    }
    o.window = 2;
    // The right edge must be below n. With n = 256, FORC:10-200 passes, while FORC:10-256 and
    // FORC:200-10 fail. This is why the caller reads the window only after N has been checked.
    if (!(o.forceLeft >= 0 && o.forceLeft < o.forceRight && o.forceRight < n)) {
        why = "the force window needs 0 <= left < right <= " + std::to_string(n - 1);
        return false;
    }
    return true;
}

std::string methodWord(const Options& o) {
    // Anything that is neither Fast nor Normal is named fft.
    return o.method == Method::Fast ? "fast" : o.method == Method::Normal ? "normal" : "fft";
}

std::string windowWord(const Options& o) {
    // Windows 0 to 2 are named from o.window alone. Any other number falls through to the shape,
    // and Kaiser's beta is written with gtext. The words are ones readWindow accepts again.
    switch (o.window) {
    case 0:
        return "RECT";
    case 1:
        return "HANI";
    case 2:
        return "FORC:" + std::to_string(o.forceLeft) + "-" + std::to_string(o.forceRight);
    default:
        break;
    }
    switch (o.shape) {
    case WindowShape::Hamming:
        return "hamming";
    case WindowShape::BlackmanHarris:
        return "blackman-harris";
    case WindowShape::FlatTop:
        return "flattop";
    case WindowShape::Kaiser:
        return "kaiser:" + gtext(o.beta);
    }
    // Reached only when shape holds none of the listed enumerators, giving an empty word.
    return {};
}

bool readAverage(const std::string& text, Options& o, std::string& why) {
    // The text is lower-cased, so "PWR" and "pwr" both select AverageMode::Power.
    const std::string l = lowerCase(text);
    const std::pair<const char*, AverageMode> words[] = {
        {"none", AverageMode::None},       {"time", AverageMode::Time}, {"pwr", AverageMode::Power},
        {"fourier", AverageMode::Fourier}, {"peak", AverageMode::Peak},
    };
    for (const auto& [word, mode] : words)
        if (l == word) {
            o.average = mode;
            return true;
        }
    long long tau = 0;
    // "exp:8" sets Exponential with expTau 8. A TAU of 0, a TAU above 100000 or a TAU that is not
    // a whole number is refused.
    if (l.rfind("exp:", 0) == 0 && wholeNumber(std::string_view(l).substr(4), tau) && tau >= 1 &&
        tau <= 100000) {
        o.average = AverageMode::Exponential;
        o.expTau = static_cast<int>(tau);
        return true;
    }
    // Text that starts with "exp", such as "exp:0" or "exponential", gets the time-constant hint;
    // any other word gets the list of choices.
    why = l.rfind("exp", 0) == 0
              ? "the exponential average's time constant is a whole number of frames from 1 to "
                "100000 (e.g. exp:8)"
              : "expected none, time, pwr, fourier, exp:TAU or peak";
    return false;
}

// Gives back the words readAverage accepts, so the exponential mode is written with its own TAU,
// e.g. "exp:8".
std::string averageWord(const Options& o) {
    switch (o.average) {
    case AverageMode::None:
        return "none";
    case AverageMode::Time:
        return "time";
    case AverageMode::Power:
        return "pwr";
    case AverageMode::Fourier:
        return "fourier";
    case AverageMode::Exponential:
        return "exp:" + std::to_string(o.expTau);
    case AverageMode::Peak:
        return "peak";
    }
    return {};
}

// Options that need checking after parsing land in local strings first. An empty mode, channel or
// view means that option was not given. method, window and average start at their defaults, which
// capture_default_str shows in the help.
ParseOutcome parseOptions(int argc, const char* const* argv, Options& o) {
    CLI::App app{"Batch analysis of whole two-channel recordings (WAVE or text data files) with "
                 "the analyzer's own analysis; writes the result in the window's saved-frame "
                 "layout (or as NumPy .npz or JSON). INPUT INPUT2 are one ChA/ChB pair; "
                 "--each --out-dir DIR INPUT... analyzes every INPUT on its own.",
                 "tavo-analyze"};
    app.set_version_flag("--version",
                         std::string("tavo-analyze ") + TAVO_VERSION + " (" + kCaption + ")");
    app.get_formatter()->column_width(30);

    std::string why;
    std::string mode, channel, view, method = "fast", window = "RECT", average = "pwr";
    long long hop = 0;
    int columns = 1;
    std::vector<std::string> inputs;
    app.add_option("INPUT", inputs,
                   "Recording: a WAVE file or a text data file (told apart by their content), "
                   "- for the standard input; a pipe works too. A stereo WAVE or a two-column "
                   "text file (--columns 2) feeds ChA and ChB; a one-channel file feeds ChA. "
                   "Two INPUTs (INPUT INPUT2) are always one pair: two one-channel recordings "
                   "for ChA and ChB. Only with --each does every INPUT stand for a recording of "
                   "its own")
        ->required();
    // The IsMember transform with ignore_case replaces the given word with the listed spelling, so
    // "spec" arrives as "SPEC". The later plain string comparisons rely on that spelling.
    app.add_option("--mode", mode,
                   "SPEC, CORR, TIME, CRSP, XFER, COH or NYQ (required, except with "
                   "--output, --spectrogram or --measure)")
        ->transform(CLI::IsMember({"SPEC", "CORR", "TIME", "CRSP", "XFER", "COH", "NYQ"},
                                  CLI::ignore_case));
    app.add_option("--channel", channel,
                   "A, B or cross (default A for SPEC, TIME, CORR; cross for the others); "
                   "with --spectrogram A or B gives the channel's level, cross the coherence "
                   "of the pair")
        ->transform(CLI::IsMember({"A", "B", "cross"}, CLI::ignore_case));
    app.add_option("--view", view,
                   "MAG, PHASE, REAL or IMAG for SPEC, CRSP, XFER (default MAG); UNWRAPPED "
                   "(the phase continuous across +-180 deg) or GROUPDELAY (ms) for XFER")
        ->transform(CLI::IsMember({"MAG", "PHASE", "REAL", "IMAG", "UNWRAPPED", "GROUPDELAY"},
                                  CLI::ignore_case));
    std::string smooth;
    app.add_option("--smooth", smooth,
                   "Smooth SPEC, CRSP and XFER over a fraction of an octave: 1/1, 1/3, 1/6, "
                   "1/12, 1/24 or 1/48 (levels averaged as powers, the phase as complex values)");
    app.add_option("--n", o.n,
                   "Points per frame: 256, 512 or 1024; with --method fft any power of two "
                   "from 64 to 65536 (K = 100*N/256 lines)")
        ->capture_default_str();
    app.add_option("--method", method, "fast, normal (the window's transforms) or fft (FFTW)")
        ->transform(CLI::IsMember({"fast", "normal", "fft"}, CLI::ignore_case))
        ->capture_default_str();
    app.add_option("--window", window,
                   "RECT, HANI, FORC:left-right, hamming, blackman-harris, flattop or "
                   "kaiser:BETA")
        ->capture_default_str();
    app.add_flag("--amplitude-correction", o.amplitudeCorrection,
                 "Divide the lines by the window's coherent gain, so a sine's line reads its "
                 "amplitude");
    app.add_option("--average", average,
                   "none (the last frame), time, pwr (power spectrum), fourier, exp:TAU "
                   "(exponential, TAU frames) or peak (peak hold), over all frames")
        ->capture_default_str();
    app.add_option("--hop", hop, "Points from one frame's start to the next (default N)");
    app.add_option("--start", o.start, "First point of the first frame")->capture_default_str();
    app.add_option("--frames", o.frames, "Analyze at most COUNT frames (default all)");
    app.add_option("--columns", columns, "Channels of a single text file: 1 or 2 (ChA, ChB pairs)")
        ->check(CLI::IsMember({1, 2}))
        ->capture_default_str();
    app.add_flag("--skip-bad", o.skipBad,
                 "Drop whole text lines that hold a field that is no number (a word, nan, inf, "
                 "an empty field, a decimal comma) instead of refusing the file");
    app.add_flag("--allow-short", o.allowShort,
                 "Analyze the points a sound file cut short holds (its header gives more than "
                 "the file holds) instead of refusing the file");
    app.add_option("--out", o.out,
                   "CSV file to write; - for the standard output; a device or pipe such as "
                   "/dev/null is written straight through")
        ->capture_default_str();
    app.add_option("--png", o.png, "Also draw the screen picture into this PNG file");
    std::vector<std::string> outputs;
    // The comma delimiter splits one value into several outputs, so "--output SPEC:B,COH" yields
    // two entries.
    app.add_option("--output", outputs,
                   "MODE[:CHANNEL][:VIEW], one output of the same pass in --out-dir, in the "
                   "words of --mode, --channel and --view (e.g. SPEC:B:PHASE, COH); repeat it or "
                   "separate several by commas. All come from the same averaged spectra")
        ->delimiter(',');
    app.add_option("--out-dir", o.outDir,
                   "Write one file per output into DIR (made when missing) instead of --out: "
                   "named after the input without its folder and last extension, then ."
                   "MODE-CHANNEL-VIEW in lower case (the channel only for SPEC, TIME and CORR, "
                   "the view only for SPEC, CRSP and XFER) and the format's extension: rec.wav "
                   "gives rec.spec-a-mag.csv, rec.coh.csv, rec.corr-cross.csv; - is named "
                   "stdin. A file of that name is replaced as --out replaces it");
    std::string format = "csv";
    app.add_option("--format", format,
                   "csv (the saved-frame layout), npz (NumPy arrays: frequency, time or lag, "
                   "value, or real and imag for NYQ, with n, lines, fs, df, frames) or json "
                   "(one object with the same keys; 17 significant digits, null for a value "
                   "the CSV shows as an error)")
        ->transform(CLI::IsMember({"csv", "npz", "json"}, CLI::ignore_case))
        ->capture_default_str();
    app.add_flag("--freq-column", o.axisColumn,
                 "CSV: a first column with each row's frequency f[Hz] (time t[s] for TIME, "
                 "lag[s] for CORR)");
    app.add_flag("--lf", o.lf, "CSV: LF line ends instead of CR LF");
    bool each = false;
    app.add_flag("--each", each,
                 "Analyze every INPUT on its own (a folder stands for its *.wav, *.txt, *.dat "
                 "and other sound files), each into its own files in --out-dir; a file that "
                 "fails is named and the others go on; a summary goes to the standard error");
    app.add_option("--spectrogram", o.spectrogram,
                   "Write the spectrogram instead of the saved frame: FILE.csv (- for the "
                   "standard output) gets one line of levels per frame, FILE.png a picture of "
                   "time (left to right) against frequency (bottom to top)");
    std::string dbRange = "-100:0", size = "1200x400";
    app.add_option("--db-range", dbRange,
                   "BOTTOM:TOP, the levels in dB that the spectrogram picture's colors span "
                   "(the coherence always spans 0 to 1)")
        ->capture_default_str();
    app.add_option("--size", size,
                   "WIDTHxHEIGHT of the spectrogram picture in pixels (at most " +
                       std::to_string(kMaxPictureSide) +
                       " either way; narrower when the recording has fewer frames)")
        ->capture_default_str();
    app.add_flag("--log", o.logAxis, "A logarithmic frequency axis in the spectrogram picture");
    // expected(0, 1) lets --measure stand without a name. o.measure then stays empty, and
    // measure->count() still tells that the option was given.
    CLI::Option* measure =
        app.add_option(
               "--measure", o.measure,
               "Write the measurement readings (levels, frequency, THD, THD+N, SINAD, "
               "SNR, SFDR, ENOB of ChA and ChB, their phase and delay) as JSON instead of "
               "the saved frame: FILE.json (FILE.jsonl with --per-frame), or - (the default) "
               "for the standard output")
            ->expected(0, 1);
    double blanking = 0;
    app.add_option("--coherence-blanking", blanking,
                   "The --png picture draws the transfer function only at lines whose coherence "
                   "is at least MIN (0 to 1; 0: every line), as the window's View menu does");
    std::string delay;
    app.add_option("--delay", delay,
                   "Take ChB's delay after ChA out before the analysis: MS milliseconds "
                   "(negative when ChB comes first), or auto to find it in the first 65536 "
                   "points; ChA keeps its recorded values, ChB is interpolated");
    std::string band, weighting;
    app.add_option("--band", band,
                   "With --measure: the band THD+N, SINAD, SNR, THD and SFDR integrate over, "
                   "LO:HI in Hz (default 20:20000, clipped to half the sampling rate; LO: "
                   "runs to half the sampling rate)");
    app.add_option("--weighting", weighting,
                   "With --measure: A, C or CCIR noise weighting of THD+N, SINAD and SNR "
                   "(default none)");
    app.add_flag("--per-frame", o.perFrame,
                 "With --measure: one line of JSON per frame with that frame's own readings "
                 "(JSON Lines, FILE.jsonl) instead of the readings after the last frame");

    // Help and version stop the run with kExitDone and the text to print. Any other parse error
    // becomes a refusal with CLI11's message.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {false, kExitDone, app.help()};
    } catch (const CLI::CallForVersion& e) {
        return {false, kExitDone, std::string(e.what()) + "\n"};
    } catch (const CLI::ParseError& e) {
        return failure(e.what());
    }

    // INPUT is required, so the parse above only succeeds with at least one name and front() has
    // an element.
    if (each) {
        o.each = inputs;
        o.input = inputs.front();
    } else {
        if (inputs.size() > 2)
            return failure(inputs[2] +
                           ": a third INPUT; INPUT INPUT2 are one ChA/ChB pair, and --each (with "
                           "--out-dir) analyzes every INPUT on its own");
        o.input = inputs.front();
        if (inputs.size() == 2) o.input2 = inputs[1];
    }
    // format has already been lower-cased by its transform, and anything other than npz or json is
    // CSV.
    o.format = format == "npz"    ? OutputFormat::Npz
               : format == "json" ? OutputFormat::Json
                                  : OutputFormat::Csv;
    // shaped is true when the saved frame is asked for in any form but the plain default CSV.
    const bool shaped = o.format != OutputFormat::Csv || o.axisColumn || o.lf;
    const bool toDir = app.count("--out-dir") > 0;
    if ((o.axisColumn || o.lf) && o.format != OutputFormat::Csv)
        return failure("--freq-column and --lf shape the CSV, not --format " + format);
    // --measure and --spectrogram write their own files, so any shaping of the saved frame or any
    // output folder is refused alongside them.
    if ((shaped || toDir) && (measure->count() > 0 || !o.spectrogram.empty()))
        return failure(std::string(measure->count() > 0 ? "--measure" : "--spectrogram") +
                       " writes its own file: --format, --freq-column, --lf, --out-dir and "
                       "--output apply to the saved frame");
    if (each && !toDir)
        return failure("--each needs --out-dir DIR, where every recording's files go");
    if (toDir) {
        if (o.outDir.empty()) return failure("--out-dir needs a folder name");
        for (const char* name : {"--out", "--png"})
            if (app.count(name) > 0)
                return failure(std::string(name) + " does not go with --out-dir, which names " +
                               "its files itself");
    }
    // Each --output text is parsed and compared with the earlier ones, so a repeat is refused. The
    // first choice then fills mode, channel and view, so the checks below see it:
    // "SPEC:B:PHASE,COH" makes mode SPEC, channel B, view PHASE.
    if (!outputs.empty()) {
        if (!toDir) return failure("--output writes one file per output: give --out-dir DIR");
        for (const char* name : {"--mode", "--channel", "--view"})
            if (app.count(name) > 0)
                return failure(std::string(name) + " does not go with --output, which names " +
                               "the mode, channel and view of each output");
        for (const std::string& text : outputs) {
            OutputChoice choice;
            if (!parseOutputChoice(text, choice, why)) return failure(why);
            for (const OutputChoice& earlier : o.outputs)
                if (earlier == choice)
                    return failure("--output " + text + ": that output is given twice");
            o.outputs.push_back(choice);
        }
        mode = modeWord(o.outputs.front().mode);
        channel = channelWord(o.outputs.front().ch);
        view = hasView(o.outputs.front().mode) ? viewWord(o.outputs.front().view) : "";
    }

    if (o.perFrame && measure->count() == 0)
        return failure("--per-frame applies to --measure only");
    if (measure->count() > 0) {
        // Given without a name, the readings go to the standard output.
        if (o.measure.empty()) o.measure = "-";
        // hasExtension compares exactly, so both .json and .jsonl names are accepted.
        if (!(o.measure == "-" || hasExtension(o.measure, ".JSON") ||
              hasExtension(o.measure, ".JSONL")))
            return failure("--measure " + shellQuoted(o.measure) +
                           ": the name must end in .json or .jsonl (- for the standard output)");
        for (const char* name : {"--spectrogram", "--mode", "--channel", "--view", "--out", "--png",
                                 "--db-range", "--size", "--log"})
            if (app.count(name) > 0)
                return failure(std::string(name) + " does not go with --measure, which writes " +
                               "the readings of both channels instead of a screen's result");
        if (o.perFrame && app.count("--average") > 0)
            return failure("--average does not go with --per-frame, which reads every frame on "
                           "its own");
        // The readings need only the spectra, which every mode forms.
        mode = "SPEC";
    }

    if (!o.spectrogram.empty()) {
        // A spectrogram shows a channel's level (SPEC) or the pair's coherence (COH).
        if (!mode.empty() && mode != "SPEC" && mode != "COH")
            return failure("--spectrogram shows SPEC (--channel A or B) or COH (--channel "
                           "cross), not --mode " +
                           mode);
        if (mode.empty()) mode = channel == "cross" ? "COH" : "SPEC";
        for (const char* name : {"--view", "--average", "--out", "--png"})
            if (app.count(name) > 0)
                return failure(std::string(name) + " does not go with --spectrogram, which " +
                               "writes every frame's own spectra instead of the saved frame");
        // The picture flag is set by any of --db-range, --size or --log, so their defaults alone
        // never refuse a CSV spectrogram.
        if (!parseSpectrogramOutput(
                o, app.count("--db-range") > 0 || app.count("--size") > 0 || o.logAxis, dbRange,
                size, why))
            return failure(why);
    } else if (mode.empty()) {
        return failure("--mode is required (or --output with --out-dir, --spectrogram FILE, or "
                       "--measure)");
    } else {
        // Without a spectrogram, any picture setting is refused.
        for (const char* name : {"--db-range", "--size", "--log"})
            if (app.count(name) > 0)
                return failure(std::string(name) + " applies to --spectrogram FILE.png only");
    }

    // NYQ is stored in lower case as "nyq", the spelling Options::mode uses.
    o.mode = mode == "NYQ" ? "nyq" : mode;
    const std::string m = o.mode;
    // The cross modes default to channel 2 and refuse A or B. TIME and SPEC refuse cross. CORR
    // takes any of the three.
    const bool cross = m == "CRSP" || m == "XFER" || m == "COH" || m == "nyq";
    if (channel.empty())
        o.ch = cross ? 2 : 0;
    else
        o.ch = channel == "A" ? 0 : channel == "B" ? 1 : 2;
    if (cross && o.ch != 2)
        return failure("--mode " + mode + " shows the cross pair: --channel cross");
    if ((m == "TIME" || m == "SPEC") && o.ch == 2)
        return failure("--mode " + mode + " shows one channel: --channel A or B");

    const bool hasView = m == "SPEC" || m == "CRSP" || m == "XFER";
    if (!view.empty() && !hasView)
        return failure("--view applies to SPEC, CRSP and XFER only, not to " + mode);
    // With no --view the view is 0. A view that viewFits refuses for the mode is reported as an
    // XFER-only view.
    o.view = view.empty() ? 0 : viewNumber(view);
    if (!view.empty() && !viewFits(m, o.view))
        return failure("--view " + view + " is a view of XFER only");
    if (!smooth.empty()) {
        o.smooth = smoothingFraction(smooth);
        if (o.smooth == 0)
            return failure("--smooth " + smooth + ": expected 1/1, 1/3, 1/6, 1/12, 1/24 or 1/48");
    }

    // Checked only when given. The negated range test also refuses NaN.
    if (app.count("--coherence-blanking") > 0) {
        if (!(blanking >= 0 && blanking <= 1))
            return failure("--coherence-blanking " + gtext(blanking) + ": a coherence from 0 to 1");
        o.coherenceBlanking = blanking;
    }

    // With --out-dir but no --output, the single mode, channel and view become the one output, so
    // the folder writer always has a list.
    if (toDir && o.outputs.empty()) o.outputs.push_back({o.mode, o.ch, o.view});

    // method has already been lower-cased by its transform.
    o.method = method == "fast" ? Method::Fast : method == "normal" ? Method::Normal : Method::Fft;
    // fft takes any power of two in range: 4096 passes, 3000 and 32 fail. The other methods take
    // only the three built-in sizes.
    if (o.method == Method::Fft) {
        if (!isPowerOfTwo(o.n) || o.n < 64 || o.n > 65536)
            return failure("--n " + std::to_string(o.n) +
                           ": with --method fft N is a power of two from 64 to 65536");
    } else if (o.n != 256 && o.n != 512 && o.n != 1024) {
        return failure("--n " + std::to_string(o.n) + ": with --method " + method +
                       " N is 256, 512 or 1024 (any power of two from 64 to 65536 with "
                       "--method fft)");
    }

    // The window is read only now because FORC's range is checked against the N settled above.
    if (!readWindow(window, o.n, o, why)) return failure("--window " + window + ": " + why);

    if (!readAverage(average, o, why)) return failure("--average " + average + ": " + why);
    if (app.count("--hop") > 0 && hop < 1)
        return failure("--hop " + std::to_string(hop) + ": at least 1 point");
    // Without --hop, frames follow each other with no overlap (hop = N). For example, N 1024 with
    // --hop 512 overlaps frames by half.
    o.hop = app.count("--hop") > 0 ? hop : o.n;
    if (o.start < 0) return failure("--start " + std::to_string(o.start) + ": not below 0");
    // frames stays -1 (all frames) unless given, and a given count must be at least 1.
    if (app.count("--frames") > 0 && o.frames < 1)
        return failure("--frames " + std::to_string(o.frames) + ": at least 1 frame");

    // When both are given without --measure, the message names --band.
    if ((!band.empty() || !weighting.empty()) && measure->count() == 0)
        return failure(std::string(band.empty() ? "--weighting" : "--band") +
                       " applies to --measure only");
    if (!band.empty()) {
        const std::optional<MeasurementBand> b = bandNamed(band);
        if (!b)
            return failure("--band " + band +
                           ": expected LO:HI in Hz with LO below HI, e.g. 20:20000 or 400:");
        // Only the limits are copied, so a --weighting read below sets o.band.weighting
        // independently.
        o.band.low = b->low;
        o.band.high = b->high;
    }
    if (!weighting.empty()) {
        const std::optional<NoiseWeighting> w = weightingNamed(weighting);
        if (!w) return failure("--weighting " + weighting + ": expected A, C, CCIR or none");
        o.band.weighting = *w;
    }
    if (!delay.empty()) {
        double ms = 0;
        // The number is parsed before the AUTO test, which is case-insensitive. Otherwise the text
        // must be a finite number of milliseconds within ±60000. "-2.5" means ChB comes 2.5 ms
        // before ChA.
        const auto [end, ec] = std::from_chars(delay.data(), delay.data() + delay.size(), ms);
        if (upperCase(delay) == "AUTO")
            o.delayAuto = true;
        else if (ec == std::errc() && end == delay.data() + delay.size() && std::isfinite(ms) &&
                 std::abs(ms) <= 60000)
            o.delayMs = ms;
        else
            return failure("--delay " + delay +
                           ": expected milliseconds (up to a minute either way) or auto");
    }
    // columns can only be 1 or 2 after its IsMember check.
    o.pairs = columns == 2;
    if (o.pairs && !o.input2.empty())
        return failure("--columns 2 reads ChA and ChB from one file: give one INPUT only");
    // out starts as "-", so it is empty only when given an empty name.
    if (o.out.empty()) return failure("--out needs a file name, or - for the standard output");
    // A given --png needs a real file name; "-" is refused.
    if (app.count("--png") > 0 && (o.png.empty() || o.png == "-"))
        return failure("--png needs a file name");
    // The screen picture exists only for the three built-in frame sizes, the same ones builtInSize
    // names.
    if (!o.png.empty() && o.n != 256 && o.n != 512 && o.n != 1024)
        return failure("--png draws the window's screen, which has N = 256, 512 or 1024");
    return {true, kExitDone, {}};
}

bool builtInSize(long long n) {
    return n == 256 || n == 512 || n == 1024;
}

// Copies only the frame settings. The window number is cast straight to WindowKind with the 0 to 3
// numbering readWindow sets.
FrameSpec frameSpec(const Options& o) {
    FrameSpec spec;
    spec.n = o.n;
    spec.method = o.method;
    spec.window = static_cast<WindowKind>(o.window);
    spec.forceLeft = o.forceLeft;
    spec.forceRight = o.forceRight;
    spec.shape = o.shape;
    spec.beta = o.beta;
    spec.amplitudeCorrection = o.amplitudeCorrection;
    return spec;
}

} // namespace tavo::cli
