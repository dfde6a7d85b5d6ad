#pragma once
// Whether libsndfile seeks a sound file exactly: a read from any point then gives the samples
// a read from the start gives there. So it does for uncompressed samples in the common
// containers and for FLAC with a seek table; compressed codings (Vorbis, Opus, GSM 6.10,
// ADPCM, MP3…) and packed ones (24-bit PAF) may land beside the point or refuse it.

#include "files/wave_format.h"

namespace tavo {

// True when seeking in the file libsndfile opened as format (SF_FORMAT_… major | minor) from
// src is exact.
bool seeksExactly(int format, ByteSource& src);

// True when src holds a FLAC stream whose metadata has a seek table with a point in it.
bool flacHasSeekTable(ByteSource& src);

} // namespace tavo
