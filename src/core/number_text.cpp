#include "core/number_text.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace tavo {

namespace {

// Beyond this magnitude a fixed format would write a number of up to 309 digits, of which
// only the first 17 mean anything; such values take the exponent form instead.
constexpr double kLargestFixed = 1e15;

// A fixed format that rounds to zero shows no minus sign ("-0.0" would read oddly).
std::string fixed(double x, int decimals) {
    if (std::isfinite(x) && std::fabs(x) > kLargestFixed) return fmtE(x);
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, x);
    std::string s(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(s.data(), s.size() + 1, "%.*f", decimals, x);
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

} // namespace

std::string gtext(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    if (x == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", x);
    std::string s = buf;
    // %G pads nothing, but writes "1E+20"; keep the mantissa's trailing zeros dropped.
    const auto e = s.find('E');
    std::string mant = e == std::string::npos ? s : s.substr(0, e);
    std::string exp = e == std::string::npos ? "" : s.substr(e);
    if (mant.find('.') != std::string::npos) {
        while (!mant.empty() && mant.back() == '0') mant.pop_back();
        if (!mant.empty() && mant.back() == '.') mant.pop_back();
    }
    return mant + exp;
}

std::string fmt0(double x) {
    return fixed(x, 0);
}
std::string fmt1(double x) {
    return fixed(x, 1);
}
std::string fmt2(double x) {
    return fixed(x, 2);
}

std::string fmtE(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2E", x);
    std::string s = buf;
    if (s.rfind("-0.00E", 0) == 0) s.erase(0, 1);
    return s;
}

long long roundEven(double x) {
    return static_cast<long long>(std::nearbyint(x));
}

} // namespace tavo
