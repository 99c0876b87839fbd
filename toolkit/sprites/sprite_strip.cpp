/*
 * Hands out a strip's first frame by reference, which lasts until Rectangles reallocates or is
 * cleared.
 */
#include "toolkit/sprites/sprite_strip.h"

#include <stdexcept>

const SpriteStripRectangle& SpriteStrip::StaticRectangle() const {
  if (Rectangles.empty()) throw std::out_of_range("Sprite strip \"" + Name + "\" has no frames");
  return Rectangles.front();
}
