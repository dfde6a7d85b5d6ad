#pragma once
// The analysis windows the Analysis menu offers beside the panel's RECT, HANI and FORC, as
// values over an N-point frame, and the two figures that make a windowed spectrum read true:
// the coherent gain (a sine's line is its amplitude times this) and the equivalent noise
// bandwidth (a noise line holds its density times this many line spacings).
//
// Every window is periodic, as HANI is: its weights are those of an N + 1 point symmetric
// window with the last point left off, so the period is N and point N/2 is the centre.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace tavo {

enum class WindowShape {
    Hamming,        // 0.54 − 0.46 cos
    BlackmanHarris, // 4 terms, sidelobes below −92 dB
    FlatTop,        // 5 terms, ISO 18431-2: flat to 0.01 dB between two lines
    Kaiser,         // I0(β √(1 − r²)) / I0(β), with β chosen
};

// Blackman-Harris' four terms a0 … a3 of Σ (−1)^k a_k cos(2π k i / N).
inline constexpr std::array<double, 4> kBlackmanHarris{0.35875, 0.48829, 0.14128, 0.01168};

// The Kaiser β values the Analysis menu offers.
inline constexpr double kKaiserBetas[] = {2, 5, 8.6, 12};

// The periodic cosine-sum window Σ (−1)^k a_k cos(2πki/n) of the terms a_0 … a_{terms−1}
// over the n points (Hamming, Blackman-Harris and flat-top are such windows).
void fillCosineWindow(const double* a, std::size_t terms, double* w, std::size_t n);
// The panel's HANI window: (1 − cos(2πi/n)) / 2 over the n points.
void fillHanning(double* w, std::size_t n);
// Writes the n weights of shape into w (beta serves Kaiser only).
void fillWindow(WindowShape shape, double beta, double* w, std::size_t n);
// The same weights as a vector.
std::vector<double> windowValues(WindowShape shape, double beta, std::size_t n);
// The name the window goes by on the panel and in the menu: "Hamming", "Blackman-Harris",
// "Flat-top", "Kaiser 8.6".
std::string windowName(WindowShape shape, double beta);

// Mean of the n weights w: the factor by which the window scales a sine's line.
double coherentGain(const double* w, std::size_t n);
// Equivalent noise bandwidth of the n weights w in lines: n Σw² / (Σw)². A line of the power
// spectrum holds noise density × enbw × df (after dividing by the coherent gain squared).
double enbw(const double* w, std::size_t n);

// Amplitude correction: a window scales a sine's line by its mean weight (the coherent gain),
// so dividing the lines by it makes the line read the sine's amplitude. Divides lines 0 …
// lines − 1 of re and im by the coherent gain of the n weights w; a window without a positive
// mean leaves them as they are.
void correctAmplitude(const double* w, std::size_t n, double* re, double* im, std::size_t lines);

// The modified Bessel function of the first kind, order 0.
double besselI0(double x);

} // namespace tavo
