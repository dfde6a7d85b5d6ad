// The outputs for scripts: several outputs of one pass into --out-dir, each the same file a
// run for it alone writes; the .npz and JSON forms read back by NumPy and Python's json with
// the CSV's numbers; the CSV's axis column and LF line ends; and --each over many recordings,
// where one bad recording does not stop the others.
#include "cli_fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// Outputs of every mode, the correlations in mixed order, so a correlation formed for the
// wrong channel or a caption left from the output before shows.
struct Output {
    const char* choice; // --output's word
    const char* single; // the same output for --mode, --channel, --view
    const char* file;   // its name in --out-dir for the recording rec.*
};
// Fifteen entries, and the first test expects exactly this many files in --out-dir, so two entries
// sharing a file name would fail that count. The words mix case and part order (spec:phase:b,
// XFER:cross:IMAG), and the run must still accept them and write lower-case file names.
const Output kOutputs[] = {
    {"SPEC:A", "--mode SPEC", "rec.spec-a-mag"},
    {"CORR:cross", "--mode CORR --channel cross", "rec.corr-cross"},
    {"spec:phase:b", "--mode SPEC --channel B --view PHASE", "rec.spec-b-phase"},
    {"TIME:B", "--mode TIME --channel B", "rec.time-b"},
    {"CORR:B", "--mode CORR --channel B", "rec.corr-b"},
    {"SPEC:A:REAL", "--mode SPEC --view REAL", "rec.spec-a-real"},
    {"SPEC:B:IMAG", "--mode SPEC --channel B --view IMAG", "rec.spec-b-imag"},
    {"TIME:A", "--mode TIME", "rec.time-a"},
    {"CORR:A", "--mode CORR", "rec.corr-a"},
    {"CRSP", "--mode CRSP", "rec.crsp-mag"},
    {"CRSP:PHASE", "--mode CRSP --view PHASE", "rec.crsp-phase"},
    {"XFER:REAL", "--mode XFER --view REAL", "rec.xfer-real"},
    {"XFER:cross:IMAG", "--mode XFER --view IMAG", "rec.xfer-imag"},
    {"COH", "--mode COH", "rec.coh"},
    {"NYQ", "--mode NYQ", "rec.nyq"},
};

// A stereo recording, or two one-channel recordings for the pair.
std::string recording(const TempDir& dir, bool pair) {
    // One stereo WAVE of 20000 points. The name comes back quoted, ready to be pasted into the
    // argument string.
    if (!pair) return quoted(stereoWave(dir, "rec.wav", 20000));
    // The pair is cut from the same interleaved samples as the stereo file. Even indices go to the
    // first file and odd indices to the second, so each file gets half of both.size().
    const std::vector<int> both = stereoSamples(20000);
    std::string names;
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<int> one;
        for (std::size_t i = static_cast<std::size_t>(ch); i < both.size(); i += 2)
            one.push_back(both[i]);
        // Each mono file is written at 8000 Hz. The first is named rec.wav, so its output stems
        // match kOutputs' rec.* names just as the stereo file's do.
        WaveSpec w;
        w.rate = 8000;
        w.data = pcm16(one);
        names += " " + quoted(dir.write(ch == 0 ? "rec.wav" : "other.wav", makeWave(w)));
    }
    // Each name is preceded by a space, so the result can follow the program's own arguments
    // directly.
    return names;
}

// One row of the OnePass table. name becomes the test's name, and pair chooses two mono files over
// one stereo file.
struct Pass {
    const char* name;
    const char* args; // analysis options shared by every run
    bool pair;
};

class OnePass : public ::testing::TestWithParam<Pass> {
  protected:
    TempDir dir;
};

// One run writes every output at once. Then each output is run alone to stdout, and the two must
// agree byte for byte.
TEST_P(OnePass, EveryOutputIsTheFileItsOwnRunWrites) {
    const std::string in = recording(dir, GetParam().pair);
    std::string list;
    // Builds the comma-separated list with no leading comma, e.g.
    // "SPEC:A,CORR:cross,spec:phase:b,…".
    for (const Output& o : kOutputs) list += std::string(list.empty() ? "" : ",") + o.choice;
    const std::string outDir = dir.file("out");
    // With --out-dir, every result goes to a file, so stdout must stay empty.
    const ProgramRun r = analyze(dir, in + " " + GetParam().args + " --output " + list +
                                          " --out-dir " + quoted(outDir));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // Exactly one file per entry, so no output is dropped or written twice under a second name.
    EXPECT_EQ(std::distance(fs::directory_iterator(outDir), fs::directory_iterator()),
              static_cast<long>(std::size(kOutputs)));
    for (const Output& o : kOutputs) {
        // The lone run prints its CSV to stdout, and that text is the reference for the file of
        // the same output.
        const ProgramRun alone = analyze(dir, in + " " + GetParam().args + " " + o.single);
        ASSERT_EQ(alone.code, 0) << alone.err;
        const std::string written = slurp(outDir + "/" + o.file + ".csv");
        // An empty file would equal an empty stdout, so emptiness is checked on its own.
        EXPECT_FALSE(written.empty()) << o.file;
        EXPECT_EQ(written, alone.out) << o.choice;
    }
}

// The five passes vary method, frame length, averaging and input shape. The lambda turns each
// Pass's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Table, OnePass,
    ::testing::Values(Pass{"FastPowerAverage", "--window HANI", false},
                      Pass{"NormalFourierAverage", "--method normal --average fourier", false},
                      Pass{"FftTimeAverageLongFrame", "--method fft --n 4096 --average time",
                           false},
                      Pass{"FftLastFrameOnly", "--method fft --n 512 --average none", false},
                      Pass{"PairOfRecordings", "--hop 100 --frames 40", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- npz and JSON -------------------------------------------------------------------------

struct Form {
    const char* name;
    const char* output; // --output's word
    bool silentA;       // ChA holds only zeros: every ratio to its power is an error
    const char* axis;   // frequency, time or lag
    const char* shows;  // mode, channel, view, average
    bool allErrors;     // every cell is an error text in the CSV
};

// Each parameterised case gets its own TempDir, so the three formats' files from one case never
// mix with another's.
class Forms : public ::testing::TestWithParam<Form> {
  protected:
    TempDir dir;
};

TEST_P(Forms, NumpyAndJsonReadTheCsvsNumbers) {
    const Form& f = GetParam();
    // The samples are interleaved, so the even indices are ChA. Zeroing them makes ChA silent
    // while ChB keeps its signal.
    std::vector<int> s = stereoSamples(3000);
    if (f.silentA)
        for (std::size_t i = 0; i < s.size(); i += 2) s[i] = 0;
    WaveSpec w;
    w.chans = 2;
    w.rate = 8000;
    w.data = pcm16(s);
    const std::string in = quoted(dir.write("rec.wav", makeWave(w)));
    const std::string outDir = dir.file("out");
    // The same output in all three formats, into one folder. The files share a stem and differ
    // only in extension.
    for (const char* format : {"csv", "npz", "json"}) {
        const ProgramRun r = analyze(dir, in + " --output " + f.output + " --out-dir " +
                                              quoted(outDir) + " --format " + format);
        ASSERT_EQ(r.code, 0) << r.err;
    }
    // The stem is taken from the CSV. Only one output is asked for here, so only one .csv can be
    // present.
    std::string stem;
    for (const auto& e : fs::directory_iterator(outDir))
        if (e.path().extension() == ".csv") stem = outDir + "/" + e.path().stem().string();
    ASSERT_FALSE(stem.empty());
    const std::string csv = slurp(stem + ".csv");
    // The value lines of the CSV (the Nyquist heading has a second line).
    std::vector<std::string> rows = valueLines(csv);
    // The Nyquist CSV's second heading line would otherwise be counted as a value row, and the row
    // count given to the script would be one too many.
    if (!rows.empty() && rows.front() == "XFER_REAL,XFER_IMAG") rows.erase(rows.begin());
    // Counts every occurrence of "Err_", not rows holding one. Restarting the search at at + 1
    // finds several per row.
    std::size_t errors = 0;
    for (const std::string& row : rows)
        for (std::size_t at = row.find("Err_"); at != std::string::npos;
             at = row.find("Err_", at + 1))
            ++errors;
    // In the all-error cases every row has at least one error text, so the count reaches the row
    // count. In the others no error text may appear at all.
    if (f.allErrors)
        EXPECT_GE(errors, rows.size());
    else
        EXPECT_EQ(errors, 0u);

    const std::string out = dir.file("python.txt");
    // The script reads the CSV, .npz and JSON files and prints a report. Its stdout and stderr
    // both go to python.txt, which is shown if it exits non-zero.
    const std::string command = std::string(TAVO_PYTHON) + " " + TAVO_SOURCE_DIR +
                                "/tests/cli/saved_output_check.py " + quoted(stem + ".csv") + " " +
                                quoted(stem + ".npz") + " " + quoted(stem + ".json") + " >" +
                                quoted(out) + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << slurp(out);
    // Both time and lag are counted as time-like axes here, since each gives one row per point of
    // the frame.
    const bool time = std::string(f.axis) != "frequency";
    // The script's report must give the same row and error counts the CSV gave here, with no
    // mismatched number. The frame values are fixed by the 3000-point recording: 3000 / 256 leaves
    // 11 whole frames of 256.
    const std::string expected = "rows " + std::to_string(rows.size()) + "\nerrors " +
                                 std::to_string(errors) + "\nmismatches 0\naxis " + f.axis +
                                 " True\nkeys True True True\nn 256 lines 100 fs "
                                 "8000.0 frames 11\nshows " +
                                 f.shows + "\n";
    EXPECT_EQ(slurp(out), expected);
    EXPECT_EQ(rows.size(), time ? 256u : 101u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Forms,
    ::testing::Values(
        Form{"PowerSpectrum", "SPEC:A", false, "frequency", "SPEC A MAG pwr", false},
        Form{"PhaseOfB", "SPEC:B:PHASE", false, "frequency", "SPEC B PHASE pwr", false},
        Form{"TimeFrame", "TIME:B", false, "time", "TIME B - pwr", false},
        Form{"CrossCorrelation", "CORR:cross", false, "lag", "CORR cross - pwr", false},
        Form{"NyquistPair", "NYQ", false, "frequency", "NYQ cross - pwr", false},
        Form{"TransferOverSilence", "XFER", true, "frequency", "XFER cross MAG pwr", true},
        Form{"CoherenceOverSilence", "COH", true, "frequency", "COH cross - pwr", true}),
    [](const auto& info) { return std::string(info.param.name); });

// --format also applies without --out-dir. JSON goes to stdout starting with its input key, and
// npz written with --out is a ZIP archive, checked by its local-header signature.
TEST(Forms, FormatAppliesToOut) {
    TempDir dir;
    const std::string in = quoted(stereoWave(dir, "rec.wav", 3000));
    const ProgramRun json = analyze(dir, in + " --mode COH --format json");
    ASSERT_EQ(json.code, 0) << json.err;
    EXPECT_EQ(json.out.rfind("{\"input\": ", 0), 0u) << json.out;
    EXPECT_NE(json.out.find("\"mode\": \"COH\""), std::string::npos);
    const ProgramRun npz =
        analyze(dir, in + " --mode COH --format npz --out " + quoted(dir.file("coh.npz")));
    ASSERT_EQ(npz.code, 0) << npz.err;
    EXPECT_EQ(slurp(dir.file("coh.npz")).rfind("PK\x03\x04", 0), 0u);
}

// ---- CSV shape -------------------------------------------------------------------------------

struct Shape {
    const char* name;
    const char* mode;
    const char* heading; // the axis column's heading
    double first, step;  // its first value and spacing
};

// Every line of a text with CR LF line ends.
std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    // end + 2 skips both characters of the CR LF pair.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

class CsvShapes : public ::testing::TestWithParam<Shape> {
  protected:
    TempDir dir;
};

TEST_P(CsvShapes, AxisColumnBeforeTheSameValuesAndLfLineEnds) {
    const Shape& s = GetParam();
    const std::string in = quoted(stereoWave(dir, "rec.wav", 3000));
    // Three runs of the same mode: plain, with the axis column, and with the axis column and LF
    // line ends.
    const ProgramRun plain = analyze(dir, in + " " + s.mode);
    const ProgramRun axis = analyze(dir, in + " " + s.mode + " --freq-column");
    const ProgramRun lf = analyze(dir, in + " " + s.mode + " --freq-column --lf");
    ASSERT_EQ(plain.code, 0);
    ASSERT_EQ(axis.code, 0) << axis.err;
    ASSERT_EQ(lf.code, 0) << lf.err;

    std::string crlf;
    // Turning every LF back into CR LF must rebuild the axis run exactly. So --lf changes nothing
    // but the line ends, and leaves no CR anywhere.
    for (char c : lf.out) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(lf.out.find('\r'), std::string::npos);
    EXPECT_EQ(crlf, axis.out);

    // The head is unchanged; the heading and each row gain the axis before their values.
    const std::vector<std::string> before = crlfLines(plain.out), after = crlfLines(axis.out);
    ASSERT_EQ(before.size(), after.size());
    // More than 7 lines, so index 5 and the Nyquist first value line at 7 both exist.
    ASSERT_GT(before.size(), 7u);
    const bool nyquist = before[5] == "Nyquist";
    const std::size_t first = nyquist ? 7 : 6; // the first value line
    for (std::size_t i = 0; i < first - 1; ++i) EXPECT_EQ(after[i], before[i]) << i;
    EXPECT_EQ(after[first - 1], std::string(s.heading) + "," + before[first - 1]);
    for (std::size_t r = first; r < before.size(); ++r) {
        const std::size_t comma = after[r].find(',');
        ASSERT_NE(comma, std::string::npos);
        EXPECT_EQ(after[r].substr(comma + 1), before[r]);
        // The axis value of row r is first + r·step. For example, the spectrum's row 4 expects 4 ·
        // 31.25 = 125 Hz, and the lag's row 0 expects −128/8000 = −0.016 s.
        const auto row = static_cast<double>(r - first);
        EXPECT_NEAR(std::strtod(after[r].c_str(), nullptr), s.first + row * s.step, 1e-12) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CsvShapes,
                         ::testing::Values(Shape{"Spectrum", "--mode SPEC", "f[Hz]", 0, 31.25},
                                           Shape{"Nyquist", "--mode NYQ", "f[Hz]", 0, 31.25},
                                           Shape{"Time", "--mode TIME --channel B", "t[s]", 0,
                                                 1 / 8000.0},
                                           Shape{"Lag", "--mode CORR --channel cross", "lag[s]",
                                                 -128 / 8000.0, 1 / 8000.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- --each ---------------------------------------------------------------------------------

TEST(Each, AFolderAndFilesEachOnTheirOwnPastABadOne) {
    // The recs folder holds three readable recordings (one with an upper-case .WAV), a damaged
    // WAVE, a hidden file and a CSV. Only the first four count among the 6 recordings in the
    // summary, so the last two are skipped without failing.
    TempDir dir;
    fs::create_directory(dir.file("recs"));
    stereoWave(dir, "recs/one.wav", 3000);
    stereoWave(dir, "recs/two.WAV", 5000);
    dir.write("recs/three.txt", textData(8000, ramp(600, 0, 0.001)));
    // The length 16 keeps the embedded zero bytes that a plain C string would cut off.
    dir.write("recs/broken.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16));
    dir.write("recs/.hidden.wav", makeWave(WaveSpec{}));
    dir.write("recs/notes.csv", "not a recording\r\n");
    const std::string loose = stereoWave(dir, "loose.wav", 4000);
    const std::string outDir = dir.file("out");
    // A stale file under one output name. The later comparison with a lone run shows it was
    // replaced.
    dir.write("out/one.coh.csv", "an old file, replaced\r\n");

    const ProgramRun r = analyze(dir, "--each " + quoted(dir.file("recs")) + " " + quoted(loose) +
                                          " " + quoted(dir.file("missing.wav")) +
                                          " --output SPEC:B,COH --out-dir " + quoted(outDir));
    // Code 3 because some recordings failed, even though the others were written.
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_EQ(r.out, "");
    // Each failure in its own words, then the summary.
    EXPECT_NE(r.err.find("broken.wav"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("missing.wav"), std::string::npos) << r.err;
    // The summary counts the analyzed recordings out of all attempted ones, names the folder, and
    // lists the failures separated by ", ", ending with a newline.
    EXPECT_NE(r.err.find("tavo-analyze: 4 of 6 recordings analyzed into " + outDir + "; failed: " +
                         dir.file("recs/broken.wav") + ", " + dir.file("missing.wav") + "\n"),
              std::string::npos)
        << r.err;
    // The output stem is the recording's name without its extension, so two.WAV gives "two" and
    // three.txt gives "three".
    for (const char* stem : {"one", "two", "three", "loose"}) {
        const std::string source = std::string(stem) == "loose"   ? loose
                                   : std::string(stem) == "two"   ? dir.file("recs/two.WAV")
                                   : std::string(stem) == "three" ? dir.file("recs/three.txt")
                                                                  : dir.file("recs/one.wav");
        const ProgramRun coh = analyze(dir, quoted(source) + " --mode COH");
        const ProgramRun spec = analyze(dir, quoted(source) + " --mode SPEC --channel B");
        EXPECT_EQ(slurp(outDir + "/" + stem + ".coh.csv"), coh.out) << stem;
        EXPECT_EQ(slurp(outDir + "/" + stem + ".spec-b-mag.csv"), spec.out) << stem;
    }
    EXPECT_FALSE(fs::exists(outDir + "/broken.coh.csv"));
    EXPECT_FALSE(fs::exists(outDir + "/notes.coh.csv"));
    EXPECT_FALSE(fs::exists(outDir + "/.hidden.coh.csv"));
    // 4 recordings × 2 outputs = 8. The stale one.coh.csv was overwritten, not kept alongside.
    EXPECT_EQ(std::distance(fs::directory_iterator(outDir), fs::directory_iterator()), 8);
}

// When no recording fails, the exit code is 0 and stderr holds only the summary. XFER's default
// view gives the xfer-mag stem, with a .json extension.
TEST(Each, AllGoodEndsWithZeroAndTheSummary) {
    TempDir dir;
    const std::string a = stereoWave(dir, "a.wav", 3000), b = stereoWave(dir, "b.wav", 3000);
    const ProgramRun r =
        analyze(dir, "--each " + quoted(a) + " " + quoted(b) +
                         " --mode XFER --format json --out-dir " + quoted(dir.file("o")));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "tavo-analyze: 2 of 2 recordings analyzed into " + dir.file("o") + "\n");
    EXPECT_TRUE(fs::exists(dir.file("o/a.xfer-mag.json")));
    EXPECT_TRUE(fs::exists(dir.file("o/b.xfer-mag.json")));
}

// Names that would make one output replace another or an input are refused before anything
// is analyzed.
struct EachClash {
    const char* name;
    const char* args; // {dir} the test folder, holding a.wav, sub/a.txt, in/ and o/
    const char* says;
};

class EachClashes : public ::testing::TestWithParam<EachClash> {
  protected:
    TempDir dir;
};

// Every clash must be refused with code 2 before any output is written.
TEST_P(EachClashes, RefusedWithExitCode2) {
    // a.wav and sub/a.txt share the stem "a", so with --mode SPEC both would write
    // a.spec-a-mag.csv into the same folder.
    stereoWave(dir, "a.wav", 3000);
    fs::create_directory(dir.file("sub"));
    dir.write("sub/a.txt", textData(8000, ramp(600, 0, 0.001)));
    // Inputs that sit where an output would go: another recording's, or (through a second
    // name) its own.
    fs::create_directory(dir.file("in"));
    const std::string other = dir.write("in/a.spec-a-mag.csv", textData(8000, ramp(600)));
    const std::string kept = dir.write("in/k.spec-a-mag.csv", textData(8000, ramp(600)));
    // k.txt and k.spec-a-mag.csv are one file under two names. The output of k.txt into in/ would
    // therefore overwrite its own input.
    fs::create_hard_link(kept, dir.file("in/k.txt"));
    std::string args = GetParam().args;
    // Each replacement is followed by a new search from the start, until no {dir} is left.
    for (std::size_t at = args.find("{dir}"); at != std::string::npos; at = args.find("{dir}"))
        args.replace(at, 5, dir.path().string());
    // The contents from before the run. They must come out unchanged, showing that nothing was
    // written over either input.
    const std::string before = slurp(kept), otherBefore = slurp(other);

    const ProgramRun r = analyze(dir, args);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    EXPECT_EQ(slurp(kept), before);
    EXPECT_EQ(slurp(other), otherBefore);
    // Still three entries in in/ (the two CSVs and the link), so no output or temporary file was
    // left there.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("in")), fs::directory_iterator()), 3);
    // The refusal comes before the output folder is created.
    EXPECT_FALSE(fs::exists(dir.file("o")));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EachClashes,
    ::testing::Values(
        EachClash{"TwoRecordingsOneName",
                  "--each {dir}/a.wav {dir}/sub --mode SPEC --out-dir {dir}/o", "would both write"},
        EachClash{"TheSameRecordingTwice",
                  "--each {dir}/a.wav {dir}/a.wav --mode SPEC --out-dir {dir}/o",
                  "would both write"},
        EachClash{"OutputIsAnotherInput",
                  "--each {dir}/a.wav {dir}/in/a.spec-a-mag.csv --mode SPEC --out-dir {dir}/in",
                  "would destroy the input"},
        EachClash{"OutputIsTheInputItself", "{dir}/in/k.txt --mode SPEC --out-dir {dir}/in",
                  "would destroy the input"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavo::test
