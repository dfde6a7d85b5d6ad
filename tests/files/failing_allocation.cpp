/*
 * Replaces every global operator new and delete so that each allocation in the test program runs
 * through allocate, served by malloc or aligned_alloc and released by free. A FailingAllocation
 * sets the file-level state: a size threshold, a skip count and an armed flag. While armed, each
 * request of at least the threshold counts down the skip count, and the one that finds it at zero
 * throws std::bad_alloc, disarms and records that it fired. The destructor disarms, so a failure
 * that never came leaves no trap for the next test, and the nothrow forms turn the throw into a
 * null result.
 */
#include "failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

// The test program runs one test at a time on one thread.
bool armed = false;
// Kept apart from armed because firing disarms, yet fired() must still answer true afterwards.
bool firedOnce = false;
std::size_t threshold = 0;
int toSkip = 0;

void* allocate(std::size_t n, std::size_t alignment) {
    // Short-circuit order matters: only armed requests of at least threshold bytes reach toSkip--.
    // With skip 2, the first qualifying request sees 2, the second 1, and the third sees 0 and
    // throws; smaller requests leave the count alone.
    if (armed && n >= threshold && toSkip-- == 0) {
        armed = false;
        firedOnce = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which the check below would treat as a shortage, so a zero-byte
    // request takes one byte.
    if (n == 0) n = 1;
    void* p = nullptr;
    // The plain forms pass alignment 0, which lands here, as does any alignment malloc already
    // meets.
    if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(n);
    } else {
        // aligned_alloc needs a size that is a whole multiple of the alignment: 100 bytes at
        // alignment 64 rounds up to 128.
        const std::size_t rounded = (n + alignment - 1) / alignment * alignment;
        p = std::aligned_alloc(alignment, rounded);
    }
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

// The nothrow forms share the same trap; the planned failure and a real shortage both come back as
// nullptr.
void* allocateNoThrow(std::size_t n, std::size_t alignment) noexcept {
    try {
        return allocate(n, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

namespace tavo::test {

FailingAllocation::FailingAllocation(std::size_t minBytes, int skip) {
    threshold = minBytes;
    toSkip = skip;
    firedOnce = false;
    armed = true;
}

FailingAllocation::~FailingAllocation() {
    armed = false;
}

bool FailingAllocation::fired() const {
    return firedOnce;
}

} // namespace tavo::test

// Every form of the global allocation functions, so that all of them meet in malloc and free.
void* operator new(std::size_t n) {
    return allocate(n, 0);
}
void* operator new[](std::size_t n) {
    return allocate(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return allocate(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return allocateNoThrow(n, 0);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return allocateNoThrow(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateNoThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateNoThrow(n, static_cast<std::size_t>(a));
}
// Every delete form ends in free, which matches both malloc and aligned_alloc, so the size and
// alignment arguments are not needed.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
