#pragma once
// The one home for number text: the general decimal form and the fixed display formats, and
// conversion to whole numbers with halves going to the even neighbour.

#include <string>

namespace tavo {

// Shortest general decimal text, at most 15 significant digits, trailing zeros dropped
// ("1", "0.1", "1000", "0.333333333333333", "1E+20").
std::string gtext(double x);
// Display format "0": a whole number. This and the two below write a value beyond 1E+15 in
// magnitude in the "0.00E+00" form instead of its hundreds of digits.
std::string fmt0(double x);
// Display format "0.0".
std::string fmt1(double x);
// Display format "0.00".
std::string fmt2(double x);
// Display format "0.00E+00": two decimals, the exponent signed with at least two digits.
std::string fmtE(double x);
// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
long long roundEven(double x);

} // namespace tavo
