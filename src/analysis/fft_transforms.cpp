#include "analysis/fft_transforms.h"

#include <complex>

namespace tavo {

void fftLines(FftPlan& plan, const double* x, const double* w, std::size_t k, double* re,
              double* im) {
    const std::size_t n = plan.size();
    double* in = plan.points();
    for (std::size_t i = 0; i < n; ++i) in[i] = x[i] * w[i];
    plan.forward();
    const std::complex<double>* X = plan.lines();
    // N is a power of two, so multiplying by 1/N is exact: the same numbers as dividing.
    const double inv = 1.0 / static_cast<double>(n);
    // FFTW sums x·e^(−j2πki/N): the cosine sums are the real parts, the sine sums the negated
    // imaginary parts.
    re[0] = X[0].real() * inv;
    im[0] = -X[0].imag() * inv;
    for (std::size_t j = 1; j <= k; ++j) {
        re[j] = X[j].real() * inv * 2;
        im[j] = -X[j].imag() * inv * 2;
    }
}

void fftCosineSineSums(FftPlan& plan, double a0, const double* a, const double* b, double bSign,
                       std::size_t k, double* out) {
    const std::size_t n = plan.size();
    std::complex<double>* Y = plan.lines();
    // The inverse transform adds every line with its mirror, 2·Re(Y·e^(+jθ)) = 2·Y.re·cos θ −
    // 2·Y.im·sin θ: each line enters halved, its sine part negated.
    Y[0] = a0;
    for (std::size_t j = 1; j <= k; ++j) Y[j] = {a[j] / 2, b == nullptr ? 0.0 : -bSign * b[j] / 2};
    for (std::size_t j = k + 1; j <= n / 2; ++j) Y[j] = 0;
    plan.inverse();
    const double* r = plan.points();
    for (std::size_t i = 0; i < n; ++i) out[i] = r[i];
}

} // namespace tavo
