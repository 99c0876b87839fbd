// The scooter ride of the snowy game: the child drags sideways to ride toward a log. The
// background layers scroll in parallax (the last layer fastest), the wheels turn, a hint
// panel fades in while the child does not drag, and once the scooter is close to the log
// a snowball animation starts and, 1.5 s later, the snowball game's host loads its next
// scene. dragScreen scrolls the layers from the drag itself; dragScreenUsu is a variant that
// moves them from the touch movement and pushes their 2D bodies.
//
// Times are scaled game time. The hint panel is drawn by a SpriteStripRenderer on panelObj,
// whose tint's alpha is faded.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/time/routine.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine
class HoldDragRecognizer;
class SpriteStripRenderer;

namespace scooter {
// Calls LoadNextScene on the first snowball host among the loaded objects; without one,
// logs "No Minigame03Manager found". True when a host was called.
bool LoadNextSnowballScene();
}  // namespace scooter

class dragScreen : public engine::Behaviour {
 public:
  static constexpr float kMinMove = 5;       // pixels a frame a drag must pass to count
  static constexpr float kHintAfter = 7;     // seconds without a drag before the hint
  static constexpr float kFadeStep = 0.1f;   // seconds between fade steps
  static constexpr float kEndDelay = 1.5f;   // seconds from the end to the next scene

  std::vector<engine::Ref<engine::SceneObject>> layers;
  std::vector<engine::Ref<engine::SceneObject>> wheel;
  float speed = 1;
  float distanceScooter = 0;
  engine::Ref<engine::Animator> snowBall;
  float minDragX = -400;
  float maxDragX = 0;
  engine::Ref<engine::SceneObject> motoretta;
  engine::Ref<engine::SceneObject> tronco;
  engine::Ref<engine::SceneObject> panelObj;
  float dragSpeed = 0.1f;
  float currentSpeed = 0;
  float direction = 0;
  engine::Ref<SpriteStripRenderer> panelSprite;
  bool endReached = false;
  std::shared_ptr<HoldDragRecognizer> dragRecognizer;
  float rotationSpeed = 8;
  float lastTimeMoved = 0;
  engine::RoutineHandle hideRoutine, showRoutine;
  engine::Vector2 dragPrevPoint, dragCurrentPoint;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OnDragStartOrContinue(HoldDragRecognizer& recognizer);
  void OnDragEnded(HoldDragRecognizer& recognizer);

  engine::Routine showPanel();
  engine::Routine hidePanel();
  engine::Routine destroyObj();
  engine::Routine delayedEndScene();

 private:
  float PanelAlpha() const;
  void SetPanelAlpha(float alpha);
  // The fade last started: true for the fade-in. A completed fade is not started again
  // while the condition that started it holds.
  bool panelShowing_ = true;
};

class dragScreenUsu : public engine::Behaviour {
 public:
  static constexpr float kPanelMove = 10;    // pixels a frame that remove the hint
  static constexpr float kMaxVelocity = 100;  // of the velocity handed to the layers

  std::vector<engine::Ref<engine::SceneObject>> layers;  // each with a Rigidbody2D
  std::vector<engine::Ref<engine::SceneObject>> wheel;
  engine::Ref<engine::Animator> snowBall;
  float dragSpeed = 0.1f;
  float minDragX = -400;
  float maxDragX = 0;
  float newXX = 0;
  float distCovered = 0;
  float fracJourney = 0;
  float journeyLength = 0;
  float speed = 1;
  float distanceScooter = 0;
  float valueForce = 0;
  float startTime = 0;
  float distance = 0;
  engine::Ref<engine::SceneObject> motoretta;
  engine::Ref<engine::SceneObject> tronco;
  engine::Ref<engine::SceneObject> panelObj;
  engine::Ref<SpriteStripRenderer> panelSprite;
  bool endReached = false;
  bool panel = true;
  float rotationSpeed = 8;

  void Start() override;
  void Update() override;

  engine::Routine destroyObj();
  engine::Routine delayedEndScene();
};
