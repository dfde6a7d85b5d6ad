#pragma once
// The data files opened lately, newest first, as File ▸ Open Recent offers them: every entry is
// the one or two files of one load (ChA's first), at most kMost entries, none twice.

#include <cstddef>
#include <string>
#include <vector>

namespace tavo {

class RecentFiles {
  public:
    using Entry = std::vector<std::string>;
    static constexpr std::size_t kMost = 8;

    // The remembered entries, newest first; empty entries, repeats and those past kMost are
    // left out.
    explicit RecentFiles(const std::vector<Entry>& remembered = {});
    // A load of these files: their entry goes to the front (moved there when it was listed).
    void add(const Entry& files);
    void clear() { entries_.clear(); }
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

// The files' names without their folders, as a title or a menu shows them: "a.txt, b.wav".
std::string fileNames(const std::vector<std::string>& paths);

} // namespace tavo
