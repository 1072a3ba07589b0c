// Replaces the global operator new and delete of a test program, so that a test can make one
// allocation of one thread fail. Every other allocation goes to malloc as usual.
#include "support/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_failNext = false;

}  // namespace

namespace pitchloom::test {

void FailNextAllocationOnThisThread() { t_failNext = true; }

bool AllocationFailurePending() { return t_failNext; }

}  // namespace pitchloom::test

void* operator new(std::size_t size) {
    if (t_failNext) {
        t_failNext = false;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }

void operator delete(void* p, std::size_t) noexcept { std::free(p); }
