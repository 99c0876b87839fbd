// Ref<T>: the weak handle the app keeps of any scene object or component. It reads as
// none once its target is destroyed, so no caller ever reaches freed memory.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) anchor_ = static_cast<const Object*>(target)->LifeAnchor();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  // The target, or nullptr when there is none or it has been destroyed.
  T* get() const { return anchor_ && anchor_->alive ? ptr_ : nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
  }
  bool operator==(const T* other) const { return get() == other; }
  void Reset() {
    anchor_.reset();
    ptr_ = nullptr;
  }
  // A handle of another type to the same target, none when the target is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

 private:
  T& Checked() const {
    T* p = get();
    if (!p)
      throw MissingReferenceError(
          "The object behind a reference has been destroyed or was never set.");
    return *p;
  }

  std::shared_ptr<detail::Anchor> anchor_;
  T* ptr_ = nullptr;
};

}  // namespace engine
