#pragma once
// What a spectrogram column holds for each line. Its value: the power spectrum of ChA or ChB
// (as the analysis forms it), or the coherence of the pair (0 … 1). Its level, as shown and
// written: the power in dB (10·log10, as the SPEC screen's logarithmic scale reads it), the
// coherence as it is. A column may stand for one frame or for the mean spectra of several;
// columns hold values, so a column costs no logarithm until a level is read from it.

#include <string>
#include <vector>

namespace tavo {

enum class SpectrogramSignal { ChA, ChB, Coherence };

// "ChA", "ChB", "COH".
const char* signalName(SpectrogramSignal signal);

// Running sums of the power spectra of both channels and their cross spectrum, lines
// 0 … lines − 1, over the frames added since the last reset.
class SpectrumSum {
  public:
    void reset(int lines);
    // Adds one frame's power spectra pa, pb and cross spectrum cre + j·cim (ChA times the
    // conjugate of ChB). Arrays the signal does not use may be null.
    void add(const double* pa, const double* pb, const double* cre, const double* cim);
    int lines() const { return lines_; }
    int frames() const { return frames_; }
    // The values of the mean spectra into out (lines() values): a channel's mean power, or
    // |mean cross|² / (mean pa · mean pb) (not a number where a channel has no power).
    // Nothing is written before the first frame.
    void values(SpectrogramSignal signal, double* out) const;
    // The same as levels.
    void levels(SpectrogramSignal signal, double* out) const;

  private:
    int lines_ = 0, frames_ = 0;
    std::vector<double> pa_, pb_, cre_, cim_;
};

// The values and the levels of a single frame: what a SpectrumSum of that frame alone gives.
void frameValues(SpectrogramSignal signal, const double* pa, const double* pb, const double* cre,
                 const double* cim, int lines, double* out);
void frameLevels(SpectrogramSignal signal, const double* pa, const double* pb, const double* cre,
                 const double* cim, int lines, double* out);

// The level of a value: dB of a power (−∞ for none), a coherence as it is.
double levelOf(SpectrogramSignal signal, double value);
void levelsOf(SpectrogramSignal signal, const double* values, int lines, double* out);

} // namespace tavo
