// Base of everything that lives in a scene (objects and their components): an identity
// and the liveness anchor that handles (Ref<T>) watch.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

namespace detail {
// Shared between an object and every handle to it; cleared when the object is destroyed.
struct Anchor {
  bool alive = true;
};
}  // namespace detail

// Thrown when code reaches through a handle whose target is gone. Hooks, callbacks and
// routine steps are run inside a catch, so this ends the call with an error log.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t GetInstanceID() const { return id_; }
  // False once the object has been destroyed (at the end of the frame of Destroy, or at
  // once for DestroyImmediate).
  bool IsAlive() const { return anchor_->alive; }
  const std::shared_ptr<detail::Anchor>& LifeAnchor() const { return anchor_; }
  // Name used in log lines and errors.
  virtual std::string DescribeForLog() const = 0;

 protected:
  friend class Stage;
  void MarkDead() { anchor_->alive = false; }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
  uint64_t id_;
};

}  // namespace engine
