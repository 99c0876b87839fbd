// WritableMaskRenderer: the first, standalone writable mask. The mask itself is drawn, as
// the main texture of a quad the size of the mask: empty it is a light white veil, the
// brush paints it opaque or wipes it clear, at once. It reports its filling rate: the share
// of pixels painted more opaque than the veil.
#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "toolkit/masks/mask_quad_owner.h"
#include "toolkit/masks/writable_mask.h"

class WritableMaskRenderer : public WritableMask<MaskQuadOwner> {
 public:
  static constexpr const char* MaskShaderName = engine::Shader::kSpriteMasked;
  // Alpha of an empty mask's veil.
  static constexpr float kEmptyAlpha = 0.45f;

  bool centerOrigin = true;  // not read
  // The mask, owned; none when textureSize was invalid.
  std::shared_ptr<engine::Texture> texture;

  // Draws and uploads the disc at once.
  void WriteCircleColor(const engine::Vector2& center, int radius,
                        const engine::Color& color) override;

  void Start() override;
  void OnDestroy() override;

 protected:
  engine::Texture* Mask() const override { return texture.get(); }
  // The veil of an empty mask is not coverage.
  float MeasureCoverage() override;

 private:
  void CreateMaskTexture();
  void BuildMeshAndMaterial();
};
