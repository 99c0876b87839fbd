/*
 * Decides when actions fire: gesture checks test a point against the target's colliders, speech
 * checks skip that test, and the Update overrides poll a condition or a clock. A check returns
 * true only when it has fired. Reactions run inside the check, so any position they may read is
 * stored before ExecuteReactions. The waits of conditions and immediate actions run as routines on
 * a host component, while DelayedAction compares times itself.
 */
#include "scene_engine/actions/trigger_actions.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/time/time.h"
#include "scene_engine/actions/state_reactions.h"

namespace {
std::string WithTarget(std::string described, const engine::Ref<engine::SceneObject>& target) {
  if (engine::SceneObject* t = target.get()) described += " on \"" + t->name + "\"";
  return described;
}

// Starts a delayed firing on the host, or says why it cannot.
void StartDelayed(SceneActionBase& action, const engine::Ref<engine::Behaviour>& host,
                  engine::Routine routine) {
  if (engine::Behaviour* h = host.get()) {
    h->StartRoutine(std::move(routine));
    return;
  }
  engine::Log::Error(action.DescribeForLog() +
                     ": a delayed firing has no host component; it does not fire.");
}
}  // namespace

// One hit among the target's colliders is enough, whatever their shape; a null target is never
// hit.
bool LiesOnAnyCollider(const engine::SceneObject* target, const engine::Vector2& point) {
  if (!target) return false;
  for (auto* collider : target->GetComponents<engine::Collider2D>())
    if (collider->OverlapPoint(point)) return true;
  return false;
}

// Stricter than LiesOnAnyCollider: a target without a box collider never passes, even if it has
// colliders of other shapes.
bool LiesOnBoxCollider(const engine::SceneObject* target, const engine::Vector2& point) {
  if (!target) return false;
  auto* box = target->GetComponent<engine::BoxCollider2D>();
  return box && box->OverlapPoint(point);
}

std::string TapAction::DescribeForLog() const {
  return Name().empty() ? WithTarget(SceneActionBase::DescribeForLog(), target)
                        : SceneActionBase::DescribeForLog();
}

bool TapAction::CheckAction(const engine::Vector2& tapLocation) {
  engine::SceneObject* t = target.get();
  if (!t || !LiesOnAnyCollider(t, tapLocation)) return false;
  engine::Log::Info("Tap : " + t->name);
  ExecuteReactions();
  return true;
}

// Fires even when the target is gone; only the log line then lacks a name.
bool TapAction::CheckSpeechRecognitionAction() {
  engine::SceneObject* t = target.get();
  engine::Log::Info(t ? "Tap : " + t->name : std::string("Tap : "));
  ExecuteReactions();
  return true;
}

std::string SwipeAction::DescribeForLog() const {
  return Name().empty() ? WithTarget(SceneActionBase::DescribeForLog(), target)
                        : SceneActionBase::DescribeForLog();
}

bool SwipeAction::CheckAction(const engine::Vector2& start, const engine::Vector2& end,
                              bool swipeEnded) {
  if (!swipeEnded) return false;
  // Only the start must lie on the target; the swipe may end anywhere.
  if (!LiesOnBoxCollider(target.get(), start)) return false;
  float dy = end.y - start.y;
  float dx = end.x - start.x;
  bool accepted = false;
  // Only the sign along one axis counts, not the dominant direction: a swipe from (0, 0) to (5, 1)
  // satisfies Right and also Up. All accepts even a swipe without movement.
  switch (direction) {
    case SwipeDirection::Up:
      accepted = dy > 0;
      break;
    case SwipeDirection::Down:
      accepted = dy < 0;
      break;
    case SwipeDirection::Left:
      accepted = dx < 0;
      break;
    case SwipeDirection::Right:
      accepted = dx > 0;
      break;
    case SwipeDirection::All:
      accepted = true;
      break;
  }
  if (!accepted) return false;
  ExecuteReactions();
  return true;
}

bool SwipeAction::CheckSpeechRecognitionAction() {
  using Squash = ComponentLambda<engine::Transform, engine::Vector3>;
  // Only the last matching reaction gets the parameter (1, 1, 1); earlier ones keep theirs. The
  // value stays set after this firing.
  Squash* last = nullptr;
  for (int32_t i = 0; i < reactions.size; ++i)
    if (auto* s = dynamic_cast<Squash*>(reactions[i].get())) last = s;
  if (last) last->SetParameter(engine::Vector3(1, 1, 1));
  ExecuteReactions();
  return true;
}

std::string DragStartAction::DescribeForLog() const {
  return Name().empty() ? WithTarget(SceneActionBase::DescribeForLog(), target)
                        : SceneActionBase::DescribeForLog();
}

bool DragStartAction::CheckAction(const engine::Vector2& p) {
  engine::SceneObject* t = target.get();
  // A null target fails this test, so t can be used below.
  if (!LiesOnBoxCollider(t, p)) return false;
  engine::Vector3 at = t->transform().position();
  // The offset from pointer to object: an object at (5, 4) grabbed at (3, 3) gives (2, 1). Adding
  // it to a later pointer position keeps the grip point.
  targetOffsetPosition = engine::Vector2(at.x - p.x, at.y - p.y);
  ExecuteReactions();
  return true;
}

// Has no hit test, so a drag goes on when the pointer leaves the object.
bool DragMoveAction::CheckAction(const engine::Vector2& s, const engine::Vector2& p) {
  startPosition = s;
  position = p;
  ExecuteReactions();
  return true;
}

bool DragEndAction::CheckAction(const engine::Vector2& p) {
  position = p;
  ExecuteReactions();
  return true;
}

bool LongTapAction::CheckAction(const engine::Vector2& p) {
  if (!LiesOnBoxCollider(target.get(), p)) return false;
  ExecuteReactions();
  return true;
}

// The release point must itself lie on the box.
bool LongTapReleasedAction::CheckAction(const engine::Vector2& p) {
  if (!LiesOnBoxCollider(target.get(), p)) return false;
  ExecuteReactions();
  return true;
}

void ConditionAction::Update() {
  // Runs before the condition is tested, so the hint timer advances while the condition is still
  // false.
  SceneActionBase::Update();
  if (!condition || !condition()) return;
  // Without a delay the reactions run within this Update. A one-time action is then switched off;
  // a repeating one fires again on each Update that finds the condition true.
  if (delay == 0) {
    ExecuteReactions();
    return;
  }
  StartDelayed(*this, host, ExecuteDelayedReactions(delay));
}

DelayedAction::DelayedAction(float delay) : delay(delay), startTime(engine::Time::time()) {}

// Time spent switched off does not count: each activation begins a full delay.
void DelayedAction::OnActivated() {
  startTime = engine::Time::time();
}

void DelayedAction::Update() {
  SceneActionBase::Update();
  if (engine::Time::time() - startTime >= delay) {
    ExecuteReactions();
    // The next delay counts from this firing, not from when it was due: with a delay of 3, a
    // firing at 3.1 puts the next at 6.1 or later.
    startTime = engine::Time::time();
  }
}

// Fires from the first Update, not from construction, which leaves time to add reactions after
// building the action.
void ImmediateAction::Update() {
  SceneActionBase::Update();
  if (delay == 0) {
    ExecuteReactions();
    return;
  }
  StartDelayed(*this, host, ExecuteDelayedReactions(delay));
}
