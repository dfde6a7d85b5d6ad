#pragma once
// 2π as the program's angles use it (the sine/cosine tables of the direct transform use the
// longer kTwoPiTable): the window, the batch program and Python weight and transform frames
// with these same numbers, so their results agree to the bit.

namespace tavo {

inline constexpr double kTwoPi = 6.283185307;
inline constexpr double kTwoPiTable = 6.28318530718;

} // namespace tavo
