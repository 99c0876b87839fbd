// SpriteStrip: a named sequence of frames (atlas rectangles or package images) that a
// strip renderer shows one at a time.
#pragma once

#include <string>
#include <vector>

#include "engine/math/vector2.h"
#include "toolkit/sprites/sprite_strip_rectangle.h"

class SpriteStrip {
 public:
  // Lower-cased when the strip is added to a database.
  std::string Name;
  // Frame index = position in the list.
  std::vector<SpriteStripRectangle> Rectangles;
  engine::Vector2 Pivot;
  bool CenterOrigin = false;
  // Seconds per frame.
  float FrameTime = 0.1f;

  int Count() const { return static_cast<int>(Rectangles.size()); }
  // The first frame. Throws std::out_of_range on an empty strip.
  const SpriteStripRectangle& StaticRectangle() const;
};
