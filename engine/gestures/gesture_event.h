// GestureEvent<T>: the listener list of one recognizer event (recognized, complete).
// Listeners get the recognizer and read its state and touch location.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/object.h"

namespace engine {

template <class T>
class GestureEvent {
 public:
  using Listener = std::function<void(T&)>;

  GestureEvent() : alive_(std::make_shared<bool>(true)) {}
  ~GestureEvent() { *alive_ = false; }
  GestureEvent(const GestureEvent&) = delete;
  GestureEvent& operator=(const GestureEvent&) = delete;

  // Returns the id that Remove takes. A listener that captures a component must either be
  // removed when the component goes or be added with that component as its owner.
  int Add(Listener listener) { return Insert(std::move(listener), nullptr); }
  // The listener is dropped, never called, once `owner` has been destroyed.
  int Add(const Object& owner, Listener listener) { return Insert(std::move(listener), &owner); }
  void Remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAll() { entries_.clear(); }
  int listenerCount() const { return static_cast<int>(entries_.size()); }

  // Calls the listeners in the order they were added, each guarded: one that throws is
  // logged and the others still run. A listener removed by an earlier one is not called;
  // one added during the call waits for the next Invoke.
  void Invoke(T& sender) {
    std::vector<int> ids;
    ids.reserve(entries_.size());
    for (const Entry& e : entries_) ids.push_back(e.id);
    std::shared_ptr<bool> alive = alive_;
    for (int id : ids) {
      if (!*alive) return;  // a listener destroyed the recognizer that owns this event
      Entry* entry = Find(id);
      if (!entry) continue;
      if (entry->owned && !(entry->ownerAnchor && entry->ownerAnchor->alive)) {
        Remove(id);
        continue;
      }
      // A copy: the listener may remove itself (and so destroy the stored function).
      Listener call = entry->call;
      const Object* context = entry->owned ? entry->owner : nullptr;
      Guarded("a gesture listener", context, [&] { call(sender); });
    }
  }

 private:
  struct Entry {
    int id;
    Listener call;
    bool owned;
    const Object* owner;
    std::shared_ptr<detail::Anchor> ownerAnchor;
  };

  int Insert(Listener listener, const Object* owner) {
    int id = nextId_++;
    entries_.push_back(
        {id, std::move(listener), owner != nullptr, owner, owner ? owner->LifeAnchor() : nullptr});
    return id;
  }
  Entry* Find(int id) {
    for (Entry& e : entries_)
      if (e.id == id) return &e;
    return nullptr;
  }

  std::vector<Entry> entries_;
  int nextId_ = 1;
  std::shared_ptr<bool> alive_;
};

}  // namespace engine
