/*
 * Tests the number-to-text helpers. gtext writes the shortest decimal up to 15 significant digits
 * and switches to E notation for very large or small values. fmt0, fmt1 and fmt2 write fixed
 * decimals up to a magnitude of 1E+15 and a two-decimal exponent form beyond it. fmtE always
 * writes two decimals and a signed exponent of at least two digits. roundEven rounds exact halves
 * to the even neighbour.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tavo {
namespace {

struct TextCase {
    double x;
    const char* text;
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.text;
}

class GeneralText : public ::testing::TestWithParam<TextCase> {};
TEST_P(GeneralText, ShortestDecimal) {
    EXPECT_EQ(gtext(GetParam().x), GetParam().text);
}
// 0.07·100 is slightly above 7 in binary, yet it prints "7". 1/3 stops at 15 digits, which shows
// gtext rounds to 15 significant digits. Exponents are padded to two digits, as in "1.5E-07".
INSTANTIATE_TEST_SUITE_P(Values, GeneralText,
                         ::testing::Values(TextCase{1, "1"}, TextCase{0.1, "0.1"},
                                           TextCase{1000, "1000"}, TextCase{0.07 * 100, "7"},
                                           TextCase{1.0 / 3, "0.333333333333333"},
                                           TextCase{-0.5, "-0.5"}, TextCase{0, "0"},
                                           TextCase{-100, "-100"}, TextCase{1e20, "1E+20"},
                                           TextCase{1.5e-7, "1.5E-07"}, TextCase{25600, "25600"}));

TEST(FixedFormats, RoundAndPad) {
    EXPECT_EQ(fmt0(2.4), "2");
    EXPECT_EQ(fmt1(256), "256.0");
    // A small negative value that rounds to zero is written without its minus sign.
    EXPECT_EQ(fmt1(-0.04), "0.0");
    EXPECT_EQ(fmt2(5), "5.00");
    EXPECT_EQ(fmt2(0.5), "0.50");
    EXPECT_EQ(fmtE(0.000123), "1.23E-04");
    EXPECT_EQ(fmtE(-12345), "-1.23E+04");
    EXPECT_EQ(fmtE(0), "0.00E+00");
    // Exponents beyond two digits keep all three.
    EXPECT_EQ(fmtE(1e-100), "1.00E-100");
}

// Up to 1E+15 in magnitude the fixed formats write every digit; beyond, the exponent form.
struct LargeCase {
    std::string (*format)(double);
    double x;
    const char* text;
};
void PrintTo(const LargeCase& c, std::ostream* os) {
    *os << c.x;
}

class LargeValues : public ::testing::TestWithParam<LargeCase> {};
TEST_P(LargeValues, ExponentFormBeyondOneE15) {
    EXPECT_EQ(GetParam().format(GetParam().x), GetParam().text);
}
// Exactly 1e15 still prints fixed, while the next double above it switches to the exponent form.
// 1.797e308 rounds up to "1.80E+308".
INSTANTIATE_TEST_SUITE_P(Values, LargeValues,
                         ::testing::Values(LargeCase{fmt1, 1e15, "1000000000000000.0"},
                                           LargeCase{fmt2, -1e15, "-1000000000000000.00"},
                                           LargeCase{fmt0, 999999999999999.0, "999999999999999"},
                                           LargeCase{fmt1, 1.0000000000000002e15, "1.00E+15"},
                                           LargeCase{fmt0, 2.5e15, "2.50E+15"},
                                           LargeCase{fmt1, 1e300, "1.00E+300"},
                                           LargeCase{fmt2, -1e200, "-1.00E+200"},
                                           LargeCase{fmt1, 1.797e308, "1.80E+308"},
                                           LargeCase{fmt0, -3e16, "-3.00E+16"}));

// Only exact halves go to the even side: 2.5 → 2, 3.5 → 4, -2.5 → -2. Other values round to
// nearest.
TEST(RoundEven, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(roundEven(2.5), 2);
    EXPECT_EQ(roundEven(3.5), 4);
    EXPECT_EQ(roundEven(-2.5), -2);
    EXPECT_EQ(roundEven(2.6), 3);
    EXPECT_EQ(roundEven(-0.4), 0);
}

} // namespace
} // namespace tavo
