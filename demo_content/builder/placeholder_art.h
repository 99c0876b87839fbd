// Placeholder pictures for the demo content: flat shapes in a colour with their name written
// on them, and numbered animation frames. The same spec always gives the same pixels with
// the same font and FreeType build.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/image.h"

namespace demo_content {

enum class ShapeKind { Rectangle, Circle, Triangle, Star };

// "rectangle", "circle", "triangle", "star"; none for anything else.
std::optional<ShapeKind> ParseShapeKind(std::string_view name);
// "#rrggbb" or "#rrggbbaa"; none for anything else.
std::optional<engine::Color32> ParseHexColor(std::string_view text);

struct ShapeSpec {
  ShapeKind kind = ShapeKind::Rectangle;
  int width = 128;
  int height = 128;
  engine::Color32 color = engine::Color32(220, 80, 60, 255);
  // Transparent pixels kept around the shape (an outline shader draws into them).
  int margin = 2;
  // Written across the middle; shrunk until it fits the picture's width.
  std::string label;
  // Where the label's middle sits, as a share of the height from the bottom row (row 0).
  float labelAt = 0.5f;
};

class PlaceholderArt {
 public:
  // The shape filling the picture inside its margin, anti-aliased,
  // with its label on top. Sizes below 1 give an empty image.
  static engine::Image RenderShape(const ShapeSpec& spec);
  // Frame `index` (from 0) of an animation of `count` frames: the shape turned by a step
  // of a whole turn per frame (a circle carries a notch so its turn shows), the label,
  // and the frame number counted from 1 below it.
  static engine::Image RenderFrame(const ShapeSpec& spec, int index, int count);
  // A frame of a named animation: the shape as it stands, the label, and `caption` (such
  // as "dream 3") below it, so a screenshot tells which animation runs. With `empty`, a
  // frame that shows nothing (one pixel at alpha 1 keeps its size through trimming).
  static engine::Image RenderCaptioned(const ShapeSpec& spec, std::string_view caption,
                                       bool empty = false);

  // A region card for the palette-region sprite shader: red holds the region id in
  // sevenths (0 line art, 1..6 the slots of RegionSlot), green the shade. One round region
  // per colour, side by side, outlined in line art, and the label in a line-art band below.
  static engine::Image RenderRegionCard(const ShapeSpec& spec,
                                        const std::vector<std::string>& colours,
                                        std::string_view label);
  // The slot of a region colour: "purple" 1, "orange" 2, "green" 3, "red" 4, "yellow" 5,
  // "blue" 6; 0 for any other name.
  static int RegionSlot(const std::string& colour);
  // The red value that encodes a slot.
  static uint8_t RegionRed(int slot) { return static_cast<uint8_t>((slot * 255 + 3) / 6); }

  // Writes UTF-8 text centred on (centerX, centerY) (row 0 at the bottom) with the
  // engine's default font, blended over the pixels. Without the font nothing is drawn
  // (the font logged why). Returns the pixel size used after shrinking to maxWidth.
  static int DrawText(engine::Image& image, std::string_view text, int centerX, int centerY,
                      int pixelSize, engine::Color32 color, int maxWidth);
};

}  // namespace demo_content
