#pragma once
// The numbers a measurement reads off one analyzed frame: levels from the time samples, and
// the fundamental, distortion and noise from the power spectrum, as the usual standards define
// them (IEC 60268-3 / AES17 for THD, THD+N and SINAD, IEEE 1241 for ENOB):
// - RMS, peak (largest |x|), crest factor (peak / RMS) and DC (mean) of the frame's samples;
// - the fundamental: the strongest line above the DC lobe; its frequency refined to far below
//   a line by the peak of the frame's Blackman-Harris-weighted Fourier transform; its level
//   the RMS of its lobe's lines;
// - THD: RMS of harmonics 2 … 10 (those within the analyzed band) over the fundamental's RMS;
//   THD+N: RMS of everything in the band but DC and the fundamental over the RMS of all in the
//   band but DC; SINAD = −20·log10(THD+N); SNR: the fundamental's power over the noise's
//   (everything but DC, fundamental and harmonics); SFDR: the fundamental over the strongest
//   other line; ENOB = (SINAD − 1.76) / 6.02.
// The band is the analyzed lines 0 … K. A line's power stands for the mean square
// P / (2·mean(w²)) of the signal's part it holds, so a component's lines sum to its power
// whatever the window. A component takes its window's lobe and the skirt beyond it that keeps
// falling away from it; lines taken by DC, the fundamental or the harmonics hold no noise
// reading: the noise there is taken at the mean of the other lines (IEEE 1241).
// A reading that cannot be made (silence, no fundamental, no noise line left) is empty.

#include <optional>

namespace tavo {

// What the readings need of the analysis window w of N points.
struct WindowSums {
    double meanSquare = 1; // mean of w²
    int lobe = 2;          // lines either side of a component's line that hold it
};
WindowSums windowSums(const double* w, int n);

struct ChannelReadings {
    std::optional<double> rms, peak, crest, dc;   // volts (crest: a ratio)
    std::optional<double> frequency;              // Hz
    std::optional<double> level;                  // the fundamental's RMS, volts
    std::optional<double> thd, thdn;              // ratios (× 100 for per cent)
    std::optional<double> sinad, snr, sfdr, enob; // dB, dB, dB, bits
};

// Readings of one channel: x its N samples (sampling frequency n·df), p its power spectrum
// lines 0 … k as the analysis forms it with window sums ws, the mean of frames frames' power
// spectra (1 for a single frame's).
ChannelReadings readChannel(const double* x, int n, const double* p, int k, double df,
                            const WindowSums& ws, int frames = 1);

// The frequency of the strongest sine near guess (Hz) in the N samples x, at sampling
// frequency fs: the peak of their Blackman-Harris-weighted Fourier transform, found by
// Newton's method from guess. Empty when the search leaves the neighborhood of guess.
std::optional<double> refinedFrequency(const double* x, int n, double fs, double guess);

} // namespace tavo
