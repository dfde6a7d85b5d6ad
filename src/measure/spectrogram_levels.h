#pragma once
// What a spectrogram column holds for each line: the level of ChA or ChB in dB (10·log10 of
// the power spectrum, as the SPEC screen's logarithmic scale reads it), or the coherence of
// the pair (0 … 1). A column may stand for one frame or for the mean spectra of several.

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
    // The levels of the mean spectra into out (lines() values): dB of a channel's mean power
    // (−∞ for none), or |mean cross|² / (mean pa · mean pb) (not a number where a channel has
    // no power). Nothing is written before the first frame.
    void levels(SpectrogramSignal signal, double* out) const;

  private:
    int lines_ = 0, frames_ = 0;
    std::vector<double> pa_, pb_, cre_, cim_;
};

// The levels of a single frame: what a SpectrumSum of that frame alone gives.
void frameLevels(SpectrogramSignal signal, const double* pa, const double* pb, const double* cre,
                 const double* cim, int lines, double* out);

} // namespace tavo
