#include "core/number_text.h"

#include <gtest/gtest.h>
#include <ostream>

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
    EXPECT_EQ(fmt1(-0.04), "0.0");
    EXPECT_EQ(fmt2(5), "5.00");
    EXPECT_EQ(fmt2(0.5), "0.50");
    EXPECT_EQ(fmtE(0.000123), "1.23E-04");
    EXPECT_EQ(fmtE(-12345), "-1.23E+04");
    EXPECT_EQ(fmtE(0), "0.00E+00");
    EXPECT_EQ(fmtE(1e-100), "1.00E-100");
}

TEST(FixedFormats, HugeValuesKeepEveryDigit) {
    const std::string text = fmt1(1e300);
    EXPECT_EQ(text.size(), 303u); // 301 digits, the point and one decimal
    EXPECT_EQ(text.substr(0, 2), "10");
    EXPECT_EQ(text.substr(text.size() - 2), ".0");
    EXPECT_EQ(fmt2(-1e200).size(), 204u); // the sign, 200 digits, the point and two decimals
}

TEST(RoundEven, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(roundEven(2.5), 2);
    EXPECT_EQ(roundEven(3.5), 4);
    EXPECT_EQ(roundEven(-2.5), -2);
    EXPECT_EQ(roundEven(2.6), 3);
    EXPECT_EQ(roundEven(-0.4), 0);
}

} // namespace
} // namespace tavo
