#pragma once
// Samples of two channels written to a temporary file without a name, then mapped for
// reading: how a text data file of any length is held without holding it in memory. Each
// channel is one run of doubles (ChA, then ChB); points never written read as zero.

#include "files/file_descriptor.h"
#include "files/mapped_file.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tavo {

class SampleSpool {
  public:
    // Creates the file for `points` points of both channels in the temporary folder.
    explicit SampleSpool(std::int64_t points);
    SampleSpool(const SampleSpool&) = delete;
    SampleSpool& operator=(const SampleSpool&) = delete;

    // 0, or the code shown after "Error " once creating or writing failed.
    int error() const { return error_; }
    std::int64_t points() const { return points_; }
    // Stores point i (0 … points − 1) of channel ch (0 or 1). Points of one channel are
    // written fastest in ascending order.
    void put(int ch, std::int64_t i, double v);
    // Writes out what is pending and maps the file; null (error() set) on a failure.
    std::unique_ptr<MappedFile> finish();

  private:
    void flush(int ch);
    void fail(int err);

    struct Pending {
        std::int64_t first = 0; // point index of values[0]
        std::vector<double> values;
    };
    std::int64_t points_;
    Descriptor fd_;
    std::array<Pending, 2> pending_;
    int error_ = 0;
};

} // namespace tavo
