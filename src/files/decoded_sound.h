#pragma once
// A sound file that libsndfile cannot seek exactly (Vorbis, Opus, GSM 6.10, ADPCM…), decoded
// once from its start into a SampleSpool: a whole recording then reads its samples where they
// lie, as it reads a text file's, and every frame holds what a reading from the start gives.

#include "files/mapped_file.h"
#include "files/sound_file.h"

#include <cstdint>
#include <memory>

namespace tavo {

class Host;

struct DecodedSound {
    std::unique_ptr<MappedFile> map; // the spool, mapped; null when the decoding failed
    int error = 0;          // the code after "Error " (fileerror::kOverflow for a sample that is
                            // no finite number), 0 when all went well or the user stopped it
    bool cancelled = false; // the user stopped it (Esc)
};

// Decodes points 0 … points − 1 of sound (nothing read from it yet) into a new spool in the
// temporary folder: channel 0, and channel 1 of a stereo file. Asks host now and then whether
// the user wants it stopped.
DecodedSound decodeSound(SoundFile& sound, std::int64_t points, Host& host);

} // namespace tavo
