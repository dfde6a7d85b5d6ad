#pragma once
// What the sound output plays for the generator panel.

#include "live/generator_synth.h"

namespace tavo {

class Analyzer;

// What the generator panel of the analyzer currently asks for.
GeneratorSettings generatorSettings(const Analyzer& a);

} // namespace tavo
