// GestureDispatcher: the persistent object that hands each frame's touches to the
// registered gesture recognizers, in registration order, during the frame's input step.
// It also hosts routines that must outlive the object that started them.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/gestures/gesture_recognizer.h"
#include "engine/input/input.h"

namespace engine {

class GestureDispatcher : public Behaviour {
 public:
  // Movement limits of the recognizers are in pixels times this factor.
  static constexpr float distanceFactor = 1.0f;

  // The dispatcher of the running engine, created on a persistent object on first use.
  // Null when no engine is running.
  static GestureDispatcher* Instance();
  // The dispatcher if one exists; never creates one (safe while objects are destroyed).
  static GestureDispatcher* InstanceOrNull();

  // Registers a recognizer; a recognizer already registered is left where it is. With an
  // owner, the registration ends by itself when the owner is destroyed, so no touch (and
  // no event raised from a touch) reaches a recognizer whose owner is gone.
  static void AddGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer,
                                   const Object* owner = nullptr);
  // Unregisters and resets the recognizer. Safe during dispatch (it gets no further
  // touches that frame) and at shutdown.
  static void RemoveGestureRecognizer(const GestureRecognizer* recognizer);
  static void RemoveGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    RemoveGestureRecognizer(recognizer.get());
  }
  // True while registered with a live owner (or none).
  static bool IsRegistered(const GestureRecognizer* recognizer);

  // One frame of touches: those that began go to each recognizer's TouchesBegan unless an
  // earlier one claimed them; tracked touches that moved go to TouchesMoved, tracked ones
  // that ended or were cancelled to TouchesEnded. Stationary touches are not reported.
  // The frame's input step calls this with Input::touches(); tests call it directly.
  void ProcessTouches(const std::vector<Touch>& touches);

  int recognizerCount() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  struct Entry {
    std::shared_ptr<GestureRecognizer> recognizer;
    bool owned = false;
    const Object* owner = nullptr;
    std::shared_ptr<detail::Anchor> ownerAnchor;
    bool removed = false;
  };
  static bool Live(const Entry& entry);
  void Add(std::shared_ptr<GestureRecognizer> recognizer, const Object* owner);
  void Remove(const GestureRecognizer* recognizer);
  void DropDeadOwners();

  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
