#pragma once
// Parts of the toolkit's drawing (filling and blending pictures) use the processor's wide
// vector instructions and may leave the upper halves of the vector registers in use. Plain
// SSE arithmetic that follows (the analysis, built for any x86-64) then runs several times
// slower on many processors until the halves are cleared: measured here, the Fast transform
// after rasterising a screen took 126 µs instead of 35 µs.

namespace tavo::ui {

// Clears the upper halves (vzeroupper) where the processor has them; otherwise does nothing.
// The window calls it before every engine handler (the toolkit draws in many places, but
// engine work always starts from a handler), and a plotting area before its own pixel code
// follows the toolkit's filling or painting.
void clearWideVectorState();

} // namespace tavo::ui
