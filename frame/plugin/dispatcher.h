// Runs an action on the native user-interface thread. No native layer sets the hook in this
// build: callers must test it for none before calling it.
#pragma once

#include <functional>

namespace Tollivar {

class Dispatcher {
 public:
  using Action = std::function<void()>;
  using Invoker = std::function<void(Action)>;

  static const Invoker& InvokeOnUIThread() { return invokeOnUIThread; }

 private:
  static inline Invoker invokeOnUIThread;
};

}  // namespace Tollivar
