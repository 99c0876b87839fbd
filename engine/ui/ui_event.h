// UiEvent: the listener list of a UI control's event (a button's click, a toggle's value).
// Listeners run in the order they were added; one that throws is logged and the rest
// still run.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine::ui {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener. An empty function is ignored (id 0).
  int AddListener(Listener listener) {
    if (!listener) return 0;
    int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  // Safe inside Invoke: a listener removed during a call is not called afterwards.
  void RemoveListener(int id) {
    for (auto& entry : listeners_)
      if (entry.id == id) entry.id = 0;
    if (invoking_ == 0) Compact();
  }
  void RemoveAllListeners() {
    for (auto& entry : listeners_) entry.id = 0;
    if (invoking_ == 0) Compact();
  }
  int listenerCount() const {
    int n = 0;
    for (auto& entry : listeners_) n += entry.id != 0;
    return n;
  }

  // Listeners added during the call wait for the next one.
  void Invoke(Args... args) {
    ++invoking_;
    size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      if (listeners_[i].id == 0) continue;
      Listener call = listeners_[i].call;  // the list may grow while it runs
      try {
        call(args...);
      } catch (const std::exception& e) {
        Log::Exception(std::string("UI event listener: ") + e.what());
      } catch (...) {
        Log::Exception("UI event listener: unknown exception");
      }
    }
    if (--invoking_ == 0) Compact();
  }

 private:
  struct Entry {
    int id;
    Listener call;
  };
  void Compact() {
    std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
  }
  std::vector<Entry> listeners_;
  int nextId_ = 1;
  int invoking_ = 0;
};

}  // namespace engine::ui
