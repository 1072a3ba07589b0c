// Test hook: makes one allocation fail, as it does when memory runs out. Linked into the test
// programs that use it (support/failing_allocation.cpp replaces the global operator new).
#pragma once

namespace pitchloom::test {

// The next allocation through operator new on the calling thread throws std::bad_alloc (a
// std::nothrow allocation returns null); later ones succeed again.
void FailNextAllocationOnThisThread();

// Whether that failure is still to come on the calling thread.
bool AllocationFailurePending();

}  // namespace pitchloom::test
