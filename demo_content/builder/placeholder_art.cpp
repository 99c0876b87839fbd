/*
 * Draws placeholder pictures into memory: a filled shape with smooth edges and text centred on it.
 * Outline gives the corners, FillShape measures how much of each pixel they cover, Blend mixes the
 * colour in by that share, and DrawText lays glyphs on top, so the shape must be drawn before the
 * text. Region cards go another way: their pixels hold ids and shades, not visible colours, and
 * are set without blending. No state is kept between calls, and a size below 1 gives an empty
 * image.
 */
#include "demo_content/builder/placeholder_art.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/glyph_measure.h"
#include "engine/text/utf8.h"

namespace demo_content {
namespace {

using engine::Color32;
using engine::Image;

struct Point {
  double x, y;
};

// Samples per pixel along each axis: 4 x 4 gives smooth edges at a cost that does not matter
// for pictures of a few hundred pixels.
constexpr int kSamples = 4;

// Counts the edges crossed by a ray running from the point towards larger x; an odd number means
// inside. Comparing both ends with the same `>` counts a corner shared by two edges once and skips
// level edges, so the division never has b.y equal to a.y.
bool InsidePolygon(const std::vector<Point>& poly, double x, double y) {
  bool inside = false;
  // j trails i by one and starts at the last point, which closes the outline. For an empty outline
  // the start value wraps round, but the loop does not run.
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point& a = poly[i];
    const Point& b = poly[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Triangle and star points lie on the ellipse that fits the margins, so they stretch with the
// picture and slide along it as they turn. The rectangle is rotated as a rigid body and keeps its
// side lengths. Angle pi / 2 puts the first point at the largest y.
std::vector<Point> Outline(ShapeKind kind, double cx, double cy, double hw, double hh,
                           double turn) {
  std::vector<Point> poly;
  auto onEllipse = [&](double angle, double scale) {
    return Point{cx + std::cos(angle) * hw * scale, cy + std::sin(angle) * hh * scale};
  };
  const double pi = std::numbers::pi;
  switch (kind) {
    case ShapeKind::Rectangle: {
      const double c = std::cos(turn), s = std::sin(turn);
      for (auto [x, y] : {Point{-hw, -hh}, Point{hw, -hh}, Point{hw, hh}, Point{-hw, hh}})
        poly.push_back({cx + x * c - y * s, cy + x * s + y * c});
      break;
    }
    case ShapeKind::Triangle:
      for (int i = 0; i < 3; ++i) poly.push_back(onEllipse(pi / 2 + turn + i * 2 * pi / 3, 1.0));
      break;
    case ShapeKind::Star:
      // Ten points 36 degrees apart: even ones on the ellipse, odd ones at 0.45 of it for the
      // inner corners.
      for (int i = 0; i < 10; ++i)
        poly.push_back(onEllipse(pi / 2 + turn + i * pi / 5, i % 2 == 0 ? 1.0 : 0.45));
      break;
    // A circle gets no points; FillShape tests it with the ellipse equation instead.
    case ShapeKind::Circle:
      break;
  }
  return poly;
}

// Lays src over dst with alpha kept apart from colour. Opaque red at coverage 0.5 on a transparent
// pixel stays full red with alpha 128, so edges do not darken.
Color32 Blend(Color32 dst, Color32 src, double coverage) {
  const double a = src.a / 255.0 * coverage;
  // Also keeps outA above zero for the division below.
  if (a <= 0) return dst;
  const double da = dst.a / 255.0;
  const double outA = a + da * (1 - a);
  auto channel = [&](uint8_t s, uint8_t d) {
    double v = (s * a + d * da * (1 - a)) / outA;
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
  };
  return Color32(channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b),
                 static_cast<uint8_t>(std::clamp(std::lround(outA * 255), 0L, 255L)));
}

// Black on light colours, white on dark ones.
Color32 TextColorOn(Color32 fill) {
  // Weighted by how bright each channel looks: yellow reaches about 226 and gets dark text, blue
  // about 29 and gets white. Alpha plays no part.
  const double luma = 0.299 * fill.r + 0.587 * fill.g + 0.114 * fill.b;
  return luma > 150 ? Color32(20, 20, 20, 255) : Color32(255, 255, 255, 255);
}

Color32 Darker(Color32 c) {
  return Color32(static_cast<uint8_t>(c.r * 0.45), static_cast<uint8_t>(c.g * 0.45),
                 static_cast<uint8_t>(c.b * 0.45), c.a);
}

// Fills the shape (and, for a turning circle, its notch) into the image.
void FillShape(Image& image, const ShapeSpec& spec, double turn, bool notch) {
  const double cx = image.width() / 2.0, cy = image.height() / 2.0;
  // At least 1, because the circle test divides by these half sizes.
  const double hw = std::max(1.0, image.width() / 2.0 - spec.margin);
  const double hh = std::max(1.0, image.height() / 2.0 - spec.margin);
  const std::vector<Point> poly = Outline(spec.kind, cx, cy, hw, hh, turn);
  // The notch is placed by the smaller half size, and with 0.7 + 0.15 = 0.85 of it stays within
  // the circle. For a 100 x 100 picture without margin its centre is 35 pixels from the middle and
  // its radius 7.5.
  const double r = std::min(hw, hh);
  const Point notchCenter{cx + std::cos(turn) * r * 0.7, cy + std::sin(turn) * r * 0.7};
  const double notchRadius = r * 0.15;
  const Color32 notchColor = Darker(spec.color);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      int inShape = 0, inNotch = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit in the middle of their cells, at 0.125, 0.375, 0.625 and 0.875 of the
          // pixel, so they lie evenly around its centre.
          const double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
          bool in = false;
          if (spec.kind == ShapeKind::Circle) {
            const double dx = (px - cx) / hw, dy = (py - cy) / hh;
            in = dx * dx + dy * dy <= 1.0;
          } else {
            in = InsidePolygon(poly, px, py);
          }
          if (!in) continue;
          ++inShape;
          if (notch) {
            const double nx = px - notchCenter.x, ny = py - notchCenter.y;
            if (nx * nx + ny * ny <= notchRadius * notchRadius) ++inNotch;
          }
        }
      }
      // A double, so the divisions below give a share and not a whole number: 8 of 16 samples give
      // 0.5. The notch goes on after the shape and covers it.
      constexpr double kAll = kSamples * kSamples;
      Color32 c = image.GetPixel(x, y);
      if (inShape > 0) c = Blend(c, spec.color, inShape / kAll);
      if (inNotch > 0) c = Blend(c, notchColor, inNotch / kAll);
      image.SetPixel(x, y, c);
    }
  }
}

// A fifth of the height within 8..48: height 100 gives 20, 30 gives 8 and 400 gives 48.
int LabelSize(const Image& image) {
  return std::clamp(image.height() / 5, 8, 48);
}

}  // namespace

std::optional<ShapeKind> ParseShapeKind(std::string_view name) {
  if (name == "rectangle") return ShapeKind::Rectangle;
  if (name == "circle") return ShapeKind::Circle;
  if (name == "triangle") return ShapeKind::Triangle;
  if (name == "star") return ShapeKind::Star;
  return std::nullopt;
}

// The two lengths allow for three or four pairs of digits; without the fourth, alpha stays 255.
// "#ff8000" gives 255, 128, 0, 255.
std::optional<Color32> ParseHexColor(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 1; i < text.size(); i += 2) {
    // Two hex digits exactly: from_chars takes no sign into an unsigned type.
    const char* end = text.data() + i + 2;
    // Comparing the end pointer catches both a bad first digit and a bad second one, as in "1g".
    // Overflow needs no test, since two hex digits fit a byte.
    if (std::from_chars(text.data() + i, end, bytes[(i - 1) / 2], 16).ptr != end)
      return std::nullopt;
  }
  return Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Returns the pixel size used in the end, or 0 when nothing was drawn for lack of text, size or
// font.
int PlaceholderArt::DrawText(Image& image, std::string_view text, int centerX, int centerY,
                             int pixelSize, Color32 color, int maxWidth) {
  if (text.empty() || pixelSize < 1) return 0;
  // A font of its own, with an atlas that starts empty: the art must not depend on what
  // other code has asked of the shared default font's atlas before.
  std::shared_ptr<engine::Font> font = engine::Font::Load(engine::Font::kDefaultFontPath);
  if (!font) return 0;
  const std::u32string codePoints = engine::DecodeUtf8(text);
  int size = pixelSize;
  engine::GlyphMeasure measure(*font, size);
  measure.Request(text);
  // Shrinks one pixel at a time until the text fits. It stops at 6, and text still too wide then
  // is drawn anyway and cut at the picture's edge. Each new size needs its own Request before the
  // width is asked for.
  while (size > 6 && measure.Width(codePoints) > maxWidth) {
    measure = engine::GlyphMeasure(*font, --size);
    measure.Request(text);
  }
  // Taken after the last Request, when the glyphs of the final size have been asked for.
  const engine::Image& atlas = font->atlas();
  const float left = centerX - measure.Width(codePoints) / 2.0f;
  const float baseline = measure.CenteredBaseline(static_cast<float>(centerY));
  measure.ForEachGlyph(codePoints, [&](char32_t, const engine::CharacterInfo& info, float pen) {
    const int w = static_cast<int>(std::lround(info.width()));
    const int h = static_cast<int>(std::lround(info.height()));
    const int atlasX = static_cast<int>(std::lround(info.uvMinX * atlas.width()));
    const int atlasY = static_cast<int>(std::lround(info.uvMinY * atlas.height()));
    const int x0 = static_cast<int>(std::lround(left + pen + info.minX));
    const int bottom = static_cast<int>(std::lround(baseline + info.minY));
    for (int gy = 0; gy < h; ++gy) {
      for (int gx = 0; gx < w; ++gx) {
        // gy runs away from the glyph's minY edge in the atlas and the picture alike, so glyphs
        // are copied without a flip.
        const int x = x0 + gx, y = bottom + gy;
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
        const uint8_t coverage = atlas.GetPixel(atlasX + gx, atlasY + gy).a;
        if (coverage == 0) continue;
        image.SetPixel(x, y, Blend(image.GetPixel(x, y), color, coverage / 255.0));
      }
    }
  });
  return size;
}

// Slots count from 1 so that 0 can mean "unknown", which the recipe reader relies on. "red" is 4.
// Reordering the list would renumber the colours on the cards.
int PlaceholderArt::RegionSlot(const std::string& colour) {
  static const char* const slots[] = {"purple", "orange", "green", "red", "yellow", "blue"};
  for (int i = 0; i < 6; ++i)
    if (colour == slots[i]) return i + 1;
  return 0;
}

// Red carries the region id and green the shade. The columns share the width within the margins,
// and the first fifth of the rows is left for the label. For 320 x 200, margin 10 and two colours:
// band 40, columns 150 wide, radius min(150, 140) / 2 - 4 = 66, centres at x 85 and 235, y 120.
Image PlaceholderArt::RenderRegionCard(const ShapeSpec& spec,
                                       const std::vector<std::string>& colours,
                                       std::string_view label) {
  if (spec.width < 1 || spec.height < 1) return Image();
  const int w = spec.width, h = spec.height;
  // Line art on white: id 0, full shade.
  Image image(w, h, Color32(0, 255, 0, 255));
  const int band = h / 5;
  // At least 1, so an empty list does not divide by zero; such a card shows its label only.
  const int n = std::max<int>(1, static_cast<int>(colours.size()));
  const double columnWidth = static_cast<double>(w - 2 * spec.margin) / n;
  const double radius =
      std::min(columnWidth, static_cast<double>(h - band - 2 * spec.margin)) / 2 - 4;
  const double outline = std::max(2.0, radius / 10);
  for (int i = 0; i < static_cast<int>(colours.size()); ++i) {
    const double cx = spec.margin + columnWidth * (i + 0.5);
    const double cy = band + (h - band) / 2.0;
    const uint8_t red = RegionRed(RegionSlot(colours[i]));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Measured from the pixel's centre and compared once, without samples: a pixel belongs to
        // the circle wholly or not at all.
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        if (d > radius) continue;
        // Ids must never blend: the outline is line art, the inside one id with a light
        // shade towards its middle so the round shape reads.
        if (d > radius - outline)
          image.SetPixel(x, y, Color32(0, 40, 0, 255));
        else
          image.SetPixel(x, y, Color32(red, static_cast<uint8_t>(255 - 50 * d / radius), 0, 255));
      }
  }
  // The label on line art only, so blending it cannot change an id.
  DrawText(image, label, w / 2, band / 2, std::max(8, band * 2 / 3), Color32(0, 30, 0, 255), w - 8);
  return image;
}

Image PlaceholderArt::RenderShape(const ShapeSpec& spec) {
  if (spec.width < 1 || spec.height < 1) return Image();
  Image image(spec.width, spec.height);
  FillShape(image, spec, 0.0, false);
  // labelAt is a share of the height. The width allowed to the text is that within the margins,
  // less 4 pixels.
  DrawText(image, spec.label, spec.width / 2, static_cast<int>(spec.height * spec.labelAt),
           LabelSize(image),
           TextColorOn(spec.color), spec.width - 2 * spec.margin - 4);
  return image;
}

Image PlaceholderArt::RenderFrame(const ShapeSpec& spec, int index, int count) {
  if (spec.width < 1 || spec.height < 1) return Image();
  // One full turn is spread over the frames: frame 1 of 4 is turned by a quarter. The last frame
  // stops one step short of frame 0, so the loop runs on evenly. A count of 0 means no turn.
  const double turn = count > 0 ? 2 * std::numbers::pi * index / count : 0.0;
  Image image(spec.width, spec.height);
  // A plain circle looks the same at every angle, so it gets the notch to show the turn.
  FillShape(image, spec, turn, spec.kind == ShapeKind::Circle);
  const int size = LabelSize(image);
  const Color32 ink = TextColorOn(spec.color);
  const int maxWidth = spec.width - 2 * spec.margin - 4;
  const bool labelled = !spec.label.empty();
  if (labelled)
    DrawText(image, spec.label, spec.width / 2, spec.height / 2 + size / 2, size, ink, maxWidth);
  // Shown counting from 1. With a label the two lines part around the middle: at height 100 the
  // size is 20, the label is centred at y 60 and the number at 35.
  DrawText(image, std::to_string(index + 1), spec.width / 2,
           labelled ? spec.height / 2 - size * 3 / 4 : spec.height / 2, size, ink, maxWidth);
  return image;
}

Image PlaceholderArt::RenderCaptioned(const ShapeSpec& spec, std::string_view caption, bool empty) {
  if (spec.width < 1 || spec.height < 1) return Image();
  Image image(spec.width, spec.height);
  // An empty frame keeps the full size and is transparent except for one corner pixel of alpha 1,
  // too faint to see. Neither shape, label nor caption is drawn.
  if (empty) {
    image.SetPixel(0, 0, Color32(255, 255, 255, 1));
    return image;
  }
  FillShape(image, spec, 0.0, false);
  const int size = LabelSize(image);
  const Color32 ink = TextColorOn(spec.color);
  const int maxWidth = spec.width - 2 * spec.margin - 4;
  const bool labelled = !spec.label.empty();
  if (labelled)
    DrawText(image, spec.label, spec.width / 2, spec.height / 2 + size / 2, size, ink, maxWidth);
  // The caption takes the place of the frame number at three quarters of the label's size, 15 for
  // a label of 20. A frame without a caption still shows shape and label.
  if (!caption.empty())
    DrawText(image, caption, spec.width / 2,
             labelled ? spec.height / 2 - size * 3 / 4 : spec.height / 2, size * 3 / 4, ink,
             maxWidth);
  return image;
}

}  // namespace demo_content
