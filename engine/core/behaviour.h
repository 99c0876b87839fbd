// Behaviour: a component with an enabled switch, the lifecycle hooks and routines.
//
// Hook order: Awake (at add or instantiate when the object is active, else at its first
// activation), OnEnable (each time it becomes active and enabled; the first time before
// Start), Start (once, at the next frame's start step, before the first Update; never for
// a behaviour destroyed before then), Update, LateUpdate and FixedUpdate while active and
// enabled, OnDisable, OnDestroy (only after Awake ran). An exception thrown from a hook is
// caught at that call and logged; the frame goes on.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/time/routine.h"

namespace engine {

class Collider2D;
struct Collision2D;
class Collider;
struct Collision;

class Behaviour : public Component {
 public:
  Behaviour() = default;
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Runs the routine's first step now, inside this call, up to its first wait; later
  // steps run in the frame's routine step. The routine belongs to this behaviour: it ends
  // when the object is deactivated or destroyed (not when the behaviour is disabled).
  // Starting one on an inactive object logs an error and returns an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}

  virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
  virtual void OnCollisionStay2D(const Collision2D& collision) { (void)collision; }
  virtual void OnCollisionExit2D(const Collision2D& collision) { (void)collision; }
  virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
  virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
  virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
  virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }

  bool HasStarted() const { return started_; }

 protected:
  // For a kind of behaviour an engine step reaches every frame (cameras, renderers): the
  // stage keeps it in its enabled list `list` (see Stage::EnabledList) from just before
  // OnEnable to just before OnDisable. Call from the constructor, before the behaviour is
  // added to an object.
  void TrackWhileEnabled(int list) { trackedList_ = list; }

 private:
  friend class Stage;
  friend class RoutineScheduler;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
  int updateIndex_ = -1;              // slot in the stage's update list
  int phaseIndex_[3] = {-1, -1, -1};  // slots in the stage's per-hook lists
  int trackedList_ = -1;              // the enabled list it joins, if any
  int trackedIndex_ = -1;             // slot in that list while enabled
  std::vector<std::weak_ptr<RoutineState>> routines_;
};

}  // namespace engine

#include "engine/core/scene_object.h"
