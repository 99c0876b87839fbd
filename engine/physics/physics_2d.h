// Physics2D: the 2D physics settings (gravity), queries across every 2D collider of the
// loaded scenes, and the scale between world units and the physics library's metres.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector2.h"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  // World units per physics metre: the world unit is about one pixel of the reference
  // view, which is far outside the size range the physics library is tuned for. Lengths
  // are divided by this on the way in, velocities and gravity converted both ways.
  static constexpr float kUnitsPerMetre = 100.0f;

  // The world's gravity in world units per second squared, read and written at any time;
  // a write applies from the next physics step. It is a setting of the run, not of a
  // scene: a scene that changes it should put it back when it ends. Each new engine
  // starts from kDefaultGravity.
  static constexpr Vector2 kDefaultGravity = Vector2(0.0f, -9.81f);
  static Vector2 gravity();
  static void SetGravity(const Vector2& g);
  // Back to the defaults (the engine does this when it starts).
  static void ResetSettings();

  // The first collider (on an active object, enabled, on a layer in layerMask) whose shape
  // holds the point, or none. Colliders are tried in the order FindObjectsOfType gives
  // (scene order), so the answer is stable from frame to frame. Triggers count.
  static Ref<Collider2D> OverlapPoint(const Vector2& point, int layerMask = -1);
  // Every such collider, in the same order.
  static std::vector<Ref<Collider2D>> OverlapPointAll(const Vector2& point, int layerMask = -1);
};

}  // namespace engine
