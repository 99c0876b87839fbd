// FindObjectControlls: input and scoring of the forest game. It drags the lens, turns taps
// through the lens into catches or wrong taps, runs the expand view, the idle hint and the
// lens sequences of a level change, and records the three scores of a completed level.
#pragma once

#include <memory>

#include "engine/assets/template.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/time/routine.h"
#include "frame/profiles/child_performance_settings.h"

namespace engine {
class TapRecognizer;
}  // namespace engine
class FindObjectMinigame;
class HoldDragRecognizer;

class FindObjectControlls : public engine::Behaviour {
 public:
  engine::Ref<FindObjectMinigame> findObjectMinigame;
  engine::Ref<engine::SceneObject> mask;
  engine::Ref<engine::SceneObject> ExpandButton;
  float timeToWatch = 4;
  bool UI_interactable = false;
  bool lensDraggable = false;
  bool itemInteractables = false;
  std::shared_ptr<engine::TapRecognizer> tapRecognizer;
  std::shared_ptr<HoldDragRecognizer> dragRecognizer;
  std::shared_ptr<engine::Template> missTapTemplate;
  float secondsToHelper = 12;
  float lastTapTime = 0;
  bool magnifyingPressed = false;
  ChildPerformanceSettings childPerformanceSettings;
  int wrongItemCount = 0, goodItemCount = 0, goodTapCount = 0;
  float startTime = 0;

  void Start() override;
  void OnDestroy() override;

  void OnTap(engine::TapRecognizer& recognizer);
  void OnDragStart(HoldDragRecognizer& recognizer);
  void OnDragStart(const engine::Vector2& touchLocation);
  void OnDragEnd(HoldDragRecognizer& recognizer);
  // The tap at a world point (depth 0), as the tap handler sees it.
  void TapAt(const engine::Vector3& p);

  engine::Routine Expand();
  engine::Routine OutInMask();
  engine::Routine InMask();
  engine::Routine PeriodicHelpIndicator();
  void startLuminol();
  void ResetChildStats();
  void RegisterChildStats();

  virtual float CalculateInteractivity();
  virtual float CalculateRecognition();
  virtual float CalculateCoordination();

 private:
  int Age() const;
  bool tablesFilled_ = false;
};
