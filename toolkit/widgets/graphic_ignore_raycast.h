// GraphicIgnoreRaycast: makes the screen-space graphics on its object transparent to
// touches, which pass through to whatever lies below.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/raycast_filter.h"

class GraphicIgnoreRaycast : public engine::Component, public engine::ui::RaycastFilter {
 public:
  bool IsRaycastLocationValid(const engine::Vector2& screenPoint,
                              const engine::Camera* eventCamera) const override {
    (void)screenPoint;
    (void)eventCamera;
    return false;
  }
};
