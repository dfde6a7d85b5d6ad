#pragma once
// Restores the working directory that the input file dialog's OK changes.

#include <filesystem>
#include <system_error>

namespace tavo::test {

struct KeepCwd {
    std::filesystem::path saved = std::filesystem::current_path();
    ~KeepCwd() {
        std::error_code ec;
        std::filesystem::current_path(saved, ec);
    }
};

} // namespace tavo::test
