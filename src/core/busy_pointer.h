#pragma once
// Shows the busy pointer for as long as the guard lives, so it is restored on every way out
// of a handler.

#include "core/host.h"

namespace tavo {

class BusyPointer {
  public:
    explicit BusyPointer(Host& host) : host_(host) { host_.setBusy(true); }
    ~BusyPointer() { host_.setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    Host& host_;
};

} // namespace tavo
