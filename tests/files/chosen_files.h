#pragma once
// Sets the analyzer up as the input file dialog leaves it for a layout code: the code, and
// each file's full and bare name in the slots the code reads (ChA, ChB, or the pair slot).

#include "instrument/analyzer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavo::test {

inline void chooseFiles(Analyzer& a, int code, const std::vector<std::string>& paths) {
    a.inslot = code;
    const int layout = code % 10;
    const std::vector<int> slots = layout == 2   ? std::vector<int>{0, 1}
                                   : layout == 5 ? std::vector<int>{2}
                                                 : std::vector<int>{layout};
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const auto s = static_cast<std::size_t>(slots[k]);
        a.infile[s] = paths[k];
        a.inbase[s] = std::filesystem::path(paths[k]).filename().string();
    }
}

} // namespace tavo::test
