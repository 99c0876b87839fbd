/*
 * Draws stamps from one atomic counter; the first is 1.
 */
#include "engine/core/change_stamp.h"

#include <atomic>

namespace engine {

std::uint64_t NextChangeStamp() {
  static std::atomic<std::uint64_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace engine
