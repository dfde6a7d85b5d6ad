#pragma once
// The input the level meters read.

namespace tavo {

class Analyzer;
class AudioInput;

// The analyzer's live input while it is the source, else null.
const AudioInput* meteredInput(const Analyzer& a);

} // namespace tavo
