// Event<Args...>: the one listener list of the engine and the app (a button's click, a
// player's end, a gesture, a scene load, a font's atlas rebuild). Listeners run in the
// order they were added, each guarded: one that throws is logged and the others still run.
//
// A listener that reaches a component should be added with that component (or its object)
// as its owner: it is dropped, never called, once the owner has been destroyed. A listener
// without an owner must be removed, by the id Add returned, before whatever it captures
// goes away.
//
// Safe to change while it runs: a listener removed during Invoke (by itself or another) is
// not called afterwards; one added during Invoke waits for the next call; a listener may
// destroy the object that holds the event, and the call then stops. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/object.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // `what` names the event in the log line of a listener that throws.
  explicit Event(const char* what = "an event listener")
      : what_(what), alive_(std::make_shared<bool>(true)) {}
  ~Event() { *alive_ = false; }
  // A copy carries the listeners as they stand (a snapshot to invoke later); ids stay valid
  // in both.
  Event(const Event& other)
      : entries_(other.entries_),
        nextId_(other.nextId_),
        what_(other.what_),
        alive_(std::make_shared<bool>(true)) {}
  Event& operator=(const Event& other) {
    entries_ = other.entries_;
    nextId_ = other.nextId_;
    what_ = other.what_;
    return *this;
  }

  // Returns the id that Remove takes; an empty function is ignored (id 0).
  int Add(Listener listener) { return Insert(std::move(listener), nullptr); }
  int Add(const Object& owner, Listener listener) { return Insert(std::move(listener), &owner); }
  void Remove(int id) {
    if (id == 0) return;
    for (Entry& e : entries_)
      if (e.id == id) e.id = 0;
    Compact();
  }
  void RemoveAll() {
    for (Entry& e : entries_) e.id = 0;
    Compact();
  }
  // Listeners still to be called: removed ones and those of destroyed owners do not count.
  int listenerCount() const {
    int n = 0;
    for (const Entry& e : entries_) n += e.id != 0 && e.Live();
    return n;
  }

  void Invoke(Args... args) {
    std::shared_ptr<bool> alive = alive_;
    ++invoking_;
    // Only the entries present at the start are called; later ones are appended behind.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && *alive; ++i) {
      if (entries_[i].id == 0) continue;
      if (!entries_[i].Live()) {
        entries_[i].id = 0;
        continue;
      }
      // A copy: the listener may remove itself, which would free the stored function.
      Listener call = entries_[i].call;
      const Object* context = entries_[i].owned ? entries_[i].owner : nullptr;
      Guarded(what_, context, [&] { call(args...); });
    }
    if (!*alive) return;  // the event is gone with its holder
    --invoking_;
    Compact();
  }

 private:
  struct Entry {
    int id;
    Listener call;
    bool owned;
    const Object* owner;
    std::shared_ptr<detail::Anchor> ownerAnchor;
    bool Live() const { return !owned || (ownerAnchor && ownerAnchor->alive); }
  };

  int Insert(Listener listener, const Object* owner) {
    if (!listener) return 0;
    int id = nextId_++;
    entries_.push_back(
        {id, std::move(listener), owner != nullptr, owner, owner ? owner->LifeAnchor() : nullptr});
    return id;
  }
  // Removed entries stay in place while a call walks the list, so indices hold.
  void Compact() {
    if (invoking_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.id == 0 || !e.Live(); });
  }

  std::vector<Entry> entries_;
  int nextId_ = 1;
  int invoking_ = 0;
  const char* what_;
  std::shared_ptr<bool> alive_;
};

}  // namespace engine
