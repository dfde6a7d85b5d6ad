// The Analysis menu's windows against scipy.signal.windows (periodic, sym=False), computed by
// Debian's python3 (window_shapes_reference.py beside this file): every weight within 1e-12,
// and the coherent gain and noise bandwidth as scipy's weights give them. Each case prints its
// figures at N = 1024, the table the README lists.
#include "analysis/window_shapes.h"
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace tavo {
namespace {

struct ShapeCase {
    WindowShape shape;
    double beta;
    const char* scipy; // the scipy.signal.windows function
    const char* name;  // what the panel and menu call it
};

std::string fixed4(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", x);
    return buf;
}

// Powers of two as the frames have, and an odd length that no symmetry hides.
constexpr int kLengths[] = {256, 1024, 65536, 255};

// scipy's figures and weights for every length of kLengths, one after the other.
std::vector<double> scipyWindows(const ShapeCase& c) {
    std::string command = std::string(TAVO_PYTHON) + " " + TAVO_SOURCE_DIR +
                          "/tests/analysis/window_shapes_reference.py " + c.scipy + " " +
                          gtext(c.beta);
    for (const int n : kLengths) command += " " + std::to_string(n);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string said;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) said += buf;
    if (pclose(pipe) != 0) return {};
    std::istringstream in(said);
    std::vector<double> values;
    for (double v; in >> v;) values.push_back(v);
    return values;
}

class WindowShapeReference : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(WindowShapeReference, WeightsGainAndBandwidthEqualScipy) {
    const ShapeCase& c = GetParam();
    EXPECT_EQ(windowName(c.shape, c.beta), c.name);
    const std::vector<double> all = scipyWindows(c);
    std::size_t expected = 0;
    for (const int n : kLengths) expected += static_cast<std::size_t>(n) + 2;
    ASSERT_EQ(all.size(), expected) << c.name;
    auto from = all.begin();
    for (const int n : kLengths) {
        const std::vector<double> ref(from, from + n + 2);
        from += n + 2;
        const std::vector<double> w = windowValues(c.shape, c.beta, static_cast<std::size_t>(n));
        double worst = 0;
        for (int i = 0; i < n; ++i)
            worst = std::max(worst, std::abs(w[static_cast<std::size_t>(i)] -
                                             ref[static_cast<std::size_t>(i) + 2]));
        EXPECT_LT(worst, 1e-12) << c.name << " N=" << n;
        const double gain = coherentGain(w.data(), w.size());
        const double bandwidth = enbw(w.data(), w.size());
        EXPECT_NEAR(gain, ref[0], 1e-12) << c.name << " N=" << n;
        EXPECT_NEAR(bandwidth, ref[1], 1e-12) << c.name << " N=" << n;
        if (n == 1024)
            std::cout << "| " << c.name << " | " << fixed4(gain) << " | " << fixed4(bandwidth)
                      << " |\n";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WindowShapeReference,
    ::testing::Values(ShapeCase{WindowShape::Hamming, 0, "hamming", "Hamming"},
                      ShapeCase{WindowShape::BlackmanHarris, 0, "blackmanharris",
                                "Blackman-Harris"},
                      ShapeCase{WindowShape::FlatTop, 0, "flattop", "Flat-top"},
                      ShapeCase{WindowShape::Kaiser, 2, "kaiser", "Kaiser 2"},
                      ShapeCase{WindowShape::Kaiser, 5, "kaiser", "Kaiser 5"},
                      ShapeCase{WindowShape::Kaiser, 8.6, "kaiser", "Kaiser 8.6"},
                      ShapeCase{WindowShape::Kaiser, 12, "kaiser", "Kaiser 12"}));

// The Bessel function against scipy.special.i0's values.
TEST(BesselI0, KnownValues) {
    struct Value {
        double x, i0;
    };
    for (const Value v : {Value{0, 1}, Value{1, 1.2660658777520082}, Value{2, 2.2795853023360673},
                          Value{5, 27.239871823604442}, Value{12, 18948.925349296309}})
        EXPECT_NEAR(besselI0(v.x) / v.i0, 1, 1e-14) << v.x;
}

} // namespace
} // namespace tavo
