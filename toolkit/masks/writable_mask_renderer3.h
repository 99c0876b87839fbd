// WritableMaskRenderer3: a standalone writable mask over one sprite-strip frame, whose
// texture comes from the sprite database's texture cache. Brush strokes queue and are
// applied every third frame, as in WritableMaskRenderer2; mask pixel y counts from the top.
#pragma once

#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "toolkit/masks/mask_quad_owner.h"
#include "toolkit/masks/queued_writable_mask.h"

class SpriteDatabaseComponent;

class WritableMaskRenderer3 : public QueuedWritableMask<MaskQuadOwner> {
 public:
  static constexpr const char* MaskShaderName = engine::Shader::kSpriteMasked2;

  bool centerOrigin = true;  // not read
  // The frame shown: strip name without parent prefixes, index truncated toward zero.
  std::string spriteStripName;
  float spriteIndex = 0;
  // Searched for the strip when it holds a database; else the global database.
  engine::Ref<SpriteDatabaseComponent> spriteDatabaseComponent;
  // The mask, owned; none when textureSize was invalid.
  std::shared_ptr<engine::Texture> texture;

  void Start() override;
  void OnDestroy() override;

 protected:
  engine::Texture* Mask() const override { return texture.get(); }

 private:
  void CreateMaskTexture();
  void BuildMeshAndMaterial();
};
