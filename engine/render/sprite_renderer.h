// SpriteRenderer: draws a sprite as a quad around the object's pivot, tinted by a colour,
// with the sprites' shared default material unless another is set.
#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer();

  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  // Mirror the quad around the pivot.
  bool flipX = false;
  bool flipY = false;

  // The material every sprite renderer starts with ("Sprites/Default").
  static std::shared_ptr<Material> DefaultMaterial();

  const Texture* DrawTexture() const override;
  bool AppendGeometry(RenderGeometry& out) const override;
};

}  // namespace engine
