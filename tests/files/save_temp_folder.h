#pragma once
// A fresh folder under the system's temporary directory for one test, removed afterwards,
// and the helpers the save tests use to look at what was written.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace tavo::test {

class SaveTempFolder {
  public:
    SaveTempFolder() {
        static std::atomic<int> counter{0};
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("tavo-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~SaveTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SaveTempFolder(const SaveTempFolder&) = delete;
    SaveTempFolder& operator=(const SaveTempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // The names of everything in the folder.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        return names;
    }

  private:
    std::filesystem::path path_;
};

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
