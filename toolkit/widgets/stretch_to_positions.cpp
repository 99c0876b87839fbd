/*
 * Places an object at the midpoint of two points, stretches it to their distance and turns it
 * along the line between them. Start fetches the component and the reference width, and Update
 * recomputes everything from the points each frame, so writing new points is enough to move the
 * line.
 */
#include "toolkit/widgets/stretch_to_positions.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"

namespace {

constexpr float kRadToDeg = 57.29578f;

float Distance2D(const engine::Vector3& a, const engine::Vector3& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

// Angle about z in degrees, measured from the positive x axis: from (0, 0) to (0, 2) it is 90.
engine::Quaternion Angle(const engine::Vector3& a, const engine::Vector3& b) {
  return engine::Quaternion::Euler(0, 0, std::atan2(b.y - a.y, b.x - a.x) * kRadToDeg);
}

}  // namespace

void StretchToPositions::Start() {
  mTransform = &transform();
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (engine::SpriteRenderer* sprite = spriteRenderer.get())
    initialWidth = sprite->bounds().size().x;
}

void StretchToPositions::Update() {
  if (!mTransform) return;
  // Starts from the current position so that z is kept; only x and y come from the points.
  engine::Vector3 p = mTransform->position();
  p.x = (startPoint.x + endPoint.x) / 2;
  p.y = (startPoint.y + endPoint.y) / 2;
  mTransform->SetPosition(p);
  if (initialWidth > 0) {
    engine::Vector3 scale = mTransform->localScale();
    // With points (0, 0) and (3, 4) and a measured width of 2, the scale is 5 / 2 = 2.5.
    scale.x = Distance2D(startPoint, endPoint) / initialWidth;
    mTransform->SetLocalScale(scale);
  }
  mTransform->SetRotation(Angle(startPoint, endPoint));
}

void StretchToPositionsUI::Start() {
  mTransform = GetComponent<engine::ui::RectTransform>();
  // A width of 1 makes the division in Update yield the distance itself, which is the rectangle's
  // size.
  initialWidth = 1;
}

void StretchToPositionsUI::Update() {
  engine::ui::RectTransform* rect = mTransform.get();
  if (!rect) return;
  rect->SetAnchoredPosition(
      engine::Vector2((startPoint.x + endPoint.x) / 2, (startPoint.y + endPoint.y) / 2));
  rect->SetSizeWithCurrentAnchors(engine::ui::RectAxis::Horizontal,
                                  Distance2D(startPoint, endPoint) / initialWidth);
  rect->transform().SetRotation(Angle(startPoint, endPoint));
}
