// The layout and values of saved frame files.
#include "core/number_text.h"
#include "instrument/frame_writer.h"
#include "save_fixtures.h"
#include "support/analyzer_fixture.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tavo::test {
namespace {

// Deterministic spectra with power on every line, and the power and cross spectra that go
// with them.
void fillSpectra(Analyzer& a) {
    for (int k = 0; k <= a.nline; ++k) {
        a.specre(k, 0) = 0.5 + 0.01 * k;
        a.specim(k, 0) = -0.3 + 0.02 * k;
        a.specre(k, 1) = 1.0 / (k + 3);
        a.specim(k, 1) = 0.1 * k - 2;
        a.pwrsp(k, 0) = a.specre(k, 0) * a.specre(k, 0) + a.specim(k, 0) * a.specim(k, 0);
        a.pwrsp(k, 1) = a.specre(k, 1) * a.specre(k, 1) + a.specim(k, 1) * a.specim(k, 1);
        a.crsre(k) = a.specre(k, 0) * a.specre(k, 1) + a.specim(k, 0) * a.specim(k, 1);
        a.crsim(k) = a.specre(k, 1) * a.specim(k, 0) - a.specre(k, 0) * a.specim(k, 1);
    }
    // corrbuf covers 0..npoint for channels 0 to 2. Channel c's value at the half point becomes
    // its divisor in the correlation test.
    for (int i = 0; i <= a.npoint; ++i)
        for (int c = 0; c < 3; ++c) a.corrbuf(i, c) = std::cos(0.05 * i) * (c + 1) + 0.25;
    // pwrsum is the divisor expected for the cross correlation.
    a.pwrsum = 3.5;
}

// Sets what screen s shows: the mode, the channel, and the mode and view captions from which the
// file heading is built.
void show(Analyzer& a, int s, const std::string& mode, int ch, const std::string& caption,
          const std::string& view) {
    const auto u = static_cast<std::size_t>(s);
    a.dispmode[u] = mode;
    a.dispch[u] = static_cast<std::int16_t>(ch);
    a.panel.lblmode[u].caption = caption;
    a.panel.lblm[u].caption = view;
}

class SaveFrame : public AnalyzerTest {
  protected:
    TempDir folder;
    int saves = 0;

    // Saves the lower screen into a new file and returns its lines, each checked to end in
    // CR LF.
    std::vector<std::string> saveLower() {
        // ++saves gives frame1.csv, frame2.csv and so on, so repeated saves in one test never meet
        // the overwrite question.
        a.outfile[0] = folder.file("frame" + std::to_string(++saves) + ".csv");
        a.saveframe(0);
        bool ok = false;
        auto lines = crlfLines(readAll(a.outfile[0]), ok);
        EXPECT_TRUE(ok) << "every line ends with CR LF";
        return lines;
    }
};

TEST_F(SaveFrame, TimeFrameHasSixHeaderLinesAndNValues) {
    for (int i = 0; i < a.npoint; ++i) a.wave(i, 0) = 0.125 * i - 3;
    a.wave(1, 0) = 1.0 / 3;
    a.wave(2, 0) = -2.5e-20;
    a.wave(3, 0) = 123456789012345678.0;
    show(a, 0, "TIME", 0, "TIME ChA", "REAL");

    const auto lines = saveLower();

    ASSERT_EQ(lines.size(), 6u + 256u);
    EXPECT_EQ(lines[0], "TAVO - Ver.1.3β");
    EXPECT_EQ(lines[1], "//sampling[Hz]");
    EXPECT_EQ(lines[2], gtext(1 / a.dt));
    EXPECT_EQ(lines[3], "//N[point]");
    EXPECT_EQ(lines[4], "//256");
    EXPECT_EQ(lines[5], "TIME ChA_REAL[V]");
    EXPECT_EQ(lines[6], "-3");
    EXPECT_EQ(lines[7], "0.333333333333333"); // 15 significant digits
    EXPECT_EQ(lines[8], "-2.5E-20");
    EXPECT_EQ(lines[9], "1.23456789012346E+17");
    EXPECT_EQ(lines[6 + 255], "28.875");
    EXPECT_TRUE(host.messages.empty());
}

// A saved time frame is text data: "//" comments, descriptive text, the sampling frequency
// as the first number and then the N samples.
TEST_F(SaveFrame, TimeFrameFollowsTheTextDataGrammar) {
    // A sine of amplitude 7.3 plus a tiny ramp needs full precision to survive the round trip.
    for (int i = 0; i < a.npoint; ++i) a.wave(i, 1) = std::sin(0.37 * i) * 7.3 + 1e-7 * i;
    show(a, 0, "TIME", 1, "TIME ChB", "REAL");
    a.outfile[0] = folder.file("grammar.csv");
    a.saveframe(0);

    const std::string text = readAll(a.outfile[0]);
    std::vector<double> numbers;
    std::vector<std::string> descriptive;
    std::string field;
    // Trims spaces and tabs from a field. A field is a number only if strtod consumes all of it;
    // any other field not starting with "//" is descriptive text, and comments are dropped.
    auto take = [&] {
        const auto b = field.find_first_not_of(" \t");
        const auto e = field.find_last_not_of(" \t");
        const std::string f = b == std::string::npos ? "" : field.substr(b, e - b + 1);
        field.clear();
        if (f.empty()) return;
        char* end = nullptr;
        const double v = std::strtod(f.c_str(), &end);
        if (end == f.c_str() + f.size())
            numbers.push_back(v);
        else if (f.rfind("//", 0) != 0)
            descriptive.push_back(f);
    };
    // Comma, CR and LF all end a field, so the empty field between CR and LF is skipped by take.
    for (char c : text) {
        if (c == ',' || c == '\n' || c == '\r')
            take();
        else
            field += c;
    }
    take();

    EXPECT_EQ(descriptive, (std::vector<std::string>{"TAVO - Ver.1.3β", "TIME ChB_REAL[V]"}));
    // One number for the sampling rate plus 256 samples. The tolerance 1e-14 * 8 allows 15-digit
    // rounding of values up to about 8 in size.
    ASSERT_EQ(numbers.size(), 1u + 256u);
    EXPECT_NEAR(numbers[0], 1 / a.dt, 1e-12 / a.dt);
    for (int i = 0; i < a.npoint; ++i)
        ASSERT_NEAR(numbers[static_cast<std::size_t>(i) + 1], a.wave(i, 1), 1e-14 * 8) << i;
}

// One spectral mode and view, with the heading expected and a function that computes the value
// expected at line r.
struct RowCase {
    const char* name;
    const char* mode;
    int ch;
    const char* caption;
    const char* view;
    const char* heading;
    std::function<double(const Analyzer&, int)> value;
};

class SaveSpectralFrame : public SaveFrame, public ::testing::WithParamInterface<RowCase> {};

TEST_P(SaveSpectralFrame, HasFiveHeaderLinesTheHeadingAndKPlusOneValues) {
    const RowCase& c = GetParam();
    fillSpectra(a);
    show(a, 0, c.mode, c.ch, c.caption, c.view);

    const auto lines = saveLower();

    ASSERT_EQ(lines.size(), 5u + 1u + 101u);
    EXPECT_EQ(lines[0], "TAVO - Ver.1.3β");
    EXPECT_EQ(lines[1], "//f[Hz]");
    EXPECT_EQ(lines[2], gtext(a.df));
    EXPECT_EQ(lines[3], "//K[line]");
    EXPECT_EQ(lines[4], "//100");
    EXPECT_EQ(lines[5], c.heading);
    for (int r = 0; r <= 100; ++r)
        ASSERT_EQ(lines[static_cast<std::size_t>(r) + 6], gtext(c.value(a, r))) << "line " << r;
}

double mag(double re, double im) {
    return std::sqrt(re * re + im * im);
}

// ImagB expects -specim and PhaseB expects phasedeg(re, -im), so a channel spectrum is saved with
// its imaginary part negated, while cross values are used as stored. XFER divides by ChA's power,
// coherence is |cross|² / (PA * PB), and XFER_MAG, XFER_REAL, XFER_IMAG and COH carry no unit.
INSTANTIATE_TEST_SUITE_P(
    Modes, SaveSpectralFrame,
    ::testing::Values(
        RowCase{"PowerA", "SPEC", 0, "PWR SP ChA", "MAG", "PWR SP ChA_MAG[V^2]",
                [](const Analyzer& a, int r) { return a.pwrsp(r, 0); }},
        RowCase{"PhaseB", "SPEC", 1, "SPECT ChB", "PHASE", "SPECT ChB_PHASE[deg]",
                [](const Analyzer& a, int r) { return phasedeg(a.specre(r, 1), -a.specim(r, 1)); }},
        RowCase{"RealA", "SPEC", 0, "SPECT ChA", "REAL", "SPECT ChA_REAL[V]",
                [](const Analyzer& a, int r) { return a.specre(r, 0); }},
        RowCase{"ImagB", "SPEC", 1, "SPECT ChB", "IMAG", "SPECT ChB_IMAG[V]",
                [](const Analyzer& a, int r) { return -a.specim(r, 1); }},
        RowCase{"CrossMag", "CRSP", 2, "CRS PWR", "MAG", "CRS PWR_MAG[V^2]",
                [](const Analyzer& a, int r) { return mag(a.crsre(r), a.crsim(r)); }},
        RowCase{"CrossPhase", "CRSP", 2, "CRS SPEC", "PHASE", "CRS SPEC_PHASE[deg]",
                [](const Analyzer& a, int r) { return phasedeg(a.crsre(r), a.crsim(r)); }},
        RowCase{"CrossReal", "CRSP", 2, "CRS SPEC", "REAL", "CRS SPEC_REAL[V^2]",
                [](const Analyzer& a, int r) { return a.crsre(r); }},
        RowCase{"CrossImag", "CRSP", 2, "CRS SPEC", "IMAG", "CRS SPEC_IMAG[V^2]",
                [](const Analyzer& a, int r) { return a.crsim(r); }},
        RowCase{
            "XferMag", "XFER", 2, "XFER", "MAG", "XFER_MAG",
            [](const Analyzer& a, int r) { return mag(a.crsre(r), a.crsim(r)) / a.pwrsp(r, 0); }},
        RowCase{"XferPhase", "XFER", 2, "XFER", "PHASE", "XFER_PHASE[deg]",
                [](const Analyzer& a, int r) { return phasedeg(a.crsre(r), a.crsim(r)); }},
        RowCase{"XferReal", "XFER", 2, "XFER", "REAL", "XFER_REAL",
                [](const Analyzer& a, int r) { return a.crsre(r) / a.pwrsp(r, 0); }},
        RowCase{"XferImag", "XFER", 2, "XFER", "IMAG", "XFER_IMAG",
                [](const Analyzer& a, int r) { return a.crsim(r) / a.pwrsp(r, 0); }},
        RowCase{"Coherence", "COH", 2, "COH CROSS", "MAG", "COH CROSS_MAG",
                [](const Analyzer& a, int r) {
                    return (a.crsre(r) * a.crsre(r) + a.crsim(r) * a.crsim(r)) /
                           (a.pwrsp(r, 0) * a.pwrsp(r, 1));
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFrame, CorrelationsAreNormalizedAndSavedAsTimeFrames) {
    fillSpectra(a);
    struct Case {
        int ch;
        const char* caption;
        const char* heading;
        double divisor;
    };
    // half = 128. A channel correlation is divided by its own value at half, so that line reads
    // "1"; the cross correlation is divided by pwrsum, 3.5.
    const int half = a.npoint / 2;
    for (const Case& c : {Case{0, "CORR ChA", "CORR ChA_REAL[V]", a.corrbuf(half, 0)},
                          Case{1, "CORR ChB", "CORR ChB_REAL[V]", a.corrbuf(half, 1)},
                          Case{2, "CORR CROSS", "CORR CROSS_REAL[V]", a.pwrsum}}) {
        SCOPED_TRACE(c.caption);
        show(a, 0, "CORR", c.ch, c.caption, "REAL");
        const auto lines = saveLower();
        ASSERT_EQ(lines.size(), 6u + 256u);
        EXPECT_EQ(lines[1], "//sampling[Hz]");
        EXPECT_EQ(lines[5], c.heading);
        for (int r = 0; r < a.npoint; ++r)
            ASSERT_EQ(lines[static_cast<std::size_t>(r) + 6],
                      gtext(a.corrbuf(r, c.ch) / c.divisor));
        if (c.ch < 2) {
            EXPECT_EQ(lines[6 + static_cast<std::size_t>(half)], "1");
        }
    }
}

TEST_F(SaveFrame, NyquistHasTwoHeadingLinesAndPairsOfValues) {
    fillSpectra(a);
    a.pwrsp(3, 0) = 4;
    a.crsre(3) = 2;
    a.crsim(3) = -1;
    a.pwrsp(5, 0) = 0;
    show(a, 0, "nyq", 2, "Nyquist", "");

    const auto lines = saveLower();

    // 5 header lines, the mode caption, the column heading, and 101 pairs separated by commas.
    ASSERT_EQ(lines.size(), 5u + 2u + 101u);
    EXPECT_EQ(lines[5], "Nyquist");
    EXPECT_EQ(lines[6], "XFER_REAL,XFER_IMAG");
    EXPECT_EQ(lines[7],
              gtext(a.crsre(0) / a.pwrsp(0, 0)) + "," + gtext(a.crsim(0) / a.pwrsp(0, 0)));
    EXPECT_EQ(lines[7 + 3], "0.5,-0.25");
    EXPECT_EQ(lines[7 + 5], "Err_DivisionByZero,Err_DivisionByZero");
}

TEST_F(SaveFrame, TransferFunctionOfASilentChAIsDivisionByZeroOnEveryLine) {
    // After start-up every spectrum is zero: ChA is silent.
    for (const char* view : {"MAG", "REAL", "IMAG"}) {
        SCOPED_TRACE(view);
        show(a, 0, "XFER", 2, "XFER", view);
        const auto lines = saveLower();
        // 107 lines is 6 header lines plus 101 values.
        ASSERT_EQ(lines.size(), 107u);
        for (std::size_t i = 6; i < lines.size(); ++i)
            ASSERT_EQ(lines[i], "Err_DivisionByZero") << i;
    }
    // The phase divides by nothing: it reads 0 there, as the readout does.
    show(a, 0, "XFER", 2, "XFER", "PHASE");
    const auto lines = saveLower();
    for (std::size_t i = 6; i < lines.size(); ++i) ASSERT_EQ(lines[i], "0") << i;
}

TEST_F(SaveFrame, FailedValuesAreWrittenAsErrorTextsAndTheFileGoesOn) {
    fillSpectra(a);
    a.crsre(1) = 1e300;
    a.pwrsp(1, 0) = 1e-300; // too large a ratio
    a.crsre(2) = 1e200;     // the magnitude overflows before the division
    a.pwrsp(2, 0) = 0;
    a.crsre(4) = std::numeric_limits<double>::quiet_NaN();
    show(a, 0, "XFER", 2, "XFER", "REAL");
    auto lines = saveLower();
    EXPECT_EQ(lines[6 + 1], "Err_Over flow");
    EXPECT_EQ(lines[6 + 2], "Err_DivisionByZero");
    EXPECT_EQ(lines[6 + 4], "Err_Illegal function call");
    EXPECT_EQ(lines[6 + 5], gtext(a.crsre(5) / a.pwrsp(5, 0)));

    show(a, 0, "XFER", 2, "XFER", "MAG");
    lines = saveLower();
    EXPECT_EQ(lines[6 + 1], "Err_Over flow");
    EXPECT_EQ(lines[6 + 2], "Err_DivisionByZero");
}

// An invalid input is reported first. When dividing, d == 0 gives DivisionByZero even for NaN (0 /
// 0); otherwise a non-finite x gives Over flow. Without division, a non-finite x still reads
// DivisionByZero if d is 0, and x = 0, d = 0 reads "0".
TEST(FrameValueText, ChoosesTheTextByFailureAndDivisor) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x, d;
        bool divides, valid;
        const char* text;
    };
    for (const Case& c :
         {Case{0.5, 2, true, true, "0.5"}, Case{1, 0, true, true, "Err_DivisionByZero"},
          Case{nan, 0, true, true, "Err_DivisionByZero"}, // 0 / 0
          Case{inf, 1e-300, true, true, "Err_Over flow"},
          Case{inf, 1, false, true, "Err_Over flow"},
          Case{nan, 1, false, true, "Err_Over flow"}, // inf - inf on the way
          Case{inf, 0, false, true, "Err_DivisionByZero"},
          Case{0, 0, false, true, "0"}, // no division: nothing failed
          Case{1, 1, false, false, "Err_Illegal function call"}}) {
        EXPECT_EQ(frameValueText(c.x, c.d, c.divides, c.valid), c.text) << c.x << " / " << c.d;
    }
}

TEST_F(SaveFrame, AModeAndViewOutsideTheTableLeavesTheRowsEmpty) {
    fillSpectra(a);
    // SPEC with an empty view has no entry in the table, so the heading and all 101 values are
    // empty lines, still 107 lines in all.
    show(a, 0, "SPEC", 0, "PWR SP ChA", "");
    const auto lines = saveLower();
    ASSERT_EQ(lines.size(), 107u);
    for (std::size_t i = 5; i < lines.size(); ++i) ASSERT_EQ(lines[i], "") << i;
}

TEST_F(SaveFrame, NoNameOrAFolderWritesNothing) {
    // An empty name, or one ending in "/", returns without writing a file or showing a message.
    for (const std::string& name : {std::string(), folder.file("sub") + "/"}) {
        a.outfile[0] = name;
        a.saveframe(0);
    }
    EXPECT_TRUE(folder.entries().empty());
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
} // namespace tavo::test
