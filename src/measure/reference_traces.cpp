/*
 * Keeps four slots, each with a used flag, a shown flag and a trace, plus the slot the live screen
 * is divided by. Changes to a slot's contents go through replace or remove, and both end a
 * difference to that slot. settingsText and restore carry a slot as "shown" or "hidden", a
 * newline, the name, a newline, then the trace's file text.
 */
#include "measure/reference_traces.h"

#include <algorithm>
#include <utility>

namespace tavo {

namespace {

// Light colours that stand out on the blue screen and differ from its cyan trace, grey frame,
// magenta trigger and yellow search lines.
constexpr std::array<Rgb, ReferenceTraces::kSlots> kColours{{
    {255, 255, 255}, // white
    {255, 160, 0},   // orange
    {144, 238, 144}, // light green
    {255, 160, 208}, // pink
}};

constexpr std::string_view kShown = "shown";
constexpr std::string_view kHidden = "hidden";

// Returned for a free or out-of-range slot, so callers always get a reference.
const ReferenceTrace& noTrace() {
    static const ReferenceTrace none;
    return none;
}

// A name on one line, as the settings text and the menus need it.
std::string oneLine(std::string name) {
    // Names must be one line because restore reads the name only up to the first '\n'.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return name;
}

} // namespace

bool ReferenceTraces::used(int slot) const {
    return valid(slot) && at(slot).used;
}

bool ReferenceTraces::shown(int slot) const {
    return used(slot) && at(slot).shown;
}

const ReferenceTrace& ReferenceTraces::trace(int slot) const {
    return used(slot) ? at(slot).trace : noTrace();
}

Rgb ReferenceTraces::colour(int slot) const {
    // A slot outside 0 … kSlots − 1 gets black.
    return valid(slot) ? kColours[static_cast<std::size_t>(slot)] : colours::black;
}

int ReferenceTraces::freeSlot() const {
    for (int s = 0; s < kSlots; ++s)
        if (!at(s).used) return s;
    return -1;
}

int ReferenceTraces::store(ReferenceTrace t) {
    const int slot = freeSlot();
    // Nothing changes when every slot is taken.
    if (slot >= 0) replace(slot, std::move(t));
    return slot;
}

void ReferenceTraces::replace(int slot, ReferenceTrace t) {
    if (!valid(slot)) return;
    t.name = oneLine(std::move(t.name));
    // The slot becomes used and its trace shown, whatever flags the slot had before.
    at(slot) = Slot{true, true, std::move(t)};
    // The divisor the user chose is gone: dividing by another trace would mislead.
    if (difference_ == slot) difference_ = -1;
}

void ReferenceTraces::remove(int slot) {
    if (!valid(slot)) return;
    at(slot) = Slot{};
    if (difference_ == slot) difference_ = -1;
}

bool ReferenceTraces::rename(int slot, std::string name) {
    name = oneLine(std::move(name));
    // The check comes after line breaks become blanks, so "\n" alone counts as empty, as does any
    // name of only blanks and tabs.
    if (!used(slot) || name.find_first_not_of(" \t") == std::string::npos) return false;
    at(slot).trace.name = std::move(name);
    return true;
}

void ReferenceTraces::setShown(int slot, bool shown) {
    if (used(slot)) at(slot).shown = shown;
}

void ReferenceTraces::setDifference(int slot) {
    // A free or out-of-range slot clears the difference.
    difference_ = used(slot) ? slot : -1;
}

std::string ReferenceTraces::settingsText(int slot) const {
    if (!used(slot)) return {};
    const Slot& s = at(slot);
    // For a shown trace named "Ref 1" the text is "shown\nRef 1\n" followed by the trace's file
    // text.
    return std::string(s.shown ? kShown : kHidden) + "\n" + s.trace.name + "\n" +
           traceFileText(s.trace);
}

bool ReferenceTraces::restore(int slot, std::string_view text) {
    if (!valid(slot)) return false;
    // The slot is freed first, so every failing return below leaves it free, and any difference to
    // it has ended.
    remove(slot);
    const std::size_t flagEnd = text.find('\n');
    if (flagEnd == std::string_view::npos) return false;
    const std::string_view flag = text.substr(0, flagEnd);
    if (flag != kShown && flag != kHidden) return false;
    text.remove_prefix(flagEnd + 1);
    const std::size_t nameEnd = text.find('\n');
    if (nameEnd == std::string_view::npos) return false;
    std::string name(text.substr(0, nameEnd));
    if (name.find_first_not_of(" \t") == std::string::npos) return false;
    ParsedTrace parsed = parseTraceFile(text.substr(nameEnd + 1));
    if (!parsed.ok()) return false;
    parsed.trace.name = std::move(name);
    replace(slot, std::move(parsed.trace));
    // Set after replace, which always marks the slot shown.
    at(slot).shown = flag == kShown;
    return true;
}

} // namespace tavo
