/*
 * Decides whether command-line names refer to the same file by comparing device and inode from
 * stat, or from fstat on the standard streams for "-" and standard output names. Inputs clash only
 * when they are the same non-plain source. An output clashes with an input or another output only
 * when both are the same plain file. When neither output exists yet, sameOutput falls back to
 * comparing normalized absolute paths.
 */
#include "cli/file_clash.h"

#include "cli/output_target.h"

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo::cli {

namespace {

struct Identity {
    dev_t dev;
    ino_t ino;
    bool plain; // a plain file, which a new output would replace
    // Equality ignores plain, so callers check it on one side themselves.
    bool operator==(const Identity& o) const { return dev == o.dev && ino == o.ino; }
};

std::optional<Identity> identityOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return Identity{st.st_dev, st.st_ino, S_ISREG(st.st_mode)};
}

std::optional<Identity> identityOf(const std::string& name) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) return std::nullopt;
    return Identity{st.st_dev, st.st_ino, S_ISREG(st.st_mode)};
}

std::optional<Identity> inputIdentity(const std::string& name) {
    return name == "-" ? identityOf(STDIN_FILENO) : identityOf(name);
}

std::optional<Identity> outputIdentity(const std::string& name) {
    return standardOutputName(name) ? identityOf(STDOUT_FILENO) : identityOf(name);
}

} // namespace

bool sameInput(const std::string& a, const std::string& b) {
    if (a == "-" && b == "-") return true;
    const auto x = inputIdentity(a), y = inputIdentity(b);
    // Two "-" names match before any stat. A name that cannot be stat'ed never matches.
    return x && y && *x == *y && !x->plain;
}

bool outputIsInput(const std::string& out, const std::string& in) {
    const auto x = outputIdentity(out), y = inputIdentity(in);
    return x && y && *x == *y && x->plain;
}

bool sameOutput(const std::string& a, const std::string& b) {
    if (standardOutputName(a) && standardOutputName(b)) return true;
    const auto x = outputIdentity(a), y = outputIdentity(b);
    // If only one of the two outputs exists, they cannot be one file, so the result is false.
    if (x || y) return x && y && *x == *y && x->plain;
    // Neither exists yet: the same place spelt two ways.
    std::error_code ec1, ec2;
    // weakly_canonical resolves the existing leading part of the path and normalizes the rest, so
    // dir/../out and out compare equal. Any filesystem error makes the names count as different.
    const auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ec1), ec1);
    const auto q = std::filesystem::weakly_canonical(std::filesystem::absolute(b, ec2), ec2);
    return !ec1 && !ec2 && p == q;
}

} // namespace tavo::cli
