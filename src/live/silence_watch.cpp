/*
 * Keeps the ring position, the time it last changed and the time of the last look; silent compares
 * both times against the limit.
 */
#include "live/silence_watch.h"

namespace tavo {

void SilenceWatch::restart(std::int64_t written, Clock::time_point now) {
    written_ = written;
    moved_ = looked_ = now;
}

bool SilenceWatch::silent(std::int64_t written, Clock::time_point now) {
    const bool away = now - looked_ > limit_;
    looked_ = now;
    if (written != written_ || away) {
        written_ = written;
        moved_ = now;
        return false;
    }
    return now - moved_ > limit_;
}

} // namespace tavo
