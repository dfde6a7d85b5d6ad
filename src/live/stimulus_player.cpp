/*
 * Hands a stimulus from the window side to the audio side. set records the wanted output and a
 * change flag under the lock. mix adopts the change at the next block and builds a new synthesiser
 * at the output's rate.
 */
#include "live/stimulus_player.h"

#include <algorithm>

namespace tavo {

void StimulusPlayer::set(const StimulusOutput& output) {
    const std::lock_guard lock(mutex_);
    // An equal setting leaves the flag clear, so the stimulus that is playing does not restart.
    if (output == wanted_) return;
    wanted_ = output;
    changed_ = true;
}

StimulusOutput StimulusPlayer::output() const {
    const std::lock_guard lock(mutex_);
    return wanted_;
}

void StimulusPlayer::mix(float* interleaved, std::size_t frames, double rate,
                         double voltsFullScale) {
    {
        const std::lock_guard lock(mutex_);
        if (changed_) {
            playing_ = wanted_;
            changed_ = false;
            synth_.reset();
        }
    }
    // A full scale that is zero, negative or NaN also plays nothing.
    if (!playing_.on || !(voltsFullScale > 0) || (!playing_.left && !playing_.right)) return;
    if (!synth_) {
        // The noise period is made here, once per change, on the audio side.
        StimulusSetting s = playing_.setting;
        s.rate = rate;
        synth_ = std::make_unique<StimulusSynth>(s);
    }
    block_.resize(frames);
    synth_->render(block_.data(), frames);
    for (std::size_t n = 0; n < frames; ++n) {
        const auto v = static_cast<float>(block_[n] / voltsFullScale);
        if (playing_.left) interleaved[2 * n] += v;
        if (playing_.right) interleaved[2 * n + 1] += v;
    }
}

} // namespace tavo
