#pragma once
// A spectrogram that follows the analyzer: a column of values for every frame it analyzes,
// made from the spectra the SPEC screen shows at that moment (averaged ones when averaging is on),
// timed by the frame's start on its source's clock. The ring keeps up to 2048 columns, as many
// as fit into 64 MiB at long frames (327 at N = 65536, where a column is 25,601 lines).

#include "measure/spectrogram_levels.h"
#include "measure/spectrogram_ring.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavo {

class Analyzer;

class SpectrogramFeed {
  public:
    static constexpr int kColumns = 2048;
    static constexpr std::size_t kBytes = std::size_t{64} << 20;

    // At most capacity columns, and no more than fit into bytes.
    explicit SpectrogramFeed(int capacity = kColumns, std::size_t bytes = kBytes)
        : capacity_(capacity), bytes_(bytes) {}
    // The signal of the columns to come; the ring restarts when it changes.
    void setSignal(SpectrogramSignal signal);
    SpectrogramSignal signal() const { return signal_; }
    // Takes the analyzer's newest frame if it analyzed one since the last call; true when a
    // column was added. The ring restarts when the frame's lines or their spacing change.
    bool follow(const Analyzer& a);
    // Forgets every column (the next frame starts a new ring).
    void clear();

    const SpectrogramRing& ring() const { return ring_; }
    double df() const { return df_; }
    int nline() const { return nline_; }

  private:
    SpectrogramSignal signal_ = SpectrogramSignal::ChA;
    int capacity_;
    std::size_t bytes_;
    int nline_ = -1;
    double df_ = 0;
    std::uint64_t seen_ = 0;
    SpectrogramRing ring_;
    std::vector<double> column_;
};

} // namespace tavo
