#pragma once
// An FFTW plan pair for real frames of one length: the forward transform of N real points
// into N/2 + 1 complex lines and the inverse back, sharing one aligned buffer pair. Plans are
// made with FFTW_ESTIMATE, so a recording gives the same numbers to the last digit on every
// run and making a plan costs no measuring.

#include <complex>
#include <cstddef>
#include <string>

namespace tavo {

class FftPlan {
  public:
    // n: a power of two, 2 or more.
    explicit FftPlan(std::size_t n);
    ~FftPlan();
    FftPlan(const FftPlan&) = delete;
    FftPlan& operator=(const FftPlan&) = delete;

    std::size_t size() const { return n_; }
    // N real points: the forward transform's input and the inverse transform's output.
    double* points() { return real_; }
    // N/2 + 1 complex lines: the forward transform's output and the inverse's input.
    std::complex<double>* lines() { return lines_; }

    // lines ← Σ points(i)·e^(−j2πki/N) for k = 0 … N/2.
    void forward();
    // points ← Σ over all N lines of line(k)·e^(+j2πki/N), the upper half being the mirror
    // (complex conjugate) of the lower; the imaginary parts of lines 0 and N/2 are ignored.
    // The inverse overwrites lines.
    void inverse();

  private:
    std::size_t n_;
    double* real_ = nullptr;
    std::complex<double>* lines_ = nullptr;
    void* forward_ = nullptr;
    void* inverse_ = nullptr;
};

// The version of the FFTW library the program runs with, such as "3.3.10".
std::string fftLibraryVersion();

} // namespace tavo
