#pragma once
// The helpers the save tests use to look at what was written.

#include "file_fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tavo::test {

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The lines of a file whose every line ends with CR LF; a bare LF or CR, or a last line
// without its end, is reported through ok.
inline std::vector<std::string> crlfLines(const std::string& text, bool& ok) {
    std::vector<std::string> lines;
    ok = true;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ok = false;
            lines.push_back(text.substr(start));
            break;
        }
        std::string line = text.substr(start, end - start);
        if (line.find_first_of("\r\n") != std::string::npos) ok = false;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

// Points XDG_STATE_HOME, and so the journal of unfinished saves, at a folder of the test's
// (which anyone may write, for the tests that act as another user) while it lives.
class StateFolder {
  public:
    explicit StateFolder(const std::filesystem::path& at) : at_(at) {
        if (const char* before = std::getenv("XDG_STATE_HOME")) before_ = before;
        std::filesystem::create_directories(journal());
        for (const auto& folder : {at_, at_ / "tavo", std::filesystem::path(journal())})
            std::filesystem::permissions(folder, std::filesystem::perms::all);
        ::setenv("XDG_STATE_HOME", at_.c_str(), 1);
    }
    ~StateFolder() {
        if (before_)
            ::setenv("XDG_STATE_HOME", before_->c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
    }
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;
    // Where the records of unfinished saves go.
    std::string journal() const { return (at_ / "tavo/unfinished-saves").string(); }

  private:
    std::filesystem::path at_;
    std::optional<std::string> before_;
};

} // namespace tavo::test
