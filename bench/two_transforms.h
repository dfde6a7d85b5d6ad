#pragma once
// The peer the long-frame benchmarks measure against in the same run: two bare FFTW real
// transforms of n points, planned as the engine plans (FFTW_ESTIMATE) — the least any
// two-channel analysis of a frame must do.

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>

class TwoTransforms {
  public:
    explicit TwoTransforms(int n)
        : in_(fftw_alloc_real(static_cast<std::size_t>(n))),
          out_(fftw_alloc_complex(static_cast<std::size_t>(n / 2 + 1))),
          plan_(fftw_plan_dft_r2c_1d(n, in_, out_, FFTW_ESTIMATE)), n_(n) {
        for (int i = 0; i < n; ++i) in_[i] = (i % 7) * 0.1;
    }
    ~TwoTransforms() {
        fftw_destroy_plan(plan_);
        fftw_free(in_);
        fftw_free(out_);
    }
    TwoTransforms(const TwoTransforms&) = delete;
    TwoTransforms& operator=(const TwoTransforms&) = delete;
    void run() {
        fftw_execute(plan_);
        benchmark::DoNotOptimize(out_[n_ / 2][0]);
        fftw_execute(plan_);
        benchmark::DoNotOptimize(out_[n_ / 2][0]);
        benchmark::ClobberMemory();
    }

  private:
    double* in_;
    fftw_complex* out_;
    fftw_plan plan_;
    int n_;
};

inline double secondsOf(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}
