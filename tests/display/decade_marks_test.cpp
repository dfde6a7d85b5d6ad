#include "display/decade_marks.h"

#include "support/analyzer_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace tavo::test {
namespace {

struct TextCase {
    int exponent;
    const char* text;
};

class DecadeText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DecadeText, ReadsAsAFrequency) {
    EXPECT_EQ(decadeText(GetParam().exponent), GetParam().text);
}

// The unit steps up every three exponents: 3 reads 1 kHz and 6 reads 1 MHz, while negative
// exponents stay in Hz as decimal fractions.
INSTANTIATE_TEST_SUITE_P(Cases, DecadeText,
                         ::testing::Values(TextCase{-3, "0.001 Hz"}, TextCase{-1, "0.1 Hz"},
                                           TextCase{0, "1 Hz"}, TextCase{1, "10 Hz"},
                                           TextCase{2, "100 Hz"}, TextCase{3, "1 kHz"},
                                           TextCase{4, "10 kHz"}, TextCase{5, "100 kHz"},
                                           TextCase{6, "1 MHz"}));

// One drawing setup and the captions it should show; an empty list means no decade caption may be
// visible.
struct AxisCase {
    const char* name;
    int n;    // frame length
    double t; // frame duration in seconds
    int xlog; // frequency axis
    const char* mode;
    int ch;
    std::vector<std::string> decades; // the labels shown, left to right
};
// Gives each case its name in failure messages and test names.
std::ostream& operator<<(std::ostream& os, const AxisCase& c) {
    return os << c.name;
}

class LogAxisDecades : public AnalyzerTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(LogAxisDecades, LabelTheDecadesOfALongFramesLogarithmicAxis) {
    const auto& c = GetParam();
    a.setframelength(c.n);
    ASSERT_EQ(a.npoint, c.n);
    a.rectime = c.t;
    a.settiming();
    a.xlog = static_cast<std::int16_t>(c.xlog);
    a.dispmode[0] = c.mode;
    a.dispch[0] = static_cast<std::int16_t>(c.ch);
    a.panel.lblm[0].caption = "MAG";
    // Every line of both powers and the real cross spectrum gets the same finite value, so that
    // each mode tested here has a trace to draw.
    for (int k = 0; k <= a.nline; ++k) a.pwrsp(k, 0) = a.pwrsp(k, 1) = a.crsre(k) = 1e-3;
    a.drawscreens();

    std::vector<std::string> shown;
    for (const auto& label : a.panel.lbldecade[0])
        if (label.visible) shown.push_back(label.caption);
    EXPECT_EQ(shown, c.decades);
    // Each label stands beside a grey line at its frequency's place on the axis: the place of
    // the line that lies on that frequency.
    const double left = a.panel.picfore[0].place.left;
    std::size_t j = 0;
    // Walks decades from 0.001 Hz upwards and pairs the j-th one that lies on the axis with
    // lbldecade[0][j]. This only holds if the visible captions take the first slots, in rising
    // frequency.
    for (double f = 1e-3; f < 1e7 && j < shown.size(); f *= 10) {
        const double line = f / a.df;
        if (line < 1 - 1e-9 || line > a.nline + 1e-9) continue;
        const Label& label = a.panel.lbldecade[0][j++];
        const double k = std::floor(line + 0.5);
        const double x = 10 + (a.plotxl(1, a.nline) - 10) * std::log(line) / std::log(a.nline);
        // This cross-check is only possible when the decade lands on a whole line, because plotxl
        // takes an integer line.
        if (std::fabs(line - k) < 1e-6) {
            EXPECT_NEAR(x, a.plotxl(1, static_cast<int>(k)), 1e-6);
        }
        // Right of its line, or left of it where the text would leave the frame.
        const double from = label.place.left - left, to = from + label.place.width;
        // The caption either starts 30 units right of the line or ends 30 units left of it.
        EXPECT_TRUE(std::fabs(from - 30 - x) < 1e-6 || std::fabs(to + 30 - x) < 1e-6)
            << label.caption << " " << from << ".." << to << " at " << x;
        EXPECT_GE(from, 0) << label.caption;
        EXPECT_LE(to, bench.lower.scaleWidth() - 10) << label.caption;
        bool grid = false;
        // Looks for a vertical grey line (x1 == x2) at the decade's place among everything
        // recorded on the lower surface.
        for (const auto& item : bench.lower.items())
            if (item.op == RecordingSurface::Op::Line && item.colour == colours::grey &&
                std::fabs(item.x1 - x) < 1e-6 && item.x2 == item.x1)
                grid = true;
        EXPECT_TRUE(grid) << label.caption;
    }
    // The ends of the axis read as before.
    EXPECT_EQ(a.panel.lblmf[0].caption, "");
}

const std::vector<std::string> kAudio{"1 Hz", "10 Hz", "100 Hz", "1 kHz", "10 kHz"};

INSTANTIATE_TEST_SUITE_P(
    Cases, LogAxisDecades,
    ::testing::Values(
        AxisCase{"48kHz", 65536, 65536.0 / 48000, 1, "SPEC", 0, kAudio},
        AxisCase{"one second", 65536, 1, 1, "SPEC", 1, kAudio},
        AxisCase{"long record", 65536, 400, 1, "SPEC", 0, {"0.01 Hz", "0.1 Hz", "1 Hz", "10 Hz"}},
        AxisCase{"short record",
                 65536,
                 0.01,
                 1,
                 "SPEC",
                 0,
                 {"100 Hz", "1 kHz", "10 kHz", "100 kHz", "1 MHz"}},
        AxisCase{
            "transfer function", 2048, 2048.0 / 48000, 1, "XFER", 2, {"100 Hz", "1 kHz", "10 kHz"}},
        AxisCase{"coherence", 4096, 1, 1, "COH", 2, {"1 Hz", "10 Hz", "100 Hz", "1 kHz"}},
        AxisCase{"linear axis", 65536, 65536.0 / 48000, 0, "SPEC", 0, {}},
        AxisCase{"time screen", 65536, 65536.0 / 48000, 1, "TIME", 0, {}},
        AxisCase{"Nyquist diagram", 65536, 65536.0 / 48000, 1, "nyq", 2, {}},
        AxisCase{"tabled frame", 1024, 1, 1, "SPEC", 0, {}},
        AxisCase{"tabled frame at 48kHz", 1024, 1024.0 / 48000, 1, "SPEC", 0, {}}));

// Leaving the long frame or the logarithmic axis takes the decades away again.
TEST_F(AnalyzerTest, DecadesGoWithTheLongFrame) {
    // A 65536 frame on a log SPEC MAG screen is a setup that shows decades, which the assertion
    // confirms before the switch.
    a.setframelength(65536);
    a.xlog = 1;
    a.dispmode[0] = "SPEC";
    a.panel.lblm[0].caption = "MAG";
    a.drawscreens();
    ASSERT_TRUE(a.panel.lbldecade[0][0].visible);
    // A 1024 frame must hide every caption, and no vertical grey line may be left in the new
    // drawing.
    a.setframelength(1024);
    a.drawscreens();
    for (const auto& label : a.panel.lbldecade[0]) EXPECT_FALSE(label.visible);
    for (const auto& item : bench.lower.items())
        EXPECT_FALSE(item.op == RecordingSurface::Op::Line && item.colour == colours::grey &&
                     item.x1 == item.x2);
}

} // namespace
} // namespace tavo::test
