// Camera: what part of the world is drawn and how. The main camera is the first enabled
// camera on an active object tagged "MainCamera".
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/math/vector3.h"

namespace engine {

class Camera : public Behaviour {
 public:
  enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

  Camera();

  bool orthographic = true;
  float orthographicSize = 5.0f;
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  int cullingMask = -1;
  ClearFlags clearFlags = ClearFlags::SolidColor;
  Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 0.0f);
  Rect rect = Rect(0, 0, 1, 1);  // normalised viewport

  // Width over height of the camera's viewport on the current screen.
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // Conversions between the world, the screen and this camera's viewport. They use the
  // same view, projection and viewport rect as the drawing step, on a frame of the
  // screen's size (engine::Screen).
  //  - screen points: x, y in pixels of the whole screen, origin bottom-left, y up (as
  //    Input reports touches);
  //  - viewport points: x, y normalised to this camera's viewport rect, (0, 0) at its
  //    bottom-left, (1, 1) at its top-right;
  //  - z (both kinds): distance from the camera along its forward axis, for orthographic
  //    and perspective cameras alike. A world point behind a perspective camera gets a
  //    negative z, and its x, y are then mirrored and meaningless.
  // A screen point outside the viewport still converts (viewport coordinates below 0 or
  // above 1).
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // From the near clip plane through the point (z is ignored): parallel to the camera's
  // forward for an orthographic camera, from the eye outwards for a perspective one.
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

  static Camera* main();
  // The enabled cameras on active objects by depth (lower first); equal depths in the
  // order of the scenes' trees (current scene first, then the persistent objects). The list
  // is kept and refreshed by each call (no allocation once it has grown): copy it before
  // anything that may call again while you walk it.
  static const std::vector<Camera*>& allCameras();
  // The stage's enabled list of cameras (see Stage::EnabledList).
  static int EnabledListId();
};

}  // namespace engine
