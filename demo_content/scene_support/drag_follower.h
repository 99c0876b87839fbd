// DragFollower: moves its object with a press-and-drag that starts on its 2D collider,
// once the finger has stayed down for holdSeconds of real time. A press made while a
// window blocks input is ignored.
//
// The hold is also measured here, on the engine's real-time clock: during the input step
// the toolkit's RealTime still reads the previous frame, so the recognizer alone would
// report moves one frame early.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

class HoldDragRecognizer;

class DragFollower : public engine::Behaviour {
 public:
  // Read at start.
  float holdSeconds = 0.1f;

  // The press that grabbed the object, and its first move (Time::realtimeSinceStartup
  // seconds; -1 for none).
  float pressTime = -1;
  float firstMoveTime = -1;
  bool isDragging = false;
  int completedDrags = 0;

  void Start() override;
  void OnDestroy() override;

 private:
  void OnRecognized(HoldDragRecognizer& recognizer);
  void OnComplete();
  bool Hits(const engine::Vector2& screenPoint) const;
  static engine::Vector3 WorldPoint(const engine::Vector2& screenPoint);

  std::shared_ptr<HoldDragRecognizer> recognizer_;
  bool grabbed_ = false;
  engine::Vector3 grabOffset_;
};
