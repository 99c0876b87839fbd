// The kinds of scene actions: gesture tests the scene base calls with world points
// (TapAction, SwipeAction, DragStartAction, DragMoveAction, DragEndAction, LongTapAction,
// LongTapReleasedAction) and timed kinds that fire from their per-frame update
// (ConditionAction, DelayedAction, ImmediateAction). A test that accepts fires the action
// and returns true. Episode scenes derive kinds of their own and replace CheckAction.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector2.h"
#include "scene_engine/actions/scene_action_base.h"

// An action that a recognised spoken word can fire. Keys are compared lower-cased.
class ISpeechRecognizable {
 public:
  virtual ~ISpeechRecognizable() = default;
  // None (nullopt) means the action takes no spoken word at all.
  virtual const std::optional<std::vector<std::string>>& SpeechRecognitionKeys() const = 0;
  virtual void SetSpeechRecognitionKeys(std::optional<std::vector<std::string>> keys) = 0;
  virtual bool CheckSpeechRecognitionAction() = 0;
};

// True when the world point lies inside any 2D collider of the object (TapAction's test).
bool LiesOnAnyCollider(const engine::SceneObject* target, const engine::Vector2& point);
// True when it lies inside the object's 2D box collider (every other kind's test).
bool LiesOnBoxCollider(const engine::SceneObject* target, const engine::Vector2& point);

class TapAction : public SceneActionBase, public ISpeechRecognizable {
 public:
  explicit TapAction(engine::Ref<engine::SceneObject> target) : target(target) {}
  const std::optional<std::vector<std::string>>& SpeechRecognitionKeys() const override {
    return speechRecognitionKeys;
  }
  void SetSpeechRecognitionKeys(std::optional<std::vector<std::string>> keys) override {
    speechRecognitionKeys = std::move(keys);
  }
  bool CheckSpeechRecognitionAction() override;
  virtual bool CheckAction(const engine::Vector2& tapLocation);
  const char* KindName() const override { return "TapAction"; }
  std::string DescribeForLog() const override;

 protected:
  engine::Ref<engine::SceneObject> target;
  std::optional<std::vector<std::string>> speechRecognitionKeys;
};

enum class SwipeDirection { Up = 0, Down = 1, Left = 2, Right = 3, All = 4 };

class SwipeAction : public SceneActionBase, public ISpeechRecognizable {
 public:
  SwipeAction(engine::Ref<engine::SceneObject> target, SwipeDirection direction)
      : target(target), direction(direction) {}
  const std::optional<std::vector<std::string>>& SpeechRecognitionKeys() const override {
    return speechRecognitionKeys;
  }
  void SetSpeechRecognitionKeys(std::optional<std::vector<std::string>> keys) override {
    speechRecognitionKeys = std::move(keys);
  }
  // Resets the last transform-and-vector ComponentLambda's parameter to (1, 1, 1), then
  // fires.
  bool CheckSpeechRecognitionAction() override;
  // Fires only for an ended swipe that began on the target and runs in the direction.
  virtual bool CheckAction(const engine::Vector2& swipeStartPosition,
                           const engine::Vector2& swipeEndPosition, bool swipeEnded);
  const char* KindName() const override { return "SwipeAction"; }
  std::string DescribeForLog() const override;

 protected:
  engine::Ref<engine::SceneObject> target;
  SwipeDirection direction;
  std::optional<std::vector<std::string>> speechRecognitionKeys;
};

class DragStartAction : public SceneActionBase {
 public:
  explicit DragStartAction(engine::Ref<engine::SceneObject> target) : target(target) {}
  // Records the grab offset (target minus point) only when it accepts.
  virtual bool CheckAction(const engine::Vector2& tapLocation);
  const char* KindName() const override { return "DragStartAction"; }
  std::string DescribeForLog() const override;
  engine::Vector2 targetOffsetPosition;

 protected:
  engine::Ref<engine::SceneObject> target;
};

// Takes every drag update anywhere: a scene ties it to one drag by switching it on when
// that drag starts and off when it ends.
class DragMoveAction : public SceneActionBase {
 public:
  DragMoveAction() = default;
  virtual bool CheckAction(const engine::Vector2& dragStartLocation,
                           const engine::Vector2& dragMoveLocation);
  const char* KindName() const override { return "DragMoveAction"; }
  engine::Vector2 startPosition;
  engine::Vector2 position;
};

class DragEndAction : public SceneActionBase {
 public:
  DragEndAction() = default;
  virtual bool CheckAction(const engine::Vector2& tapLocation);
  const char* KindName() const override { return "DragEndAction"; }
  engine::Vector2 position;
};

class LongTapAction : public SceneActionBase {
 public:
  explicit LongTapAction(engine::Ref<engine::SceneObject> target) : target(target) {}
  virtual bool CheckAction(const engine::Vector2& tapLocation);
  const char* KindName() const override { return "LongTapAction"; }

 protected:
  engine::Ref<engine::SceneObject> target;
};

class LongTapReleasedAction : public SceneActionBase {
 public:
  explicit LongTapReleasedAction(engine::Ref<engine::SceneObject> target) : target(target) {}
  virtual bool CheckAction(const engine::Vector2& tapLocation);
  const char* KindName() const override { return "LongTapReleasedAction"; }

 protected:
  engine::Ref<engine::SceneObject> target;
};

// Fires when its condition holds in an update; with a delay other than 0, after that many
// seconds on the host (a repeatable one starts a new delayed firing every such frame).
class ConditionAction : public SceneActionBase {
 public:
  explicit ConditionAction(std::function<bool()> condition)
      : ConditionAction(std::move(condition), 0, nullptr) {}
  ConditionAction(std::function<bool()> condition, float delay, engine::Ref<engine::Behaviour> host)
      : condition(std::move(condition)), delay(delay), host(host) {}
  void Update() override;
  const char* KindName() const override { return "ConditionAction"; }

 private:
  std::function<bool()> condition;
  float delay;
  engine::Ref<engine::Behaviour> host;
};

// Fires `delay` seconds after its construction or its last activation; a repeatable one
// every `delay` seconds while active.
class DelayedAction : public SceneActionBase {
 public:
  explicit DelayedAction(float delay);
  void Update() override;
  const char* KindName() const override { return "DelayedAction"; }

 protected:
  void OnActivated() override;

 private:
  float delay;
  float startTime;
};

// Fires in the first update in which it is active (after `delay` seconds on the host when
// the delay is not 0); a repeatable one every frame.
class ImmediateAction : public SceneActionBase {
 public:
  ImmediateAction() : ImmediateAction(0, nullptr) {}
  ImmediateAction(float delay, engine::Ref<engine::Behaviour> host) : delay(delay), host(host) {}
  void Update() override;
  const char* KindName() const override { return "ImmediateAction"; }

 private:
  float delay;
  engine::Ref<engine::Behaviour> host;
};
