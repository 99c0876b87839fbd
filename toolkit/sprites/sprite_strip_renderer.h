// SpriteStripRenderer: shows one frame of a named sprite strip as a textured quad on its
// object (through the object's MeshFilter and MeshRenderer), and rebuilds only when the
// frame index, the material options or the tint change. Frames come from an atlas page or,
// for a database of a downloaded package, from each frame's own image.
//
// The strip and database are resolved once, at start: set spriteStripName and
// spriteDatabaseComponent before then. Derived renderers may override the six hooks; the
// destroy step may run more than once.
#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "toolkit/sprites/sprite_database.h"
#include "toolkit/sprites/sprite_strip.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
class BoxCollider2D;
}  // namespace engine

class SpriteDatabaseComponent;

class SpriteStripRenderer : public engine::Behaviour {
 public:
  static constexpr const char* SimpleShaderName = engine::Shader::kSpriteDefault;
  static constexpr const char* SimpleMaskedShaderName = engine::Shader::kStencilVisibleInside;
  static constexpr const char* BlackWhiteShaderName = engine::Shader::kSpriteBlackWhite;
  static constexpr const char* BlackWhiteMaskedShaderName = engine::Shader::kSpriteBlackWhiteMasked;
  static constexpr const char* OutlineShaderName = engine::Shader::kSpriteWithOutline;
  static constexpr const char* StencilVisibleInsideShaderName =
      engine::Shader::kStencilVisibleInside;
  static constexpr const char* StencilVisibleOutsideShaderName =
      engine::Shader::kStencilVisibleOutside;
  static constexpr const char* STR_STENCIL = "_Stencil";
  static constexpr const char* STR_STENCIL_COMPARISON = "_StencilComp";

  // Without the prefixes of the parent objects (see SpriteStripParent).
  std::string spriteStripName;
  // Truncated toward zero; an index outside the strip keeps the previous picture.
  float spriteIndex = 0;
  // Searched for the strip; without it (or while it holds no database) the global database.
  engine::Ref<SpriteDatabaseComponent> spriteDatabaseComponent;
  std::shared_ptr<engine::Texture> stripSource;
  engine::Color tint = engine::Color::white();
  bool centerOrigin = true;
  bool isBlackWhite = false;
  bool isMasked = false;
  bool isStencilMasked = false;
  // 0 none, 1 visible inside the mask, 2 visible outside.
  int stencilMaskInteraction = 1;
  bool showOutline = false;
  engine::Color outlineColor = engine::Color::white();
  int outlineThickness = 1;
  // When not empty, the shader used whatever the options.
  std::string shaderOverride;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The object's mesh renderer follows the switch: a renderer switched off draws nothing,
  // also after it has drawn. Collider and animator are left as they are.
  void OnEnable() override;
  void OnDisable() override;
  // The shader for the current options: override, outline, masked, stencil, black and
  // white, default, in that order of precedence.
  virtual std::string GetShaderName();
  // Replaces the material by a new one of that shader, keeping its main texture.
  virtual void InitializeMaterial(const std::string& shaderName);
  // Rebuilds the quad: stripRect's size is the quad's size, posOffset its bottom-left
  // corner; first uvs from the four texture edges, second uvs a top-down unit square.
  virtual void InitializeMesh(const engine::Rect& stripRect, float xTexStart, float yTexStart,
                              float xTexEnd, float yTexEnd, const engine::Vector3& posOffset);

  // The prefixes of the parent chain followed by spriteStripName.
  std::string GetFullSpriteStripName();
  // Looks the strip up again (it does not change the strip being drawn); none when there is
  // no database, no name or no such strip.
  std::shared_ptr<SpriteStrip> GetSpriteStrip();
  // Sets a colour property of this renderer's own material; nothing before start.
  void SetMaterialColorProperty(const std::string& propName, const engine::Color& value);

  const std::shared_ptr<engine::Material>& GetMaterial() const { return material; }
  const std::shared_ptr<engine::Mesh>& GetMesh() const { return mesh; }
  const std::shared_ptr<engine::Texture>& FrameTexture() const { return texture; }
  const std::shared_ptr<SpriteStrip>& Strip() const { return strip; }
  const std::shared_ptr<::SpriteDatabase>& Database() const { return spriteDatabase; }
  int SkippedFrameCount() const { return skippedFrameCount; }
  int TotalFrameCount() const { return totalFrameCount; }

 protected:
  void DrawFromAtlas(const SpriteStripRectangle& frame);
  void DrawFromPackage(const SpriteStripRectangle& frame);
  // Fits the object's 2D box collider, when there is one, to a drawn frame.
  void FitCollider(const engine::Vector2& size, const engine::Vector2& offset);
  std::string ComputeParentPrefix() const;

  std::string parentPrefix;
  std::shared_ptr<SpriteStrip> strip;
  std::shared_ptr<::SpriteDatabase> spriteDatabase;
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<engine::Material> material;
  engine::Ref<engine::MeshFilter> meshFilter;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::BoxCollider2D> boxCollider;
  bool refresh = true;
  // The current package frame's texture, owned.
  std::shared_ptr<engine::Texture> texture;
  bool isLoading = false;
  int skippedFrameCount = 0;
  int totalFrameCount = 0;

  int oldSpriteIndex = 0;
  engine::Color oldTint = engine::Color::white();
  bool oldIsBlackWhite = false;
  bool oldIsMasked = false;
  bool oldIsStencilMasked = false;
  int oldStencilMaskInteraction = 1;
  bool oldShowOutline = false;
  engine::Color oldOutlineColor = engine::Color::white();
  int oldOutlineThickness = 1;
};
