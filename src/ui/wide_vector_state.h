#pragma once
// Parts of the toolkit's drawing (filling and blending pictures) use the processor's wide
// vector instructions and may leave the upper halves of the vector registers in use. Plain
// SSE arithmetic that follows (the analysis, built for any x86-64) then runs several times
// slower on many processors until the halves are cleared: measured here, the Fast transform
// after rasterising a screen took 126 µs instead of 35 µs.

namespace tavo::ui {

// Clears the upper halves (vzeroupper) where the processor has them; otherwise does nothing.
// Called after the toolkit has drawn and before engine work.
void clearWideVectorState();

} // namespace tavo::ui
