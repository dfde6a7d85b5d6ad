#pragma once
// Numeric helpers shared by the screens, the readouts and the saved files.

#include <string>

namespace tavo {

// x in three significant figures with an SI prefix ("1.5 k", "20.0m"), as the readouts print.
std::string fmtsi(double x);
// log10 of x, or -32767 for x <= 0.
double safelog10(double x);
// The phase of re + j·im in degrees, -180 … 180.
double phasedeg(double re, double im);

} // namespace tavo
