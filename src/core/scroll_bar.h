#pragma once
// A scroll bar as a toolkit has it: setting its value, or moving its minimum or maximum past
// the value, runs the change handler exactly when the value changes, nested runs included.

#include <functional>

namespace tavo {

class ScrollBar {
  public:
    ScrollBar() = default;
    ScrollBar(int min, int max, int value) : min_(min), max_(max), value_(value) {}
    ScrollBar(const ScrollBar&) = delete;
    ScrollBar& operator=(const ScrollBar&) = delete;

    int value() const { return value_; }
    int min() const { return min_; }
    int max() const { return max_; }

    // Sets the value (clamped into min..max); runs the change handler if it differs.
    void setValue(int v);
    // Moves the minimum; a value below it is raised to it, running the handler.
    void setMin(int v);
    // Moves the maximum; a value above it is lowered to it, running the handler.
    void setMax(int v);
    // Runs the change handler as the toolkit would after a change (used by handlers that
    // call another bar's change handler directly).
    void change() const {
        if (onChange) onChange();
    }

    int smallChange = 1;
    int largeChange = 1;
    bool enabled = true;
    bool visible = true;
    std::function<void()> onChange;

  private:
    int min_ = 0, max_ = 32767, value_ = 0;
};

} // namespace tavo
