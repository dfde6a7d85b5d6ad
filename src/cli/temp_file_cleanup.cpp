#include "cli/temp_file_cleanup.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace tavo::cli {

namespace {

// A signal handler can reach nothing but static storage: the name of the temporary file being
// written, filled while the ending signals are held (the write holds them around making and
// removing the file), so the handler never sees half a name.
char pendingName[PATH_MAX];
volatile std::sig_atomic_t pending = 0;

extern "C" void removePendingAndEnd(int sig) {
    // unlink, signal, sigprocmask and raise are all async-signal-safe.
    if (pending != 0) ::unlink(pendingName);
    ::signal(sig, SIG_DFL);
    sigset_t self;
    sigemptyset(&self);
    sigaddset(&self, sig);
    ::sigprocmask(SIG_UNBLOCK, &self, nullptr);
    ::raise(sig);
}

} // namespace

TempFileCleanup::TempFileCleanup() {
    watch_.made = [](const std::string& path) {
        pending = 0;
        // Longer names cannot be opened at all, so there is never such a file to record.
        if (path.size() >= sizeof pendingName) return;
        std::memcpy(pendingName, path.c_str(), path.size() + 1);
        pending = 1;
    };
    watch_.gone = [] { pending = 0; };
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction now {};
        if (::sigaction(kSignals[i], nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
        struct sigaction cleanup {};
        cleanup.sa_handler = removePendingAndEnd;
        sigemptyset(&cleanup.sa_mask);
        for (const int sig : kSignals) sigaddset(&cleanup.sa_mask, sig);
        installed_[i] = ::sigaction(kSignals[i], &cleanup, &before_[i]) == 0;
    }
}

TempFileCleanup::~TempFileCleanup() {
    pending = 0;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (installed_[i]) ::sigaction(kSignals[i], &before_[i], nullptr);
}

} // namespace tavo::cli
