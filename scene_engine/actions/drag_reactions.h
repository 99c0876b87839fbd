// Reactions that move scene objects with the finger and paint masks along a drag. They
// read what the drag actions keep: the grab offset of a DragStartAction and the start and
// current points of a DragMoveAction. Positions are world positions, angles degrees about
// z, times game seconds.
#pragma once

#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "scene_engine/actions/scene_action_base.h"
#include "scene_engine/actions/trigger_actions.h"

namespace engine {
class BoxCollider2D;
}
class WritableMaskRenderer2;

// Keeps the point where the object was grabbed under the finger, tilts it toward
// finalRotationZ as the finger moves up to 100 units sideways, and keeps it in the limits.
// Acts only for a DragMoveAction source. Under a constraint a non-zero offset on that axis
// moves the object again at every update.
class FollowDrag : public SceneReactionBase {
 public:
  FollowDrag(engine::SceneObject* target, std::shared_ptr<DragStartAction> dragStartAction,
             engine::Vector3 offset = engine::Vector3(), float finalRotationZ = 0);
  FollowDrag(engine::SceneObject* target, std::shared_ptr<DragStartAction> dragStartAction,
             float finalRotationZ)
      : FollowDrag(target, std::move(dragStartAction), engine::Vector3(), finalRotationZ) {}
  void Execute(SceneActionBase* sourceAction) override;
  const char* KindName() const override { return "FollowDrag"; }

  std::optional<float> MinX, MaxX, MinY, MaxY;
  bool HorizontalConstraint = false;
  bool VerticalConstraint = false;

 private:
  // Weak: the drag-start action usually switches on the action that holds this reaction.
  std::weak_ptr<DragStartAction> dragStartAction;
  engine::Ref<engine::Transform> transf;
  engine::Vector3 offset;
  float initialRotationZ = 0;
  float finalRotationZ = 0;
  engine::Vector3 initialPosition;
};

// Kept for scenes that build it; it has no effect.
class FollowDragRotation : public SceneReactionBase {
 public:
  FollowDragRotation(engine::SceneObject* target, std::shared_ptr<DragStartAction> dragStartAction,
                     float finalRotationZ);
  void Execute(SceneActionBase*) override {}
  const char* KindName() const override { return "FollowDragRotation"; }

 private:
  engine::Ref<engine::Transform> transf;
  float initialRotationZ = 0;
  engine::Vector3 initialPosition;
  std::weak_ptr<DragStartAction> dragStartAction;
  float finalRotationZ;
};

// Within minimumDist (3D, depth counted) the source jumps onto the destination's x and y,
// keeping its own depth, and the callback runs.
class SnapOnDragEnd : public SceneReactionBase {
 public:
  SnapOnDragEnd(engine::SceneObject* source, engine::SceneObject* destination,
                float minimumDist = 60, std::function<void()> snappedCallback = nullptr)
      : source(source),
        destination(destination),
        minimumDist(minimumDist),
        snappedCallback(std::move(snappedCallback)) {}
  void Execute(SceneActionBase* sourceAction) override;
  const char* KindName() const override { return "SnapOnDragEnd"; }

 private:
  engine::Ref<engine::SceneObject> source;
  engine::Ref<engine::SceneObject> destination;
  float minimumDist;
  std::function<void()> snappedCallback;
};

// Brings the object back, over `duration` seconds, to the pose it had when this reaction
// was built. A duration <= 0 puts it back at once.
class RestoreOriginalTransform : public SceneReactionBase {
 public:
  RestoreOriginalTransform(engine::SceneObject* target, float duration,
                           engine::Ref<engine::Behaviour> host);
  void Execute(SceneActionBase* sourceAction) override;
  const char* KindName() const override { return "RestoreOriginalTransform"; }

 private:
  static engine::Routine Restore(engine::Ref<engine::Transform> transf, engine::Vector3 fromPos,
                                 engine::Quaternion fromRot, engine::Vector3 toPos,
                                 engine::Quaternion toRot, float duration);
  engine::Ref<engine::Transform> transf;
  engine::Quaternion initialRotation;
  engine::Vector3 initialPosition;
  float duration;
  engine::Ref<engine::Behaviour> host;
};

// Notes where the camera is when a drag starts; CameraFollowDrag moves it from there.
// Acts only for a DragStartAction source.
class CameraStartDrag : public SceneReactionBase {
 public:
  explicit CameraStartDrag(engine::SceneObject* cameraGameObj) : cameraGameObj(cameraGameObj) {}
  void Execute(SceneActionBase* sourceAction) override;
  const char* KindName() const override { return "CameraStartDrag"; }
  // One start position for every camera drag of the process.
  static inline engine::Vector3 cameraStartPosition;

 private:
  engine::Ref<engine::SceneObject> cameraGameObj;
};

// Moves the camera opposite to the finger from where CameraStartDrag noted it, keeping the
// view inside the bounds. The finger's movement is in screen pixels and is added to world
// coordinates as it is. Acts only for a DragMoveAction source.
class CameraFollowDrag : public SceneReactionBase {
 public:
  enum class Direction { Vertical = 0, Horizontal = 1, Both = 2 };
  CameraFollowDrag(engine::SceneObject* cameraGameObj, Direction direction, engine::Bounds bounds)
      : cameraGameObj(cameraGameObj), direction(direction), bounds(bounds) {}
  void Execute(SceneActionBase* sourceAction) override;
  const char* KindName() const override { return "CameraFollowDrag"; }

 private:
  engine::Ref<engine::SceneObject> cameraGameObj;
  Direction direction;
  engine::Bounds bounds;
};

// Paints (clear false) or erases (clear true) the target's mask along the drag: one disc at
// the first point ever, then discs every 10 world units from the last point to the new one.
// The last point survives from one drag to the next. Acts only for a DragMoveAction source.
class WriteMask : public SceneReactionBase {
 public:
  WriteMask(engine::SceneObject* target, int radius = 15, bool clear = true);
  void Execute(SceneActionBase* sourceAction) override;
  const char* KindName() const override { return "WriteMask"; }

 private:
  void Paint(const engine::Vector2& worldPoint);
  engine::Ref<engine::Transform> transf;
  engine::Ref<WritableMaskRenderer2> mask;
  engine::Ref<engine::BoxCollider2D> colliderToCheck;
  int radius;
  bool clear;
  std::optional<engine::Vector2> prevPosition;
};
