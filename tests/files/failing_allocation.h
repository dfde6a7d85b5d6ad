#pragma once
// Running out of memory on purpose: while a FailingAllocation lives, one chosen allocation of
// at least a given size throws std::bad_alloc, as a real shortage would; every other
// allocation succeeds. Works through the replacement of the global operator new in
// failing_allocation.cpp, which this test program carries.

#include <cstddef>

namespace tavo::test {

class FailingAllocation {
  public:
    // The allocation after `skip` others of at least minBytes fails, once.
    FailingAllocation(std::size_t minBytes, int skip);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    // Whether the failure happened.
    bool fired() const;
};

} // namespace tavo::test
