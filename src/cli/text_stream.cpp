#include "cli/text_stream.h"

#include "files/file_messages.h"

#include <algorithm>

namespace tavo::cli {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

} // namespace

TextStream::TextStream(const std::string& path, bool pairs)
    : path_(path), pairs_(pairs), file_(path), chunk_(kChunk) {
    if (!file_.isOpen()) {
        failure_ = path_ + "\nError " + std::to_string(file_.error());
        return;
    }
    while (available() == 0 && scanMore()) {
    }
    if (!ok() || available() == 0) return;
    rate_ = pending_[head_++];
    hasRate_ = true;
}

bool TextStream::scanMore() {
    if (atEnd_ || !ok()) return false;
    // Numbers already handed out are dropped before the piece is scanned.
    if (head_ > 0) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    const std::size_t got = file_.read(chunk_.data(), chunk_.size());
    if (file_.error() != 0) {
        failure_ = path_ + "\nError " + std::to_string(file_.error());
        return false;
    }
    consumed_ += got;
    // The scanner takes pieces cut anywhere, a field split between two reads included.
    auto take = [this](const TextField& f) {
        if (f.kind == TextField::Kind::Number) {
            pending_.push_back(f.value);
        } else if (f.kind == TextField::Kind::Overflow) {
            failure_ =
                path_ + "\n" + filetext::kNumberTooLarge + " (" + std::to_string(f.line) + "行目)";
            return false;
        }
        return true;
    };
    if (got == 0) {
        atEnd_ = true;
        scanner_.finish(take);
    } else {
        scanner_.scan(std::string_view(chunk_.data(), got), take);
    }
    return ok() && (!atEnd_ || available() > 0);
}

std::size_t TextStream::read(double* a, double* b, std::size_t n) {
    const std::size_t per = pairs_ ? 2 : 1;
    std::size_t got = 0;
    while (got < n) {
        if (available() < per && !scanMore()) break;
        if (available() < per) continue;
        const std::size_t take = std::min(n - got, available() / per);
        const double* p = pending_.data() + head_;
        if (pairs_) {
            for (std::size_t i = 0; i < take; ++i) {
                a[got + i] = p[2 * i];
                b[got + i] = p[2 * i + 1];
            }
        } else {
            std::copy(p, p + take, a + got);
        }
        head_ += take * per;
        got += take;
    }
    return ok() ? got : 0;
}

double TextStream::progress() const {
    return file_.size() > 0
               ? std::min(1.0, static_cast<double>(consumed_) / static_cast<double>(file_.size()))
               : 1;
}

} // namespace tavo::cli
