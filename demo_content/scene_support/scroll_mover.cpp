/*
 * Raises the object each frame, measured against its starting height.
 */
#include "demo_content/scene_support/scroll_mover.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/time/time.h"

void ScrollMover::Start() {
  origin_ = transform().localPosition();
}

void ScrollMover::Update() {
  engine::Vector3 p = transform().localPosition();
  p.y += speed * engine::Time::deltaTime();
  // Subtracting `wrap` keeps the overshoot: risen 1003 becomes 3, not 0.
  if (wrap > 0 && p.y - origin_.y >= wrap) p.y -= wrap;
  transform().SetLocalPosition(p);
}
