// WritableMaskRenderer2: a sprite-strip renderer with a paintable mask. The strip frame
// shows where the mask is covered (white brush) and hides where it is clear (wiped), and
// the renderer measures its filling rate: the share of covered mask pixels.
//
// Brush strokes queue and are applied every third frame; each stroke schedules one
// measurement 0.5 s of game time later unless one is pending (it waits while the time
// scale is 0). Mask pixel y counts from the top of the drawn picture: the mask is read
// through the strip quad's second uvs, a top-down unit square.
#pragma once

#include <memory>
#include <string>

#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "toolkit/masks/queued_writable_mask.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

class WritableMaskRenderer2 : public QueuedWritableMask<SpriteStripRenderer> {
 public:
  static constexpr const char* MaskShaderName = engine::Shader::kSpriteMasked2;

  // The mask, owned; none when textureSize was invalid.
  std::shared_ptr<engine::Texture> maskTexture;

  void Start() override;
  void OnDestroy() override;
  std::string GetShaderName() override;
  void InitializeMaterial(const std::string& shaderName) override;

 protected:
  engine::Texture* Mask() const override { return maskTexture.get(); }
  void Measured() override;

 private:
  void CreateMaskTexture();
};
