/*
 * Copies the analyzer's two generator slots (power, shape, frequency, amplitude) into the settings
 * the sound output plays.
 */
#include "instrument/generator_settings.h"

#include "instrument/analyzer.h"

namespace tavo {

GeneratorSettings generatorSettings(const Analyzer& a) {
    GeneratorSettings s;
    for (std::size_t i = 0; i < 2; ++i) {
        // Only the exact text "ON" turns a slot on.
        s[i].on = a.genpower[i] == "ON";
        s[i].shape = a.genshape(static_cast<int>(i));
        s[i].freq = a.genfreq[i];
        s[i].amp = a.genamp[i];
    }
    return s;
}

} // namespace tavo
