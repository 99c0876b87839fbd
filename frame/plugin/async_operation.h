// Result holder of the file operations. The operations finish before they return, so Done is
// already true; a routine may still wait for it with `co_await operation;`.
#pragma once

#include <memory>
#include <utility>

#include "engine/time/routine.h"

namespace Tollivar::IO {

template <class T>
class AsyncOperation {
 public:
  bool Done() const { return done_; }
  void SetDone(bool done) { done_ = done; }
  const T& Result() const { return result_; }
  void SetResult(T result) { result_ = std::move(result); }

 private:
  bool done_ = false;
  T result_{};
};

// Returns a fresh wait: a routine must not await a stored lvalue wait (see routine.h).
template <class T>
engine::Until operator co_await(const std::shared_ptr<AsyncOperation<T>>& operation) {
  return engine::Until([operation] { return operation->Done(); });
}

}  // namespace Tollivar::IO
