// Allocation fault injection for the whole test program: while armed, the
// n-th operator new of the program throws std::bad_alloc; news and deletes
// made while armed are counted, so a test sees whether everything built
// before the failure was released.
#ifndef GAMEDATA_TESTS_ALLOC_FAULT_H
#define GAMEDATA_TESTS_ALLOC_FAULT_H

#include <cstdint>

namespace gamedata_test {

// fail_at: the number of the allocation that fails (1 the next one), 0 none.
void ArmAllocationFault(int64_t fail_at);
void DisarmAllocationFault();
// Allocations minus releases since arming.
int64_t LiveAllocations();

}  // namespace gamedata_test

#endif
