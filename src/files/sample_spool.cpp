/*
 * Spools two channels of doubles into an unnamed temporary file that is sized for both at once.
 * Each channel gathers a run of consecutive points, and each run is written with pwrite at its own
 * place in the file. put may be called any number of times, then finish once, which hands the file
 * to a MappedFile for reading. The first failure is kept in error_ and stops all further writing.
 */
#include "files/sample_spool.h"

#include "files/anonymous_file.h"
#include "files/file_error.h"

#include <cerrno>
#include <unistd.h>

namespace tavo {

namespace {

// Values gathered per channel before they are written.
constexpr std::size_t kPendingValues = 1u << 16;

} // namespace

SampleSpool::SampleSpool(std::int64_t points) : points_(points < 0 ? 0 : points) {
    const std::string folder = temporaryFolder();
    fd_.reset(openAnonymousFile(folder, "tavo-spool"));
    if (fd_.get() < 0) {
        error_ = fileErrorCode(errno, folder + "/");
        return;
    }
    // Sized at once: what is never written reads as zero and costs no disk.
    if (::ftruncate(fd_.get(), static_cast<off_t>(2 * points_ * sizeof(double))) != 0) {
        fail(errno);
        return;
    }
    for (Pending& p : pending_) p.values.reserve(kPendingValues);
}

void SampleSpool::fail(int err) {
    if (error_ == 0) error_ = fileErrorCode(err, temporaryFolder() + "/");
}

void SampleSpool::put(int ch, std::int64_t i, double v) {
    // A channel or index out of range, and any put after a failure, is dropped without a report.
    if (error_ != 0 || ch < 0 || ch > 1 || i < 0 || i >= points_) return;
    Pending& p = pending_[static_cast<std::size_t>(ch)];
    // A gap in the run or a full buffer writes the run out first. For example, pending points
    // 10–12 followed by i = 20 flush 10–12 and start a new run at 20.
    if (!p.values.empty() && (i != p.first + static_cast<std::int64_t>(p.values.size()) ||
                              p.values.size() >= kPendingValues))
        flush(ch);
    if (p.values.empty()) p.first = i;
    p.values.push_back(v);
}

void SampleSpool::flush(int ch) {
    Pending& p = pending_[static_cast<std::size_t>(ch)];
    const auto* bytes = reinterpret_cast<const char*>(p.values.data());
    const std::size_t total = p.values.size() * sizeof(double);
    // Channel ch starts ch·points doubles into the file. With points 100, ChB's point 3 lies at
    // byte (100 + 3)·8 = 824.
    auto offset = static_cast<off_t>((ch * points_ + p.first) * std::int64_t{sizeof(double)});
    for (std::size_t put = 0; put < total && error_ == 0;) {
        const ssize_t w = ::pwrite(fd_.get(), bytes + put, total - put, offset);
        if (w < 0 && errno == EINTR) continue;
        // A write that returns 0 makes no progress, so it counts as a full disk rather than
        // looping forever.
        if (w <= 0) {
            fail(w < 0 ? errno : ENOSPC);
            break;
        }
        put += static_cast<std::size_t>(w);
        offset += w;
    }
    p.values.clear();
}

std::unique_ptr<MappedFile> SampleSpool::finish() {
    for (int ch = 0; ch < 2 && error_ == 0; ++ch)
        if (!pending_[static_cast<std::size_t>(ch)].values.empty()) flush(ch);
    if (error_ != 0) return nullptr;
    auto map = std::make_unique<MappedFile>(
        std::move(fd_), static_cast<std::uint64_t>(2 * points_) * sizeof(double));
    if (map->error() != 0) {
        error_ = map->error();
        return nullptr;
    }
    return map;
}

} // namespace tavo
