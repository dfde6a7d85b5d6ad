#pragma once
// The four memories for reference traces: which hold a trace, which are shown, which one (if
// any) the live screen is divided by, the colour each is drawn in, and a text form of a slot
// for the remembered settings.

#include "core/rgb.h"
#include "measure/reference_trace.h"

#include <array>
#include <string>
#include <string_view>

namespace tavo {

class ReferenceTraces {
  public:
    static constexpr int kSlots = 4;

    // Whether slot holds a trace; false for a slot outside 0 … kSlots − 1.
    bool used(int slot) const;
    // Whether slot's trace is drawn over the screens.
    bool shown(int slot) const;
    // The trace in slot (an empty trace for a free or unknown slot).
    const ReferenceTrace& trace(int slot) const;
    // The fixed colour of slot, apart from the colours the screens already use.
    Rgb colour(int slot) const;
    // The slot the live screen is shown as a difference to; −1 for none.
    int difference() const { return difference_; }
    // The first free slot; −1 when all are taken.
    int freeSlot() const;

    // Puts t into the first free slot, shown; returns the slot, or −1 (nothing changed) when
    // all are taken.
    int store(ReferenceTrace t);
    // Puts t into slot in place of what it held, shown; a difference to that slot ends.
    void replace(int slot, ReferenceTrace t);
    // Frees slot; a difference to it ends.
    void remove(int slot);
    // Renames slot's trace (line breaks become blanks); false, nothing changed, for an empty
    // name or a free slot.
    bool rename(int slot, std::string name);
    // Shows or hides slot's trace.
    void setShown(int slot, bool shown);
    // Makes slot the divisor of the live screen (ending any other); −1, or a free slot, for none.
    void setDifference(int slot);

    // The text the settings keep for slot: its shown flag, its name and its file text; empty
    // for a free slot.
    std::string settingsText(int slot) const;
    // Fills slot from a settings text; false, slot left free, when the text is damaged.
    bool restore(int slot, std::string_view text);

  private:
    struct Slot {
        bool used = false;
        bool shown = false;
        ReferenceTrace trace;
    };
    static bool valid(int slot) { return slot >= 0 && slot < kSlots; }
    Slot& at(int slot) { return slots_[static_cast<std::size_t>(slot)]; }
    const Slot& at(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }

    std::array<Slot, kSlots> slots_{};
    int difference_ = -1;
};

} // namespace tavo
