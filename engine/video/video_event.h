// VideoEvent: a list of listeners for one event of a video player, added and removed in
// code; each call is guarded, so a throwing listener neither stops the others nor the frame.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/guard.h"

namespace engine {

template <class... Args>
class VideoEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) {
    int id = nextId_++;
    listeners_->push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(*listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  void RemoveAllListeners() { listeners_->clear(); }
  int listenerCount() const { return static_cast<int>(listeners_->size()); }

  // Listeners added during the call wait for the next one; a listener removed by an
  // earlier one is not called.
  void Invoke(Args... args) const {
    auto list = listeners_;
    std::vector<int> ids;
    for (const auto& entry : *list) ids.push_back(entry.first);
    for (int id : ids) {
      auto it =
          std::find_if(list->begin(), list->end(), [id](const auto& e) { return e.first == id; });
      if (it == list->end()) continue;
      Listener call = it->second;
      Guarded("a video player listener", nullptr, [&] { call(args...); });
    }
  }

 private:
  std::shared_ptr<std::vector<std::pair<int, Listener>>> listeners_ =
      std::make_shared<std::vector<std::pair<int, Listener>>>();
  int nextId_ = 1;
};

}  // namespace engine
