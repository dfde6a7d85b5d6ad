#pragma once
// Cuts a recording into frames of N points, one frame start every hop points from a first
// point on, holding only one frame: the recording may be of any length.

#include "cli/sample_stream.h"

#include <vector>

namespace tavo::cli {

class FrameCutter {
  public:
    // first feeds ChA (and ChB when it has two channels); second, when given, feeds ChB.
    // A channel that no file feeds stays zero.
    FrameCutter(SampleStream& first, SampleStream* second, long long npoint, long long hop,
                long long start);
    // Copies the next frame into a and b (N points each); false when the recording holds no
    // further complete frame or a file failed (see failure()).
    bool next(double* a, double* b);
    // The message of the file that failed; empty when the recording simply ended.
    std::string failure() const;
    // Points taken from the recording so far.
    long long consumed() const { return consumed_; }

  private:
    // Reads count points into a and b at offset; false when the recording ended first.
    bool read(std::size_t offset, std::size_t count);
    bool skip(long long count);

    SampleStream& first_;
    SampleStream* second_;
    std::size_t n_, hop_;
    long long start_;
    bool started_ = false;
    long long consumed_ = 0;
    std::vector<double> a_, b_, scratch_;
};

} // namespace tavo::cli
