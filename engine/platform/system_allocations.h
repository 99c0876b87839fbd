// The system's video and graphics libraries (SDL's video drivers, Mesa) keep some
// allocations for the life of the process; they are not ours to free, and would fail every
// leak-checked run that opens a window or a GL device. Calls into them are made with leak
// checks off, in sanitizer builds only:
//   ZIBBO_SYSTEM_ALLOCATIONS_NOT_LEAKS;  // first statement of the calling scope
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define ZIBBO_SYSTEM_ALLOCATIONS_NOT_LEAKS __lsan::ScopedDisabler systemAllocationsDisabler
#else
#define ZIBBO_SYSTEM_ALLOCATIONS_NOT_LEAKS
#endif
