// SpriteRenderer: draws a sprite as a quad around the object's pivot, tinted by a colour,
// with the sprites' shared default material unless another is set.
#pragma once

#include <cstdint>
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
  // Turns the quad to face the camera drawing it (snowflakes in a perspective view).
  bool billboard = false;

  // The material every sprite renderer starts with ("Sprites/Default").
  static std::shared_ptr<Material> DefaultMaterial();

  const Texture* DrawTexture() const override;
  bool AppendGeometry(RenderGeometry& out) const override;
  std::uint64_t GeometryStamp() const override;

 private:
  // The fields the quad was last stamped with (they are public: compared, not tracked).
  mutable const Sprite* stampedSprite_ = nullptr;
  mutable Color stampedColor_;
  mutable bool stampedFlipX_ = false;
  mutable bool stampedFlipY_ = false;
  mutable bool stampedBillboard_ = false;
  mutable std::uint64_t ownStamp_ = NextChangeStamp();
};

}  // namespace engine
