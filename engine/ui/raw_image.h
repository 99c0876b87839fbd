// RawImage: a screen-space graphic that shows a part of a texture (uvRect) stretched over
// its rectangle; a video or a render target is shown this way.
#pragma once

#include <memory>

#include "engine/math/rect.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
 public:
  // None draws white times `color`.
  std::shared_ptr<Texture> texture;
  // In texture coordinates, (0, 0, 1, 1) the whole texture.
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  void SetNativeSize();

  const Texture* mainTexture() const override;
  void PopulateMesh(UiMesh& mesh) const override;
};

}  // namespace engine::ui
