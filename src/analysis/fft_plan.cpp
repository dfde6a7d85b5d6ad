#include "analysis/fft_plan.h"

#include <fftw3.h>
#include <mutex>
#include <new>
#include <string>

namespace tavo {

namespace {

// FFTW's planner keeps state of its own and may be entered by one thread at a time; the
// transforms themselves may run concurrently.
std::mutex& plannerLock() {
    static std::mutex lock;
    return lock;
}

fftw_complex* asFftw(std::complex<double>* p) {
    // std::complex<double> is laid out as double[2], as fftw_complex is.
    return reinterpret_cast<fftw_complex*>(p);
}

} // namespace

FftPlan::FftPlan(std::size_t n) : n_(n) {
    if (n < 2 || (n & (n - 1)) != 0) throw std::bad_array_new_length();
    const std::lock_guard<std::mutex> hold(plannerLock());
    real_ = fftw_alloc_real(n);
    lines_ = reinterpret_cast<std::complex<double>*>(fftw_alloc_complex(n / 2 + 1));
    if (real_ != nullptr && lines_ != nullptr) {
        const int size = static_cast<int>(n);
        forward_ = fftw_plan_dft_r2c_1d(size, real_, asFftw(lines_), FFTW_ESTIMATE);
        inverse_ = fftw_plan_dft_c2r_1d(size, asFftw(lines_), real_, FFTW_ESTIMATE);
    }
    if (forward_ == nullptr || inverse_ == nullptr) {
        if (forward_ != nullptr) fftw_destroy_plan(static_cast<fftw_plan>(forward_));
        if (inverse_ != nullptr) fftw_destroy_plan(static_cast<fftw_plan>(inverse_));
        fftw_free(real_);
        fftw_free(lines_);
        throw std::bad_alloc();
    }
    for (std::size_t i = 0; i < n; ++i) real_[i] = 0;
    for (std::size_t k = 0; k <= n / 2; ++k) lines_[k] = 0;
}

FftPlan::~FftPlan() {
    const std::lock_guard<std::mutex> hold(plannerLock());
    fftw_destroy_plan(static_cast<fftw_plan>(forward_));
    fftw_destroy_plan(static_cast<fftw_plan>(inverse_));
    fftw_free(real_);
    fftw_free(lines_);
}

void FftPlan::forward() {
    fftw_execute(static_cast<fftw_plan>(forward_));
}

void FftPlan::inverse() {
    fftw_execute(static_cast<fftw_plan>(inverse_));
}

std::string fftLibraryVersion() {
    // FFTW says "fftw-3.3.10-sse2-avx": the number between its name and the build's extras.
    const std::string said = fftw_version;
    const std::size_t start = said.find('-') + 1;
    return said.substr(start, said.find('-', start) - start);
}

} // namespace tavo
