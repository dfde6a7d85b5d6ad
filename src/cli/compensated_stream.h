#pragma once
// A recording read with ChB's delay after ChA taken out, as the window's sources take it out:
// both channels (from one two-channel file, or one file each) go through a DelayCompensation,
// ChA keeping its recorded values, and every point comes out at its own position (the
// filter's latency is read ahead, and the end is completed with silence). The delay is given,
// or found in the first points of the recording ("auto"), which are kept for the analysis.

#include "cli/sample_stream.h"
#include "measure/delay_compensation.h"
#include "measure/delay_finder.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavo::cli {

class CompensatedStream : public SampleStream {
  public:
    // first feeds ChA (and ChB when it has two channels); second, when given, feeds ChB.
    CompensatedStream(SampleStream& first, SampleStream* second);

    // Finds ChB's delay in the first points (at most 65536); nothing when the channels do not
    // correlate clearly or the reading failed.
    std::optional<DelayFound> findDelay();
    // Takes out ChB's delay of delayMs (after ChA) from the first point on.
    void compensate(double delayMs);

    int channels() const override { return 2; }
    double rate() const override { return first_.rate(); }
    bool hasRate() const override { return first_.hasRate(); }
    std::size_t read(double* a, double* b, std::size_t n) override;
    const std::string& failure() const override;
    double progress() const override { return first_.progress(); }
    std::int64_t totalPoints() const override;
    std::string notice() const override { return first_.notice(); }

  private:
    // Reads up to n raw points of both channels after those read ahead; the number read.
    std::size_t raw(double* a, double* b, std::size_t n);

    SampleStream& first_;
    SampleStream* second_;
    std::unique_ptr<DelayCompensation> comp_;
    std::vector<double> aheadA_, aheadB_; // raw points read before the compensation began
    std::size_t aheadAt_ = 0;
    std::size_t dropped_ = 0; // leading outputs not yet dropped (the filter's lag)
    std::size_t tail_ = 0;    // silent points still to feed after the recording's end
    bool ended_ = false;
    std::vector<double> inA_, inB_, outA_, outB_;
};

} // namespace tavo::cli
