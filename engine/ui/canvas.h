// Canvas: the root of a screen-space UI. Overlay canvases are drawn after every camera,
// over everything, in screen pixels with (0, 0) at the bottom-left (as touches are).
//
// A root canvas (one with no Canvas above it) owns the screen: each layout pass gives its
// RectTransform the screen's size divided by the scale factor, its local scale the scale
// factor, and puts it at the screen's centre, so world coordinates of everything on it are
// screen pixels. A canvas below another is drawn and ray-cast as part of its root.
// Canvases draw in sortingOrder (lower first; equal orders in enable order); within a
// canvas, graphics draw in hierarchy order, children over their parent, later siblings
// over earlier ones.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"

namespace engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0 };

class Canvas : public Behaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;

  // From the CanvasScaler on the same object (1 without one), as of the last layout.
  float scaleFactor() const { return scaleFactor_; }
  bool isRootCanvas() const;
  // The topmost enabled Canvas at or above this one.
  Canvas* rootCanvas();
  RectTransform* rectTransform() const;

  // Enabled root canvases on active objects, in draw order (lowest sortingOrder first).
  static std::vector<Canvas*> RootCanvases();
  // Lays out every root canvas and its RectTransforms now; runs by itself before touches
  // are ray-cast and before drawing.
  static void ForceUpdateCanvases();
  // Lays out this canvas (root canvases only) for a screen of this size.
  void Layout(int screenWidth, int screenHeight);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float scaleFactor_ = 1.0f;
  long enableOrder_ = 0;
};

}  // namespace engine::ui
