/*
 * Formats readouts and computes base-10 logs and phases for the screens and files.
 */
#include "core/number_helpers.h"
#include "core/number_text.h"

#include <cmath>

namespace tavo {

std::string fmtsi(double x) {
    const double a = std::fabs(x);
    std::string text;
    // The magnitude is formatted and the sign added back at the end: 1500 gives fmt1(1.5) + " k",
    // that is "1.5 k", and 0.05 gives "50.0m".
    if (a >= 1000000)
        text = fmt1(a / 1000000) + " M";
    else if (a >= 1000)
        text = fmt1(a / 1000) + " k";
    else if (a >= 10)
        text = fmt1(a) + " ";
    else if (a >= 0.1)
        text = fmt2(a) + " ";
    else if (a >= 0.001)
        text = fmt1(a * 1000) + "m";
    else if (a == 0)
        text = "0.0 ";
    else
        text = fmtE(a);
    return x < 0 ? "-" + text : text;
}

double safelog10(double x) {
    return x > 0 ? std::log(x) / std::log(10.0) : -32767;
}

double phasedeg(double re, double im) {
    constexpr double kDegrees = 57.29577951308;
    // atan covers only ±90°, so a negative real part moves the angle by 180° toward the sign of
    // im.
    if (re < 0) return std::atan(im / re) * kDegrees + (im >= 0 ? 180 : -180);
    if (re > 0) return std::atan(im / re) * kDegrees;
    if (im > 0) return 90;
    if (im < 0) return -90;
    return 0;
}

} // namespace tavo
