// The SAVE button and the frame writer: one comma-separated text file per screen, in the
// text data grammar, so a saved time frame loads again as a one-channel file.
#include "files/frame_writer.h"

#include "core/analyzer.h"
#include "core/busy_pointer.h"
#include "core/number_text.h"
#include "files/save_chooser.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tavo {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLineEnd = "\r\n";

int lastError() {
    return errno != 0 ? errno : EIO;
}

// Closes the descriptor on every way out of the write.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

} // namespace

std::string frameValueText(double x, double d, bool divides, bool inputsValid) {
    if (!inputsValid) return "Err_Illegal function call";
    if (divides && d == 0) return "Err_DivisionByZero";
    if (!std::isfinite(x)) return d == 0 ? "Err_DivisionByZero" : "Err_Over flow";
    return gtext(x);
}

// ---- ReplacingFile -----------------------------------------------------------------------

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
    // Writing through a link keeps the link: the file it points to is the one replaced.
    std::error_code ec;
    if (fs::is_symlink(target_, ec)) {
        const fs::path real = fs::weakly_canonical(target_, ec);
        if (!ec) target_ = real.string();
    }
}

ReplacingFile::~ReplacingFile() {
    discard();
}

void ReplacingFile::discard() {
    if (temp_.empty()) return;
    ::unlink(temp_.c_str());
    temp_.clear();
}

int ReplacingFile::writeAll(const std::string& text) {
    discard();
    fs::path folder = fs::path(target_).parent_path();
    if (folder.empty()) folder = ".";

    // Beside the target, so the final rename stays on one file system; hidden, so the file
    // lists never show it.
    int fd = -1;
    std::string temp;
    for (int n = 0; fd < 0; ++n) {
        temp = (folder / (".tavo-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp"))
                   .string();
        errno = 0;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || n >= 1000)) return lastError();
    }
    Descriptor file(fd);
    temp_ = temp;

    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(file.get(), old.st_mode & 07777);

    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        errno = 0;
        const ssize_t n = ::write(file.get(), p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    errno = 0;
    if (::fsync(file.get()) != 0) return lastError();
    errno = 0;
    if (::close(file.release()) != 0) return lastError();
    return 0;
}

int ReplacingFile::commit() {
    if (temp_.empty()) return EINVAL;
    // Renaming would replace a file the user may not write to; refuse as opening it would.
    errno = 0;
    if (::access(target_.c_str(), F_OK) == 0 && ::access(target_.c_str(), W_OK) != 0)
        return lastError();
    errno = 0;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return lastError();
    temp_.clear();
    return 0;
}

FrameData screenFrameData(const Analyzer& a, int s) {
    const auto su = static_cast<std::size_t>(s);
    FrameData d;
    d.mode = a.dispmode[su];
    d.ch = a.dispch[su];
    d.caption = a.panel.lblmode[su].caption;
    d.view = a.panel.lblm[su].caption;
    d.npoint = a.npoint;
    d.nline = a.nline;
    d.dt = a.dt;
    d.df = a.df;
    for (int c = 0; c < 2; ++c) {
        d.wave[c] = a.wave.column(c);
        d.specre[c] = a.specre.column(c);
        d.specim[c] = a.specim.column(c);
        d.pwrsp[c] = a.pwrsp.column(c);
    }
    d.crsre = a.crsre.data();
    d.crsim = a.crsim.data();
    for (int c = 0; c < 3; ++c) d.corrbuf[c] = a.corrbuf.column(c);
    d.pwrsum = a.pwrsum;
    return d;
}

// ---- Handlers ----------------------------------------------------------------------------

void Analyzer::cmdsave_click() {
    outcancel = true;
    {
        SaveChooser chooser(*this);
        chooser.setPattern("*.*");
        host().chooseSaveFiles(chooser);
    }
    BusyPointer busy(host());
    if (outcancel) return;
    if (outsel[0] && panel.picback[0].visible) saveframe(0);
    // Frame2 while only one screen is shown: there is no curve to save.
    if (outsel[1] && panel.picback[1].visible) saveframe(1);
}

void Analyzer::saveframe(int s) {
    const std::string& name = outfile[static_cast<std::size_t>(s)];
    if (name.empty() || name.back() == '/') return;

    std::error_code ec;
    if (fs::exists(name, ec)) {
        const MessageAnswer answer = host().message(
            name + "\nこのファイルはすでに存在します\n上書きしますか？",
            std::string(SaveChooser::caption) + " (Frame" + std::to_string(s + 1) + ")",
            MessageIcon::Question, MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes) return;
    }

    const FrameData data = screenFrameData(*this, s);
    outrows = frameRows(data);
    std::string text = frameFileHead(data);
    for (const auto& row : outrows) text += row + kLineEnd;

    // Each step is retried on its own; Cancel leaves the old file as it was and no
    // temporary file behind.
    ReplacingFile file(name);
    auto attempt = [&](auto step) {
        for (;;) {
            const int error = step();
            if (error == 0) return true;
            const MessageAnswer answer =
                host().message("Error " + std::to_string(error), SaveChooser::caption,
                               MessageIcon::Warning, MessageButtons::RetryCancel);
            if (answer != MessageAnswer::Retry) return false;
        }
    };
    if (!attempt([&] { return file.writeAll(text); })) return;
    attempt([&] { return file.commit(); });
}

void Analyzer::framerows(int s) {
    outrows = frameRows(screenFrameData(*this, s));
}

} // namespace tavo
