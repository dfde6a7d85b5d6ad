#include "instrument/readings_follower.h"

#include "instrument/analyzer.h"
#include "live/audio_input.h"

namespace tavo {

bool FrameReadingsFollower::follow(const Analyzer& a) {
    if (a.framecount == seen_) return false;
    seen_ = a.framecount;
    const int n = a.npoint;
    const double fs = n * a.df;
    // Without averaging each frame stands alone; a new average (its count back at 1) starts
    // the readings afresh; a frame analyzed while the average is held joins nothing.
    const double count = a.avgon ? a.avgcount : 0;
    const bool joined = a.avgon && count > seenCount_ && count > 1;
    const bool held = a.avgon && count == seenCount_ && count > 0;
    seenCount_ = count;
    if (held) return false;
    // The source's scale: a live input's full scale, a sound file's ±1 V and word length.
    for (int ch = 0; ch < 2; ++ch) {
        const auto c = static_cast<std::size_t>(ch);
        SignalScale scale;
        if (a.source == "live" && a.liveinput)
            scale.fullScale = a.liveinput->fullScale(ch);
        else if (a.source == "file")
            scale = {a.filefullscale[c], a.filebits[c]};
        average_.setScale(ch, scale);
    }
    if (!joined) average_.clear();
    average_.add(a.wave.column(0), a.wave.column(1), n, fs);
    return true;
}

} // namespace tavo
