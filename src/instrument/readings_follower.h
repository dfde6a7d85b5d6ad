#pragma once
// The Measurements panel's readings of the analyzer's frames.

#include "measure/frame_readings.h"

namespace tavo {

class Analyzer;

// Follows the analyzer's frames for the window: every frame it analyzes joins the readings;
// they start afresh with each new average (with every frame while averaging is off) and
// whenever the frame's length or sampling frequency changes; a frame analyzed while the
// average is held joins nothing. The scale is the source's: a live input's full scale, a
// sound file's ±1 V and word length, none for text and the generators.
class FrameReadingsFollower {
  public:
    // Takes the analyzer's newest frame if it analyzed one since the last call; true then.
    bool follow(const Analyzer& a);
    ReadingsAverage& average() { return average_; }
    const ReadingsAverage& average() const { return average_; }
    FrameReadings readings() const { return average_.readings(); }

  private:
    ReadingsAverage average_;
    unsigned long long seen_ = 0;
    double seenCount_ = 0;
};

} // namespace tavo
