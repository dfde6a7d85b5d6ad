#pragma once
// Acting as an ordinary user for a while: tests run as root, whom no permission stops, so a
// test that needs a refusal takes the identity of the unprivileged user "nobody" and gives it
// back when done. Does nothing when the test already runs as an ordinary user.

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace tavo::test {

class OtherUser {
  public:
    static constexpr uid_t kNobody = 65534;
    static constexpr gid_t kNogroup = 65534;

    OtherUser() {
        if (::geteuid() != 0) return;
        groups_.resize(static_cast<std::size_t>(::getgroups(0, nullptr)));
        if (!groups_.empty() && ::getgroups(static_cast<int>(groups_.size()), groups_.data()) < 0)
            groups_.clear();
        gid_ = ::getegid();
        active_ =
            ::setgroups(0, nullptr) == 0 && ::setegid(kNogroup) == 0 && ::seteuid(kNobody) == 0;
    }
    ~OtherUser() {
        if (::geteuid() != 0 && ::seteuid(0) != 0) return;
        if (active_ || ::getegid() != gid_) {
            const bool gid = ::setegid(gid_) == 0;
            const bool groups = ::setgroups(groups_.size(), groups_.data()) == 0;
            // The tests after this one would run without root's group: stop here instead.
            if (!gid || !groups) std::abort();
        }
    }
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    // Whether permissions now apply to this process.
    static bool bound() { return ::geteuid() != 0; }

  private:
    std::vector<gid_t> groups_;
    gid_t gid_ = 0;
    bool active_ = false;
};

} // namespace tavo::test
