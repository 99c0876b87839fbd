// Image: a screen-space graphic that shows a sprite (or plain colour without one)
// stretched over its rectangle.
#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class Image : public Graphic {
 public:
  enum class Type { Simple = 0 };

  // None draws white times `color`.
  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  // Fit the sprite inside the rectangle keeping its width-to-height ratio, centred on the
  // rectangle's pivot axis as it is drawn.
  bool preserveAspect = false;

  // Sizes the rectangle to the sprite's pixel size (nothing without a sprite).
  void SetNativeSize();

  const Texture* mainTexture() const override;
  void PopulateMesh(UiMesh& mesh) const override;
};

}  // namespace engine::ui
