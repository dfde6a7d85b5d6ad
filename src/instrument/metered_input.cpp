/*
 * Hands the level meters the analyzer's live input while the source is live, null otherwise.
 */
#include "instrument/metered_input.h"

#include "instrument/analyzer.h"

namespace tavo {

const AudioInput* meteredInput(const Analyzer& a) {
    return a.source == "live" ? a.liveinput : nullptr;
}

} // namespace tavo
