/*
 * Fires an action's reactions, at once or after a wait, and times the hint for an action that has
 * gone without success. Both ways of firing end in ExecuteReactions, which walks the list and then
 * settles the one-time switch-off and the hint. Update uses one time stamp, lastAidTime, first for
 * the wait before a hint and then for how long the hint shows. StopAiding ends a hint and restarts
 * that wait.
 */
#include "scene_engine/actions/scene_action_base.h"

#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace {
// A hint shows for this long: the wait is measured in steps of 0.8 s, 6.8 of them.
constexpr float kAidStep = 0.8f;
constexpr float kAidSteps = 6.8f;
// Indicators draw this far in front of their offset's depth.
constexpr float kIndicatorDepth = 30.0f;
}  // namespace

void SceneReactionBase::ReportSkipped(const SceneActionBase* sourceAction,
                                      const std::string& what) const {
  std::string line = KindName();
  if (sourceAction) line += " of " + sourceAction->DescribeForLog();
  engine::Log::Error(line + ": " + what + "; the reaction is skipped.");
}

// Actions start active without passing through SetIsActive, so the first hint wait is counted from
// construction.
SceneActionBase::SceneActionBase() : lastAidTime(engine::Time::time()) {}

std::string SceneActionBase::DescribeForLog() const {
  if (!Name_.empty()) return "action \"" + Name_ + "\"";
  return std::string("an unnamed ") + KindName();
}

void SceneActionBase::SetIsActive(bool value) {
  if (value == isActive) return;
  isActive = value;
  if (!value) {
    StopAiding();
    OnDeactivated();
  } else {
    OnActivated();
    // The clock runs on while the action is off; without this restart, an action switched on after
    // a long pause could show its hint on its first Update.
    lastAidTime = engine::Time::time();
  }
}

void SceneActionBase::AddReaction(std::shared_ptr<SceneReactionBase> reaction) {
  reactions.Add(std::move(reaction));
}

void SceneActionBase::ExecuteReactions() {
  // Held for the firing: a reaction may clear the registry that owns this action.
  std::shared_ptr<SceneActionBase> keep = weak_from_this().lock();
  for (int32_t i = 0; i < reactions.size; ++i) {
    // The local copy keeps the reaction alive while it runs, even if the list changes under it.
    std::shared_ptr<SceneReactionBase> reaction = reactions[i];
    if (reaction) reaction->Execute(this);
  }
  // isActive is tested after the reactions: if one of them already switched this action off,
  // OnDeactivated has run and must not run twice.
  if (isOneTime && isActive) {
    isActive = false;
    StopAiding();
    OnDeactivated();
  }
  if (aidConfiguration && aidConfiguration->autoDisable) {
    StopAiding();
    aidConfiguration->isActive = false;
  }
}

engine::Routine SceneActionBase::ExecuteDelayedReactions(float delay) {
  return DelayedFiring(shared_from_this(), delay);
}

engine::Routine SceneActionBase::DelayedFiring(std::shared_ptr<SceneActionBase> action,
                                               float delay) {
  // Switching off before the wait keeps a one-time action from starting a second firing while the
  // first is pending.
  if (action->isOneTime) action->SetIsActive(false);
  if (action->aidConfiguration && action->aidConfiguration->isActive &&
      action->aidConfiguration->autoDisable) {
    action->StopAiding();
    action->aidConfiguration->isActive = false;
  }
  co_await engine::Seconds(delay);
  action->ExecuteReactions();
}

void SceneActionBase::Update() {
  if (!aidConfiguration || !aidConfiguration->isActive) return;
  float t = engine::Time::time() - lastAidTime;
  if (isAiding) {
    // 6.8 steps of 0.8 s make 5.44 s, counted from the moment the hint began.
    if (t / kAidStep > kAidSteps) StopAiding();
    return;
  }
  if (t <= static_cast<float>(aidConfiguration->waitTime)) return;
  lastAidTime = engine::Time::time();
  isAiding = true;
  engine::SceneObject* target = aidConfiguration->aidTarget.get();
  // A destroyed target gets no indicator; the hint still runs its course.
  if (!AidIndicatorPrefab_ || !target) return;
  engine::Vector3 at = target->transform().position();
  const engine::Vector3& offset = aidConfiguration->offset;
  // With the target at (2, 3) and an offset of (1, 0, 5), the indicator appears at (3, 3, -25);
  // the target's own z plays no part.
  engine::SceneObject* indicator = engine::Instantiate(
      AidIndicatorPrefab_,
      engine::Vector3(at.x + offset.x, at.y + offset.y, offset.z - kIndicatorDepth),
      engine::Quaternion::identity());
  tmpAidIndicator = indicator;
  if (indicator && aidConfiguration->appendToTarget)
    indicator->transform().SetParent(&target->transform(), true);
}

void SceneActionBase::StopAiding() {
  if (!aidConfiguration) return;
  isAiding = false;
  if (engine::SceneObject* target = aidConfiguration->aidTarget.get()) {
    if (auto* strip = target->GetComponent<SpriteStripRenderer>()) {
      strip->showOutline = false;
      strip->tint = engine::Color(1, 1, 1, 1);
    }
  }
  lastAidTime = engine::Time::time();
  if (engine::SceneObject* indicator = tmpAidIndicator.get()) engine::Destroy(indicator);
  tmpAidIndicator.Reset();
}
