// Camera: what part of the world is drawn and how. The main camera is the first enabled
// camera on an active object tagged "MainCamera".
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace engine {

class Camera : public Behaviour {
 public:
  enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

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

  static Camera* main();
  static std::vector<Camera*> allCameras();
};

}  // namespace engine
