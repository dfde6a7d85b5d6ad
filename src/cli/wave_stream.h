#pragma once
// A WAVE file streamed point by point: the header is judged as the WAVE reader judges it,
// then the data chunk is decoded piece by piece.

#include "cli/sample_stream.h"
#include "files/file_bytes.h"
#include "files/wave_format.h"

#include <vector>

namespace tavo::cli {

class WaveStream : public SampleStream {
  public:
    // Opens and parses path; ok() tells whether the header was usable, failure() why not.
    explicit WaveStream(const std::string& path);
    bool ok() const { return failure_.empty(); }
    const WaveInfo& info() const { return info_; }

    int channels() const override { return info_.chans; }
    double rate() const override { return info_.rate; }
    std::size_t read(double* a, double* b, std::size_t n) override;
    const std::string& failure() const override { return failure_; }
    double progress() const override;
    std::int64_t totalPoints() const override { return info_.points; }

  private:
    void fail(int code);

    std::string path_;
    FileBytes bytes_;
    WaveInfo info_;
    std::int64_t done_ = 0; // points handed out so far
    std::vector<std::uint8_t> raw_;
    std::string failure_;
};

} // namespace tavo::cli
