// WorldInputGate: whether a world-space handler (a sprite button, a drag, a scene's gesture
// action) may act on a touch. Every such handler asks here before it acts, so that a tap
// on a popup or on a screen-space control never also acts on what lies beneath.
#pragma once

#include "engine/math/vector2.h"

namespace engine {
class Component;
}

class WorldInputGate {
 public:
  // False when the touch at this screen point (pixels, y up) lies over a raycast target of
  // a screen-space canvas; while a modal window is open, unless `handler` lies inside the
  // top window; and for the rest of the frame in which the last window closed, since the
  // touch that closed it must not also reach what lay under it.
  static bool MayAct(const engine::Vector2& screenPoint, const engine::Component& handler);
  // The same for a handler that belongs to no window (a scene's own gestures).
  static bool MayAct(const engine::Vector2& screenPoint);
};
