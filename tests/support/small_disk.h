#pragma once
// A small file system of its own (tmpfs), mounted for a test and removed afterwards, to see
// what writing does when the disk is full. Mounting needs root; mounted() tells whether it
// worked and error() why not.

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <vector>

namespace tavo::test {

class SmallDisk {
  public:
    SmallDisk(const std::filesystem::path& at, const char* size) : at_(at) {
        std::filesystem::create_directories(at_);
        mounted_ = ::mount("tavo-test", at_.c_str(), "tmpfs", 0,
                           (std::string("size=") + size).c_str()) == 0;
        error_ = mounted_ ? 0 : errno;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    int error() const { return error_; }
    const std::filesystem::path& path() const { return at_; }
    std::string file(const std::string& name) const { return (at_ / name).string(); }

    // Fills every free block with a file of that name.
    void fill(const std::string& name = "filler") const {
        std::ofstream out(file(name), std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {
        }
    }
    // The names in the disk's top folder.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(at_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path at_;
    bool mounted_ = false;
    int error_ = 0;
};

} // namespace tavo::test
