#include "files/mapped_file.h"

#include "files/file_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace tavo {

namespace {

// How much may be read before the pages read so far are released: the resident share of a
// mapping stays below about this much.
constexpr std::uint64_t kResidentBudget = 32u << 20;

} // namespace

MappedFile::MappedFile(const std::string& path) {
    fd_.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd_.get() < 0) {
        error_ = fileErrorCode(errno, path);
        return;
    }
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) {
        error_ = fileErrorCode(errno, path);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        error_ = fileerror::kAccess;
        return;
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
    map();
}

MappedFile::MappedFile(Descriptor fd, std::uint64_t size) : fd_(std::move(fd)), size_(size) {
    map();
}

void MappedFile::map() {
    if (size_ == 0) return;
    void* p = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd_.get(), 0);
    if (p == MAP_FAILED) {
        error_ = errno == ENOMEM ? fileerror::kOutOfMemory : fileerror::kDeviceIo;
        return;
    }
    base_ = p;
}

MappedFile::~MappedFile() {
    if (base_) ::munmap(base_, size_);
}

const std::uint8_t* MappedFile::piece(std::uint64_t offset, std::uint64_t n) {
    if (!base_ || offset > size_ || n > size_ - offset) {
        if (error_ == 0) error_ = fileerror::kPastEnd;
        return nullptr;
    }
    // Touching a mapped page past the end of a file that shrank kills the process, so the
    // file's length is asked before every piece.
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) {
        error_ = fileerror::kDeviceIo;
        return nullptr;
    }
    if (static_cast<std::uint64_t>(st.st_size) < offset + n) {
        error_ = fileerror::kPastEnd;
        return nullptr;
    }
    sinceRelease_ += n;
    if (sinceRelease_ > kResidentBudget) {
        // The pages stay in the system's cache; only this process lets go of them.
        ::madvise(base_, size_, MADV_DONTNEED);
        sinceRelease_ = n;
    }
    return static_cast<const std::uint8_t*>(base_) + offset;
}

} // namespace tavo
