/*
 * Turns drag events into movement, tilt, snapping, camera shifts and mask painting. The reactions
 * that follow a drag cast the source to the action type they need and return silently for any
 * other; a missing object is reported as skipped instead. Start poses are taken when a reaction is
 * built, while the camera pair shares a static start position, so CameraStartDrag has to run
 * before CameraFollowDrag in a drag.
 */
#include "scene_engine/actions/drag_reactions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "toolkit/masks/writable_mask_renderer2.h"

namespace {
engine::Quaternion AboutZ(float degrees) {
  return engine::Quaternion::Euler(0, 0, degrees);
}
}  // namespace

FollowDrag::FollowDrag(engine::SceneObject* target,
                       std::shared_ptr<DragStartAction> dragStartAction, engine::Vector3 offset,
                       float finalRotationZ)
    : dragStartAction(dragStartAction), offset(offset), finalRotationZ(finalRotationZ) {
  // With a null target the reference stays empty, and Execute reports the skip.
  if (!target) return;
  transf = &target->transform();
  initialRotationZ = target->transform().eulerAngles().z;
  initialPosition = target->transform().position();
}

void FollowDrag::Execute(SceneActionBase* sourceAction) {
  auto* move = dynamic_cast<DragMoveAction*>(sourceAction);
  if (!move) return;
  engine::Transform* t = transf.get();
  std::shared_ptr<DragStartAction> start = dragStartAction.lock();
  if (!t || !start) {
    ReportSkipped(sourceAction, t ? "its drag-start action is gone" : "its target is missing");
    return;
  }
  engine::Vector2 g = start->targetOffsetPosition;
  engine::Vector2 p = move->position;
  // The sideways distance is cut off at 100 units and scaled to 0..1. With angles 0 and 30, a
  // distance of 50 gives k = 0.5 and a tilt of 15 degrees; 100 or more gives the full 30.
  float k = std::clamp(std::fabs(p.x - (g.x + initialPosition.x)), 0.0f, 100.0f) / 100.0f;
  engine::Quaternion r =
      engine::Quaternion::Lerp(AboutZ(initialRotationZ), AboutZ(finalRotationZ), k);
  t->SetRotation(r);
  // Euler angles may differ by a full turn from what was set, which does no harm here: `a` is only
  // used to rotate, and 350 and -10 degrees turn a vector alike.
  float a = r.eulerAngles().z - initialRotationZ;
  // The grab offset is turned by the same tilt as the object; left unturned, the grabbed point
  // would slide away from the finger as the object tilts.
  engine::Vector3 v = AboutZ(a) * engine::Vector3(g.x, g.y, 0);
  engine::Vector3 current = t->position();
  float x = HorizontalConstraint ? current.x + offset.x : p.x + offset.x + v.x;
  float y = VerticalConstraint ? current.y + offset.y : p.y + offset.y + v.y;
  // The limits hold under a constraint too. The maximum is applied after the minimum, so it wins
  // if the two cross.
  if (MinX) x = std::max(*MinX, x);
  if (MaxX) x = std::min(*MaxX, x);
  if (MinY) y = std::max(*MinY, y);
  if (MaxY) y = std::min(*MaxY, y);
  t->SetPosition(engine::Vector3(x, y, current.z));
}

FollowDragRotation::FollowDragRotation(engine::SceneObject* target,
                                       std::shared_ptr<DragStartAction> dragStartAction,
                                       float finalRotationZ)
    : dragStartAction(dragStartAction), finalRotationZ(finalRotationZ) {
  if (!target) return;
  transf = &target->transform();
  initialRotationZ = target->transform().eulerAngles().z;
  initialPosition = target->transform().position();
}

void SnapOnDragEnd::Execute(SceneActionBase* sourceAction) {
  engine::SceneObject* s = source.get();
  engine::SceneObject* d = destination.get();
  if (!s || !d) {
    ReportSkipped(sourceAction, s ? "its destination is missing" : "its source is missing");
    return;
  }
  engine::Vector3 from = s->transform().position();
  engine::Vector3 to = d->transform().position();
  // A distance equal to minimumDist still snaps. Since depth counts, two objects at the same x and
  // y but 80 apart in z stay apart under the default of 60.
  if (engine::Vector3::Distance(from, to) > minimumDist) return;
  engine::Log::Info("Snappped");
  s->transform().SetPosition(engine::Vector3(to.x, to.y, from.z));
  // Runs after the move, so the callback sees the source already in place, and it runs at every
  // execution within range.
  if (snappedCallback) snappedCallback();
}

RestoreOriginalTransform::RestoreOriginalTransform(engine::SceneObject* target, float duration,
                                                   engine::Ref<engine::Behaviour> host)
    : duration(duration), host(host) {
  if (!target) return;
  transf = &target->transform();
  initialRotation = target->transform().rotation();
  initialPosition = target->transform().position();
}

void RestoreOriginalTransform::Execute(SceneActionBase* sourceAction) {
  engine::Transform* t = transf.get();
  if (!t) {
    ReportSkipped(sourceAction, "its target is missing");
    return;
  }
  // The immediate way needs no host, so a null host is fine when the duration is zero or less.
  // Returning here also keeps Restore from dividing by zero.
  if (duration <= 0) {
    t->SetPosition(initialPosition);
    t->SetRotation(initialRotation);
    return;
  }
  engine::Behaviour* h = host.get();
  if (!h) {
    ReportSkipped(sourceAction, "its host component is gone");
    return;
  }
  // The current pose is the starting point, so the way back begins wherever the drag left the
  // object. Everything is passed by value: the static routine does not touch this reaction.
  h->StartRoutine(
      Restore(transf, t->position(), t->rotation(), initialPosition, initialRotation, duration));
}

engine::Routine RestoreOriginalTransform::Restore(engine::Ref<engine::Transform> transf,
                                                  engine::Vector3 fromPos,
                                                  engine::Quaternion fromRot, engine::Vector3 toPos,
                                                  engine::Quaternion toRot, float duration) {
  float startTime = engine::Time::time();
  while (true) {
    // Read again on each pass, because the object may be destroyed between two frames; the routine
    // then just ends.
    engine::Transform* t = transf.get();
    if (!t) co_return;
    float e = engine::Time::time() - startTime;
    // Sets the exact end pose, as frames seldom land on `duration` itself. With 0.5 s, a frame at
    // 0.48 s is at k = 0.96 and the next, at 0.51 s, finishes here.
    if (e > duration) {
      t->SetPosition(toPos);
      t->SetRotation(toRot);
      co_return;
    }
    float k = std::clamp(e / duration, 0.0f, 1.0f);
    t->SetPosition(engine::Vector3::Lerp(fromPos, toPos, k));
    t->SetRotation(engine::Quaternion::Lerp(fromRot, toRot, e / duration));
    co_await engine::NextFrame();
  }
}

void CameraStartDrag::Execute(SceneActionBase* sourceAction) {
  if (!dynamic_cast<DragStartAction*>(sourceAction)) return;
  if (engine::SceneObject* camera = cameraGameObj.get())
    cameraStartPosition = camera->transform().position();
}

void CameraFollowDrag::Execute(SceneActionBase* sourceAction) {
  auto* move = dynamic_cast<DragMoveAction*>(sourceAction);
  if (!move) return;
  engine::SceneObject* cameraObject = cameraGameObj.get();
  engine::Camera* view = engine::Camera::main();
  if (!cameraObject || !view) {
    ReportSkipped(sourceAction, cameraObject ? "there is no main camera" : "its camera is missing");
    return;
  }
  engine::Vector3 a =
      view->WorldToScreenPoint(engine::Vector3(move->startPosition.x, move->startPosition.y, 0));
  engine::Vector3 b =
      view->WorldToScreenPoint(engine::Vector3(move->position.x, move->position.y, 0));
  engine::Vector2 delta;
  // Start minus current: a finger going from pixel 400 to pixel 300 gives +100, which moves the
  // camera to the right.
  switch (direction) {
    case Direction::Vertical:
      delta = engine::Vector2(0, a.y - b.y);
      break;
    case Direction::Horizontal:
      delta = engine::Vector2(a.x - b.x, 0);
      break;
    case Direction::Both:
      delta = engine::Vector2(a.x - b.x, a.y - b.y);
      break;
  }
  engine::Transform& camera = cameraObject->transform();
  // Set from the noted start and not from the last position, so the shift does not add up from
  // update to update. It must come before the corners are read below, which have to show the moved
  // view.
  camera.SetPosition(CameraStartDrag::cameraStartPosition + engine::Vector3(delta.x, delta.y, 0));

  engine::Vector3 P = camera.position();
  int width = engine::Screen::width();
  int height = engine::Screen::height();
  engine::Vector3 tr = view->ScreenToWorldPoint(engine::Vector3(width, height, 0));
  engine::Vector3 bl = view->ScreenToWorldPoint(engine::Vector3(0, 0, 0));
  engine::Vector3 half(static_cast<float>(width / 2), static_cast<float>(height / 2), 0);
  engine::Vector3 min = bounds.min();
  engine::Vector3 max = bounds.max();
  float x = P.x;
  float y = P.y;
  bool moved = false;
  // Each side that sticks out is pulled back by half a screen from the bound's corner. If the view
  // is 800 units wide and max.x is 1000, the camera's x becomes 600. The camera is not moved
  // between these tests, so all four use the same view. The min side is tested last and wins when
  // the view is larger than the bounds.
  if (tr.x > max.x) {
    x = view->ScreenToWorldPoint(view->WorldToScreenPoint(max) - half).x;
    moved = true;
  }
  if (tr.y > max.y) {
    y = view->ScreenToWorldPoint(view->WorldToScreenPoint(max) - half).y;
    moved = true;
  }
  if (bl.x < min.x) {
    x = view->ScreenToWorldPoint(view->WorldToScreenPoint(min) + half).x;
    moved = true;
  }
  if (bl.y < min.y) {
    y = view->ScreenToWorldPoint(view->WorldToScreenPoint(min) + half).y;
    moved = true;
  }
  if (moved) camera.SetPosition(engine::Vector3(x, y, P.z));
}

WriteMask::WriteMask(engine::SceneObject* target, int radius, bool clear)
    : radius(radius), clear(clear) {
  if (!target) return;
  transf = &target->transform();
  mask = target->GetComponent<WritableMaskRenderer2>();
  colliderToCheck = target->GetComponent<engine::BoxCollider2D>();
}

void WriteMask::Execute(SceneActionBase* sourceAction) {
  auto* move = dynamic_cast<DragMoveAction*>(sourceAction);
  if (!move) return;
  // The texture is tested last because it is reached through the mask. The message below names the
  // first piece found missing in the same order.
  if (!transf || !mask || !colliderToCheck || !mask->maskTexture) {
    ReportSkipped(sourceAction, !transf ? "its target is missing"
                                : !mask ? "its target has no WritableMaskRenderer2 with a mask"
                                : !colliderToCheck ? "its target has no BoxCollider2D"
                                                   : "its mask has no texture");
    return;
  }
  engine::Vector2 p = move->position;
  if (!prevPosition) {
    Paint(p);
    prevPosition = p;
    return;
  }
  engine::Vector2 delta = p - *prevPosition;
  float dist = delta.magnitude();
  // A finger that has not moved has no direction and adds nothing to paint.
  if (dist == 0) return;
  engine::Vector2 dir = delta.normalized();
  // The discs fill the gap a quick finger leaves between two events. A move of 25 units paints at
  // 0, 10 and 20; the new point itself is painted as the first disc of the next move.
  for (float i = 0; i < dist; i += 10) Paint(*prevPosition + dir * i);
  prevPosition = p;
}

// Maps a world point to a texture pixel, taking the collider as centred on the transform and its
// size as world units. The y axis is flipped, so the collider's top edge is row 0. With a 200 x
// 200 collider and a 400 x 400 texture, a point 50 right of and 50 above the centre lands on pixel
// (300, 100).
void WriteMask::Paint(const engine::Vector2& q) {
  engine::Vector3 t = transf->position();
  engine::Vector2 size = colliderToCheck->size;
  float w = size.x;
  float h = size.y;
  float texW = static_cast<float>(mask->maskTexture->width());
  float texH = static_cast<float>(mask->maskTexture->height());
  engine::Vector2 pixel((q.x - t.x + w / 2) / w * texW, (h - (q.y - t.y + h / 2)) / h * texH);
  if (clear)
    mask->ClearCircleMask(pixel, radius);
  else
    mask->WriteCircleMask(pixel, radius);
}
