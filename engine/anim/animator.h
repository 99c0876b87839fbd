// Animator: plays an AnimatorController on its object: keeps the parameter values and the
// current state, advances it once per frame after the routines (before LateUpdate), writes
// the state's curves and delivers its clip events.
//
//   animator->SetTrigger("Enter");
//   if (animator->GetCurrentAnimatorStateInfo(0).IsName("Closed")) ...
//
// Rules callers can rely on:
// - Normal mode runs on scaled time: at time scale 0 it is frozen (no time, transitions,
//   curves or events). UnscaledTime runs on real frame time, as popups need while the
//   time scale is 0. `speed` multiplies either.
// - A disabled animator, or one on an inactive object, does not advance, writes nothing and
//   fires nothing. Disabling it (or deactivating its object) returns it to the default
//   state with default parameters; it starts there when enabled again.
// - Each frame: the state's time advances, its curves are written, then every event whose
//   time was crossed is delivered in time order (also when the frame jumps past the clip's
//   end; a looping clip's events once per loop crossed). Then the transitions are tried;
//   when one is taken, the new state's curves at its start are written and its events at
//   time 0 are delivered in the same frame. An event at a non-looping clip's end arrives
//   exactly once. A state without a clip (or with a zero-length one) is played through at
//   once.
// - An exception in an event's method is logged and the frame goes on. An event that
//   destroys, disables or deactivates the animator, or changes its state (Play), ends the
//   delivery of the events that remain for this frame.
// - Triggers stay set until a transition consumes them or ResetTrigger.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
  std::string name;  // empty without a controller
  // Time in the state divided by the clip length: past 1 when a non-looping clip has ended,
  // and counting loops for a looping one (2.5 = half way through the third loop). A state
  // without a clip reads 1 on entry and grows past 1 with the time spent in it.
  float normalizedTime = 0;
  float length = 0;  // seconds of one pass of the clip, 0 without one
  float speed = 1;
  bool loop = false;
  // The state's name, or its full name "Base Layer.<name>".
  bool IsName(const std::string& stateName) const {
    return !name.empty() && (stateName == name || stateName == "Base Layer." + name);
  }
};

class Animator : public Behaviour {
 public:
  Animator();
  ~Animator() override;

  std::shared_ptr<AnimatorController> controller;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1;

  // Unknown names (or a parameter of another type) log a warning and change nothing.
  void SetTrigger(const std::string& parameterName);
  void ResetTrigger(const std::string& parameterName);
  void SetBool(const std::string& parameterName, bool value);
  bool GetBool(const std::string& parameterName) const;
  void SetInteger(const std::string& parameterName, int value);
  int GetInteger(const std::string& parameterName) const;
  void SetFloat(const std::string& parameterName, float value);
  float GetFloat(const std::string& parameterName) const;

  // Switches to the state now; its curves and start events follow at the next advance.
  // Without a normalized time, a state that is already current goes on from where it is
  // and any other starts at 0. An unknown state logs a warning. Layer: -1 or 0.
  void Play(const std::string& stateName, int layer = -1);
  void Play(const std::string& stateName, int layer, float normalizedTime);

  // Layer 0 only (other layers read as no state).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  bool HasState(int layer, const std::string& stateName) const;

  // Advances by `deltaSeconds` of this animator's time (before `speed`) as the frame step
  // does; for tools and tests that drive an animator by hand. Does nothing while the
  // animator is disabled or its object inactive.
  void Update(float deltaSeconds);

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AnimatorSystem;
  struct Target;
  // Rebinds when `controller` was replaced: default state and parameters.
  void EnsureBound();
  void Rebind();
  int Parameter(const std::string& parameterName, AnimatorParameterType type, bool write);
  void EnterState(int state, double time);
  void Advance(float delta);
  float NormalizedTime() const;
  // Each returns false when the animator stopped running meanwhile (see StillRunning).
  bool Apply(int state, double time, unsigned serial);
  bool DeliverEvents(int state, double from, double to, bool includeStart, unsigned serial);
  bool TryTransition();
  // Alive, not being destroyed, active and enabled, in the same state and controller.
  bool StillRunning(const Ref<Animator>& self, unsigned serial) const;
  Target* Resolve(int clip, int curve);

  std::shared_ptr<AnimatorController> bound_;
  std::vector<float> values_;  // one per parameter; triggers and bools as 0 / 1
  int state_ = -1;
  float time_ = 0;                            // seconds of clip time in the state (speeds applied)
  bool fresh_ = true;                         // the state's start has not been processed yet
  unsigned serial_ = 0;                       // changes with every state change
  std::vector<std::vector<Target>> targets_;  // per clip, per curve
  bool registered_ = false;
};

}  // namespace engine
