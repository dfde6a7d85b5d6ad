#pragma once
// What one record of a channel's samples tells of its tone, as the usual standards define the
// readings (AES17 and IEC 60268-3 for THD, THD+N and SINAD, IEEE 1241 for the sine fit and
// ENOB), independent of how the screens window and average the frames:
// - the fundamental: the strongest tonal component from three periods in the record up to
//   fs/2, found on a Blackman-Harris spectrum of the record and refined by a four-parameter
//   sine fit to the samples (frequency, amplitude, phase, offset);
// - the residual: the samples with the fitted offset and fundamental taken out, in the time
//   domain; its power within the measurement band (optionally weighted) is the N of THD+N;
// - the harmonics 2 … (up to the band's top, at least the 10th, at most the 100th), aliased
//   ones included, each where its frequency folds into the band: fitted with the fundamental
//   where the record holds few periods, otherwise read from the residual's spectrum through a
//   seven-term cosine window (sidelobes 180 dB down) as the power of each one's lobe above the
//   noise beside it;
// - the noise: the residual's band power less the harmonics';
// - the strongest spur: the residual's strongest component in the band, by its lobe's power.
// A record holds a tone when the fitted sine stands kToneMargin dB above the residual's power
// in one line of the record beside it (the median line within 64 lines of the record either side);
// otherwise every tone reading is "not measurable", with the reason. Where the strongest spur
// is a second tone no more than 20 dB down, the pair's intermodulation is read too.

#include "analysis/fft_plan.h"
#include "analysis/window_shapes.h"
#include "measure/intermodulation.h"
#include "measure/measurement_band.h"

#include <complex>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavo {

// A tone must stand this far above the residual's power in a line of the record (dB).
inline constexpr double kToneMargin = 25;
// The fewest periods of the tone a record must hold.
inline constexpr double kLeastPeriods = 3;
// The highest harmonic order any reading counts.
inline constexpr int kHighestHarmonic = 100;

// Why a record's tone readings cannot be made, as RecordTone::failure and the JSON's
// not_measurable say it.
namespace notmeasurable {
inline constexpr const char* kTooShort = "the record is too short";
inline constexpr const char* kNotFinite = "the samples are not finite";
inline constexpr const char* kOnlyDc = "no signal but DC";
inline constexpr const char* kNoTone = "no tone below fs/2";
inline constexpr const char* kBelowLowest =
    "the strongest component lies below three periods of the record";
inline constexpr const char* kNoFit = "the sine fit does not converge";
inline constexpr const char* kTooFewPeriods =
    "the tone holds fewer than three periods of the record";
inline constexpr const char* kUnderNoise = "no tone stands 25 dB above the noise beside it";
// Records that held a tone were too few among those averaged.
inline constexpr const char* kTooFewTones = "no tone";
} // namespace notmeasurable

// The powers (mean squares, V²) one record gives; summed over records, they make the readings.
struct RecordTone {
    // The record's levels, whatever it holds: the sum and square sum of its samples, its
    // largest magnitude.
    double sum = 0, squares = 0, peak = 0;
    std::string failure;  // why the record holds no tone; empty when it holds one
    double frequency = 0; // Hz
    double fundamental = 0;
    struct Harmonic {
        int order = 0;
        double frequency = 0; // Hz, where it lies in the record (folded when aliased)
        double power = 0;
        double gain = 1; // the weighting's power gain there
    };
    std::vector<Harmonic> harmonics; // those in the band
    double residual = 0;             // in the band, weighted
    double residualFull = 0;         // 0 … fs/2 without DC, unweighted (ENOB)
    double noise = 0;                // in the band, weighted, the harmonics taken out
    double spur = 0;                 // the strongest other component in the band
    std::complex<double> phasor;     // the fundamental: cosine − j·sine at the record's centre
    RecordImd imd;                   // a two-tone signal's intermodulation
};

// Finds and measures the tone in records of samples; keeps the transforms it needs.
class ToneAnalysis {
  public:
    ToneAnalysis();
    RecordTone analyze(const double* x, int n, double fs, const MeasurementBand& band);
    // The fundamental's phasor of x at omega (radians per sample), no frequency refined.
    std::complex<double> phasorAt(const double* x, int n, double omega);

  private:
    // A periodic cosine window, Σ (−1)^k a_k cos(2πki/n), and its values at one length.
    struct Window {
        std::vector<double> terms;
        std::vector<double> values;
        double sum = 0, squares = 0;
        void fit(std::size_t n);
    };
    FftPlan& plan(std::size_t size);
    // The line powers of the record less its mean: rectangular (`plain`) and times the window
    // (`shaped`), over the lines 0 … size/2 of the power of two from n.
    void lineSpectra(const double* x, int n, const Window& window, std::vector<double>& plain,
                     std::vector<double>& shaped);
    std::map<std::size_t, std::unique_ptr<FftPlan>> plans_;
    std::vector<double> residual_, plain_, shaped_;
    // The search's and the weighted fit's window, four-term Blackman-Harris (92 dB), and the
    // residual's, seven terms (180 dB).
    Window coarse_, fine_;
};

} // namespace tavo
