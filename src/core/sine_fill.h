#pragma once
// A sine generator's frame filled in blocks: out[n] = amp·sin(omega·(t − dt·(last − n))) / unit
// for n = 0 … last. Each block of 64 points starts from that expression evaluated exactly and
// steps by the angle-sum rule with the per-frame sines and cosines of j·omega·dt, so a frame
// of N points costs about N/32 + 128 calls of sin/cos instead of N. The values agree with the
// point-by-point expression within a few units of the last place of the angle.

namespace tavo {

void fillSine(double* out, int last, double amp, double omega, double t, double dt, double unit);

} // namespace tavo
