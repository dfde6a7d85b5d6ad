#pragma once
// The helpers the save tests use to look at what was written.

#include "file_fixtures.h"

#include <fstream>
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

} // namespace tavo::test
