#include "instrument/analyzer.h"

#include "core/generator_waves.h"
#include "core/number_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tavo {

double Analyzer::squarewave(double x) {
    return squareWave(x);
}

double Analyzer::trianglewave(double x) {
    return triangleWave(x);
}

namespace {
double sine(double x) {
    return std::sin(x);
}
} // namespace

Analyzer::WaveFunction Analyzer::genfunction(int i) const {
    const std::string& shape = genshape(i);
    if (shape == "step") return &squarewave;
    if (shape == "saw") return &trianglewave;
    return &sine;
}

void Analyzer::cmdgs_click(int i) {
    const auto u = static_cast<std::size_t>(i);
    Rgb readout;
    if (genpower[u] != "OFF") {
        panel.ledgs[u].colour = colours::lampOff;
        genpower[u] = "OFF";
        readout = colours::black;
    } else {
        panel.ledgs[u].colour = colours::lampPower;
        genpower[u] = "ON";
        gentime[u] = 0;
        readout = colours::green;
    }
    panel.txtgv[u].fore = panel.txtgf[u].fore = panel.lblgsh[u].fore = readout;
}

void Analyzer::cmdgsh_click(int i) {
    std::string& shape = panel.lblgsh[static_cast<std::size_t>(i)].caption;
    if (shape == "sin")
        shape = "step";
    else if (shape == "step")
        shape = "saw";
    else
        shape = "sin";
}

namespace {

// Frequency and amplitude ladders work in tenths.
long long tenths(double v) {
    return roundEven(v * 10);
}

} // namespace

void Analyzer::cmdgfup_click(int i) {
    const auto u = static_cast<std::size_t>(i);
    long long a = tenths(genfreq[u]);
    if (a >= 10000)
        a = 10000;
    else if (a >= 1000)
        a += 1000;
    else if (a >= 100)
        a += 100;
    else if (a < 10)
        a += 1;
    else
        a += 10;
    genfreq[u] = static_cast<double>(a) / 10;
    panel.txtgf[u].caption = gtext(genfreq[u]) + "Hz";
    genomega[u] = kTwoPi * genfreq[u];
}

void Analyzer::cmdgfdown_click(int i) {
    const auto u = static_cast<std::size_t>(i);
    long long a = tenths(genfreq[u]);
    if (a <= 1)
        a = 1;
    else if (a > 1000)
        a -= 1000;
    else if (a > 100)
        a -= 100;
    else if (a > 10)
        a -= 10;
    else
        a -= 1;
    genfreq[u] = static_cast<double>(a) / 10;
    panel.txtgf[u].caption = gtext(genfreq[u]) + "Hz";
    genomega[u] = kTwoPi * genfreq[u];
}

void Analyzer::cmdgvup_click(int i) {
    const auto u = static_cast<std::size_t>(i);
    long long a = tenths(genamp[u]);
    if (a >= 100)
        a = 100;
    else if (a < 10)
        a += 1;
    else
        a += 10;
    genamp[u] = static_cast<double>(a) / 10;
    panel.txtgv[u].caption = gtext(genamp[u]) + "V";
}

void Analyzer::cmdgvdown_click(int i) {
    const auto u = static_cast<std::size_t>(i);
    long long a = tenths(genamp[u]);
    if (a <= 1)
        a = 1;
    else if (a > 10)
        a -= 10;
    else
        a -= 1;
    genamp[u] = static_cast<double>(a) / 10;
    panel.txtgv[u].caption = gtext(genamp[u]) + "V";
}

namespace {

// The leading number of an answer (blanks skipped); 0 when it does not begin with one.
// A value that overflows or is not finite counts as no number at all.
double leadingNumber(const std::string& text) {
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t') ++s;
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (end == s || !std::isfinite(v)) return 0;
    // strtod also reads "inf", "nan" and hexadecimal forms; only plain decimals count.
    for (const char* c = s; c < end; ++c)
        if (!(std::isdigit(static_cast<unsigned char>(*c)) || *c == '.' || *c == '-' || *c == '+' ||
              *c == 'e' || *c == 'E'))
            return 0;
    return v;
}

// The top of the amplitude ladder, volts.
constexpr double kLargestAmplitude = 10;

// The largest value any waveform reaches: the triangle's peak, |atan| = π/2 scaled by the
// shorter π of trianglewave, lies just above the sine's and the square's 1.
constexpr double kLargestWaveValue = 1.5707963267948966 * 4 / 3.1415926 - 1;

// Whether every generator sample stays a finite number at unit v.
bool usableUnit(double v) {
    return std::isfinite(kLargestAmplitude * kLargestWaveValue / v);
}

} // namespace

void Analyzer::cmd_UNIT_click() {
    const auto answer =
        host().input("正規化単位量を入力してください", "正規化単位", gtext(unitval));
    const double v = answer ? leadingNumber(*answer) : 0;
    if (v > 0 && usableUnit(v)) {
        unitval = v;
    } else if (v != 0) {
        host().message("不適当な値が入力されました", "不適当な値", MessageIcon::Error,
                       MessageButtons::Ok);
    }
}

} // namespace tavo
