// CanvasRenderer: draws the overlay canvases after the cameras. It joins the running
// engine's render phase the first time a canvas is enabled; tests may call Draw directly.
#pragma once

#include <vector>

namespace engine {
class RenderDevice;
}

namespace engine::ui {

class Canvas;
class Graphic;

class CanvasRenderer {
 public:
  // Lays out and draws every enabled root canvas, lowest sortingOrder first, over the
  // whole frame in pixels.
  static void Draw(RenderDevice& device, int frameWidth, int frameHeight);
  // The graphics a root canvas draws, in draw order: depth first in hierarchy order, an
  // object's own graphics before its children's. Only enabled graphics on active objects.
  static std::vector<Graphic*> GraphicsOf(const Canvas& canvas);
  // Joins the running engine's render phase (once per engine).
  static void EnsureRegistered();
};

}  // namespace engine::ui
