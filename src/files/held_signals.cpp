/*
 * Blocks SIGINT, SIGTERM and SIGHUP for the calling thread for one object's lifetime, and restores
 * the saved mask only if blocking succeeded.
 */
#include "files/held_signals.h"

#include <initializer_list>
#include <pthread.h>

namespace tavo {

HeldSignals::HeldSignals(bool hold) {
    if (!hold) return;
    sigset_t ending;
    sigemptyset(&ending);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, sig);
    held_ = ::pthread_sigmask(SIG_BLOCK, &ending, &before_) == 0;
}

HeldSignals::~HeldSignals() {
    if (held_) ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

} // namespace tavo
