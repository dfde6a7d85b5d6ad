#pragma once
// A measuring stimulus (noise or a sweep) played on the output beside the generators: the
// window side says what to play and on which side, the audio side adds it to each block the
// generators fill. A change starts the stimulus afresh from its first sample.

#include "live/stimulus_synth.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace tavo {

struct StimulusOutput {
    bool on = false;
    StimulusSetting setting; // its rate is the output's
    bool left = true, right = true;
    bool operator==(const StimulusOutput&) const = default;
};

class StimulusPlayer {
  public:
    // Window side: what to play from the next block on.
    void set(const StimulusOutput& output);
    StimulusOutput output() const;

    // Audio side: adds the stimulus to frames stereo frames (left, right) in full-scale units
    // of voltsFullScale volts, at rate samples a second.
    void mix(float* interleaved, std::size_t frames, double rate, double voltsFullScale);

  private:
    mutable std::mutex mutex_;
    StimulusOutput wanted_;
    bool changed_ = false;
    // Audio side only.
    StimulusOutput playing_;
    std::unique_ptr<StimulusSynth> synth_;
    std::vector<double> block_;
};

} // namespace tavo
