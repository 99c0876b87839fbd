// Sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale, as a sprite
// renderer or a UI image shows it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/field_codec.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite {
 public:
  // `rect` is in texture pixels from the bottom-left corner; `pivot` is normalised to
  // the rect (0, 0 bottom-left, 0.5, 0.5 centre). A pixels-per-unit that is not positive
  // counts as 100.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                        const Vector2& pivot = Vector2(0.5f, 0.5f),
                                        float pixelsPerUnit = 100.0f);

  std::string name;

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  const Vector2& pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The rect in world units.
  Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
  // The rect in texture coordinates (0..1); all zero without a texture.
  Rect uvRect() const;

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_ = 100.0f;
};

template <>
struct AssetTraits<Sprite> {
  static constexpr const char* kind = "sprite";
  static std::string NameOf(const Sprite& s) { return s.name; }
};

}  // namespace engine
