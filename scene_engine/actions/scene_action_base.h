// SceneActionBase: a trigger of an interactive scene (a gesture test, a condition or a
// timer) owning an ordered list of reactions that it runs, in order, when it fires. Also
// carries the hint timer that shows an indicator on a target after a span without success.
// SceneReactionBase: one thing a firing action does. AidConfiguration: the hint settings.
//
// Actions and reactions are shared-owned: the scene registry, a pending delayed firing and
// a provider may all hold the same action, so clearing the registry mid-walk frees nothing
// in use.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector3.h"
#include "engine/time/routine.h"
#include "toolkit/fast_list.h"

namespace engine {
class Template;
class Transform;
class Behaviour;
}  // namespace engine

class SceneActionBase;

class SceneReactionBase : public std::enable_shared_from_this<SceneReactionBase> {
 public:
  virtual ~SceneReactionBase() = default;
  // `sourceAction` is the firing action (may be null when a scene calls it directly).
  virtual void Execute(SceneActionBase* sourceAction) = 0;
  // The reaction's kind, for log lines.
  virtual const char* KindName() const = 0;

 protected:
  SceneReactionBase() = default;
  // Logs a broken precondition of the scene ("PlaySoundClip of action X: ..."); the
  // reaction then skips its effect and the firing goes on with the next reaction.
  void ReportSkipped(const SceneActionBase* sourceAction, const std::string& what) const;
};

class AidConfiguration {
 public:
  AidConfiguration(engine::Ref<engine::SceneObject> aidTarget, int waitTime,
                   bool autoDisable = true)
      : aidTarget(aidTarget), autoDisable(autoDisable), waitTime(waitTime) {}

  const engine::Ref<engine::SceneObject>& AidTarget() const { return aidTarget; }
  bool AutoDisable() const { return autoDisable; }
  int WaitTime() const { return waitTime; }
  bool IsActive() const { return isActive; }
  void SetIsActive(bool value) { isActive = value; }
  bool AppendToTarget() const { return appendToTarget; }
  void SetAppendToTarget(bool value) { appendToTarget = value; }
  // x and y relative to the target; z is the indicator's absolute depth plus 30.
  const engine::Vector3& Offset() const { return offset; }
  void SetOffset(const engine::Vector3& value) { offset = value; }

 private:
  friend class SceneActionBase;
  engine::Ref<engine::SceneObject> aidTarget;
  bool autoDisable;
  bool isActive = true;
  int waitTime;
  bool appendToTarget = false;
  engine::Vector3 offset;
};

class SceneActionBase : public std::enable_shared_from_this<SceneActionBase> {
 public:
  virtual ~SceneActionBase() = default;

  bool IsActive() const { return isActive; }
  // Same value: nothing. Off: a running hint ends, then OnDeactivated. On: OnActivated,
  // then the hint wait restarts.
  void SetIsActive(bool value);
  bool IsOneTime() const { return isOneTime; }
  void SetIsOneTime(bool value) { isOneTime = value; }
  bool IsMainAction() const { return IsMainAction_; }
  void SetIsMainAction(bool value) { IsMainAction_ = value; }
  const std::string& Name() const { return Name_; }
  void SetName(std::string value) { Name_ = std::move(value); }
  const std::shared_ptr<AidConfiguration>& GetAidConfiguration() const { return aidConfiguration; }
  void SetAidConfiguration(std::shared_ptr<AidConfiguration> value) {
    aidConfiguration = std::move(value);
  }
  const std::shared_ptr<engine::Template>& AidIndicatorPrefab() const {
    return AidIndicatorPrefab_;
  }
  void SetAidIndicatorPrefab(std::shared_ptr<engine::Template> value) {
    AidIndicatorPrefab_ = std::move(value);
  }
  bool isAidingNow() const { return isAiding; }
  // The indicator of the running hint, none between hints.
  engine::SceneObject* aidIndicator() const { return tmpAidIndicator.get(); }
  const FastList<std::shared_ptr<SceneReactionBase>>& Reactions() const { return reactions; }

  void AddReaction(std::shared_ptr<SceneReactionBase> reaction);
  // The hint timer; the registry calls it once per frame on every active action. Kinds
  // that override it call this first.
  virtual void Update();

  // The action's kind, for log lines.
  virtual const char* KindName() const = 0;
  // Its name when it has one, else its kind (and target, for the kinds that have one).
  virtual std::string DescribeForLog() const;

 protected:
  SceneActionBase();

  virtual void OnActivated() {}
  virtual void OnDeactivated() {}

  // Fires: every reaction in order (nothing is caught, a throwing reaction ends the firing
  // there), then the one-time switch-off and the hint auto-disable.
  void ExecuteReactions();
  // The routine that fires after `delay` seconds of game time; a one-time action is
  // switched off when the routine starts. The caller starts it on a host component, and
  // the firing never happens if that host goes first.
  engine::Routine ExecuteDelayedReactions(float delay);

  FastList<std::shared_ptr<SceneReactionBase>> reactions;

 private:
  void StopAiding();
  static engine::Routine DelayedFiring(std::shared_ptr<SceneActionBase> action, float delay);

  std::shared_ptr<engine::Template> AidIndicatorPrefab_;
  bool IsMainAction_ = false;
  std::string Name_;
  bool isActive = true;
  bool isOneTime = true;
  bool isAiding = false;
  float lastAidTime = 0;
  engine::Ref<engine::SceneObject> tmpAidIndicator;
  std::shared_ptr<AidConfiguration> aidConfiguration;
};

// A callable that names an action when a reaction runs, so it may return one built later.
using ActionProvider = std::function<std::shared_ptr<SceneActionBase>()>;

// A provider of a fixed action. It holds the action weakly (the registry owns it), so an
// action whose own reaction names it makes no ownership cycle; it gives none once the
// action is gone.
inline ActionProvider Provide(const std::shared_ptr<SceneActionBase>& action) {
  std::weak_ptr<SceneActionBase> weak = action;
  return [weak] { return weak.lock(); };
}
