#pragma once
// Colours as red, green, blue, and the instrument's named colours.

#include <cstdint>

namespace tavo {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace colours {
inline constexpr Rgb toggleOn{255, 192, 128};    // light orange: a toggle that is on
inline constexpr Rgb toggleOff{224, 224, 224};   // light grey: a toggle that is off
inline constexpr Rgb activeInput{192, 255, 192}; // pale green: the active input button
inline constexpr Rgb silver{192, 192, 192};      // the inactive input button
inline constexpr Rgb lampOff{128, 128, 128};
inline constexpr Rgb lampOn{0, 255, 0};
inline constexpr Rgb lampPower{255, 0, 0};
inline constexpr Rgb windowFace{240, 240, 240}; // the system's button colour
inline constexpr Rgb black{0, 0, 0};
inline constexpr Rgb green{0, 255, 0};
inline constexpr Rgb red{255, 0, 0};
inline constexpr Rgb blue{0, 0, 255};
inline constexpr Rgb cyan{0, 255, 255};
inline constexpr Rgb grey{128, 128, 128};
inline constexpr Rgb magenta{255, 0, 255};
inline constexpr Rgb yellow{255, 255, 0};

// A toggle button shows itself on by its back colour (a toggle that is on, the active input).
constexpr bool showsOn(Rgb back) {
    return back == toggleOn || back == activeInput;
}
// A lamp is lit in any colour but its dark grey.
constexpr bool lampLit(Rgb colour) {
    return colour != lampOff;
}
} // namespace colours

} // namespace tavo
