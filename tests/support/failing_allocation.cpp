// Replaces the global operator new and delete of a test program (every form but the aligned
// ones, which keep the library's own pair), so that a test can make one allocation of one thread
// fail. Every other allocation goes to malloc.
#include "support/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_failNext = false;

// The memory, or null when the armed failure comes now or malloc has none.
void* Allocate(std::size_t size) noexcept {
    if (t_failNext) {
        t_failNext = false;
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace pitchloom::test {

void FailNextAllocationOnThisThread() { t_failNext = true; }

bool AllocationFailurePending() { return t_failNext; }

}  // namespace pitchloom::test

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
