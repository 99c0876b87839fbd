// Change stamps: values drawn from one process-wide counter that only grows, so a reader
// that kept an earlier stamp of something sees a different one after any later change
// ("stamp != lastSeen"). Safe to draw from any thread.
#pragma once

#include <cstdint>

namespace engine {

// A stamp greater than every stamp drawn before; never 0, so 0 can mean "never seen".
std::uint64_t NextChangeStamp();

}  // namespace engine
