#pragma once
// Fractional-octave smoothing of a line spectrum: every line k ≥ 1 is replaced by the mean over
// the lines whose frequencies lie within 1/(2b) octave either side of it (b = 1, 3, 6, 12, 24
// or 48), the band cut short at the last line; line 0 is kept. Magnitudes are averaged as
// powers, complex values (a transfer function) as complex numbers. Only frequency ratios
// matter, so the lines' spacing does not enter.
//
// The band moves up monotonically with k, so the sums run as a sliding window; it is kept as
// two stacks of partial sums, never subtracting, so a quiet band beside a loud one keeps its
// precision.

#include <complex>
#include <cstddef>
#include <vector>

namespace tavo {

class OctaveSmoothing {
  public:
    // The fractions offered, b of 1/b octave.
    static constexpr int kFractions[] = {1, 3, 6, 12, 24, 48};

    // b: one of kFractions; any other positive value is taken as the nearest of them.
    explicit OctaveSmoothing(int fraction);
    int fraction() const { return fraction_; }

    // The band of line k (k ≥ 1) among lines 1 … lines: [first, last].
    std::size_t bandFirst(std::size_t k) const;
    std::size_t bandLast(std::size_t k, std::size_t lines) const;

    // out(k) = sqrt(mean over the band of magnitude²) for k = 0 … lines (out(0) = in(0)).
    void smoothMagnitude(const double* magnitude, std::size_t lines, double* out);
    // out(k) = mean over the band of power.
    void smoothPower(const double* power, std::size_t lines, double* out);
    // out(k) = mean over the band of the complex values.
    void smoothComplex(const std::complex<double>* values, std::size_t lines,
                       std::complex<double>* out);

  private:
    // The bands of lines 1 … lines (index k − 1) and the reciprocal of their widths, formed
    // once for each number of lines.
    void prepareBands(std::size_t lines);
    template <typename T>
    void slidingMeans(const T* in, std::size_t lines, T* out, std::vector<T>& suffix);

    int fraction_;
    double up_; // 2^(1/(2b))
    std::size_t bandLines_ = 0;
    std::vector<std::size_t> first_, last_;
    std::vector<double> perWidth_;
    std::vector<double> powers_, suffix_;
    std::vector<std::complex<double>> complexSuffix_;
};

} // namespace tavo
