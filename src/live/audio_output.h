#pragma once
// A stereo sound output that plays the two generators (A left, B right) and a measuring
// stimulus beside them.

#include "live/generator_synth.h"
#include "live/stimulus_player.h"

#include <string>

namespace tavo {

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // The generator settings to play from now on.
    virtual void setGenerators(const GeneratorSettings& settings) = 0;
    // The stimulus to play beside them from now on.
    virtual void setStimulus(const StimulusOutput& stimulus) = 0;
    // The device's description, as the user knows it.
    virtual std::string deviceName() const = 0;
    // Why the output stopped working; empty while it works.
    virtual std::string fault() const = 0;
    // Stops playing.
    virtual void stop() = 0;
};

} // namespace tavo
