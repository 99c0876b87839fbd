// RaycastFilter: a component that also implements this decides, per touch, whether the
// graphics on its object and below may be hit there. Returning false lets the touch pass
// through to whatever lies below.
//
//   class GraphicIgnoreRaycast : public engine::Component, public engine::ui::RaycastFilter {
//     bool IsRaycastLocationValid(const Vector2&, const Camera*) const override { return false; }
//   };
#pragma once

#include "engine/math/vector2.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RaycastFilter {
 public:
  virtual ~RaycastFilter() = default;
  // `screenPoint` in pixels from the bottom-left; `eventCamera` is null for overlay
  // canvases.
  virtual bool IsRaycastLocationValid(const Vector2& screenPoint,
                                      const Camera* eventCamera) const = 0;
};

}  // namespace engine::ui
