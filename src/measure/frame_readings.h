#pragma once
// The readings of the analyzer's current frame for both channels and the pair: each channel's
// levels from its samples (the time average's with TIME averaging) and its fundamental,
// distortion and noise from its power spectrum (the average's with "pwr sp" averaging), as
// signal_readings defines them; for the pair, ChB's phase relative to ChA at ChA's fundamental
// and ChB's delay after ChA from the peak of their cross-correlation, interpolated between
// samples.

#include "analysis/fft_plan.h"
#include "measure/signal_readings.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace tavo {

class Analyzer;

struct FrameReadings {
    std::array<ChannelReadings, 2> channel;
    std::optional<double> phase; // degrees, ChB − ChA, −180 … 180
    std::optional<double> delay; // seconds, positive when ChB lags ChA
};

class FrameMeter {
  public:
    FrameReadings read(const Analyzer& a);

  private:
    std::unique_ptr<FftPlan> plan_;
    std::vector<double> correlation_;
};

} // namespace tavo
