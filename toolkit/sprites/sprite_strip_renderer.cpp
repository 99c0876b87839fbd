/*
 * Turns a strip name and a frame index into a textured quad. Start resolves the database and strip
 * and creates the mesh and material; Update then compares the public options with their old copies
 * and redoes what changed. The material is settled first, because the draw step writes the frame's
 * texture into it. DrawFromAtlas maps a part of a shared page and DrawFromPackage decodes a whole
 * image, and both end in FitCollider and InitializeMesh. OnDestroy releases what Start and the
 * draws acquired.
 */
#include "toolkit/sprites/sprite_strip_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/sprites/fast_texture_2d.h"
#include "toolkit/sprites/sprite_database_component.h"
#include "toolkit/sprites/sprite_strip_parent.h"

namespace {

// Truncation toward zero; a value no int holds (NaN, huge) gives an index no strip has.
int TruncatedIndex(float value) {
  // Converting a float outside int's range is undefined behaviour, so such values are caught
  // first. The upper test needs >= because the largest int rounds up to 2147483648 as a float. In
  // range, 2.9 gives 2 and -0.5 gives 0, so a slightly negative index still shows the first frame.
  if (!std::isfinite(value) || value <= static_cast<float>(std::numeric_limits<int>::min()) ||
      value >= static_cast<float>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Clears the loading flag whichever way the load ends.
class LoadingFlag {
 public:
  explicit LoadingFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~LoadingFlag() { flag_ = false; }
  // A copy's destructor would clear the flag while the load is still running.
  LoadingFlag(const LoadingFlag&) = delete;
  LoadingFlag& operator=(const LoadingFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace

std::string SpriteStripRenderer::ComputeParentPrefix() const {
  std::vector<const engine::SceneObject*> chain;
  // The walk starts at the parent, so a SpriteStripParent on this object itself does not count.
  for (const engine::SceneObject* p = sceneObject().parent(); p; p = p->parent())
    chain.push_back(p);
  std::string prefix;
  // The chain was collected from the inside out and is read backwards: a grandparent with "a_" and
  // "b_" and a parent with "c_" give "a_b_c_".
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (const auto* parent = (*it)->GetComponent<SpriteStripParent>())
      for (const std::string& part : parent->prefixes) prefix += part;
  return prefix;
}

std::string SpriteStripRenderer::GetFullSpriteStripName() {
  return ComputeParentPrefix() + spriteStripName;
}

std::shared_ptr<SpriteStrip> SpriteStripRenderer::GetSpriteStrip() {
  std::shared_ptr<::SpriteDatabase> database =
      SpriteDatabaseComponent::DatabaseOrGlobal(spriteDatabaseComponent.get());
  if (!database || spriteStripName.empty()) return nullptr;
  // Refreshes the stored prefix as well, while strip, the one being drawn, stays as Start found
  // it.
  parentPrefix = ComputeParentPrefix();
  return database->GetSpriteStrip(parentPrefix + spriteStripName);
}

void SpriteStripRenderer::SetMaterialColorProperty(const std::string& propName,
                                                   const engine::Color& value) {
  if (material) material->SetColor(propName, value);
}

std::string SpriteStripRenderer::GetShaderName() {
  if (!shaderOverride.empty()) return shaderOverride;
  if (showOutline) {
    if (isMasked) engine::Log::Error("Masking is not supported in outline mode", this);
    return OutlineShaderName;
  }
  if (isMasked) return isBlackWhite ? BlackWhiteMaskedShaderName : SimpleMaskedShaderName;
  // Stencil masking is decided before isBlackWhite, so with both set the black and white shader is
  // not chosen.
  if (isStencilMasked) {
    if (stencilMaskInteraction == 2) return StencilVisibleOutsideShaderName;
    if (stencilMaskInteraction == 1) return StencilVisibleInsideShaderName;
    return SimpleShaderName;
  }
  if (isBlackWhite) return BlackWhiteShaderName;
  return SimpleShaderName;
}

void SpriteStripRenderer::InitializeMaterial(const std::string& shaderName) {
  // Taken before the old material is dropped, so a shader switch without a frame change keeps its
  // picture.
  std::shared_ptr<engine::Texture> mainTexture = material ? material->mainTexture() : nullptr;
  material.reset();
  // Renderers with the same shader, texture and properties still share one draw call: the
  // render pass merges draws whose material state is equal.
  material = std::make_shared<engine::Material>(engine::Shader::Find(shaderName));
  material->name = shaderName;
  material->SetMainTexture(std::move(mainTexture));
  if (isStencilMasked) {
    material->SetInt(STR_STENCIL_COMPARISON, static_cast<int>(engine::CompareFunction::NotEqual));
    material->SetInt(STR_STENCIL, 128);
  }
  // Update writes the tint only when it changes, so a new material has to receive it here.
  material->SetColor(tint);
}

void SpriteStripRenderer::InitializeMesh(const engine::Rect& stripRect, float xTexStart,
                                         float yTexStart, float xTexEnd, float yTexEnd,
                                         const engine::Vector3& posOffset) {
  if (!mesh) mesh = std::make_shared<engine::Mesh>();
  const float left = posOffset.x;
  const float bottom = posOffset.y;
  const float right = posOffset.x + stripRect.width;
  const float top = posOffset.y + stripRect.height;
  const float z = posOffset.z;
  // Vertex order is right top, right bottom, left top, left bottom; both uv lists and the triangle
  // indices rely on it. Only the width and height of stripRect are used.
  mesh->vertices.assign({{right, top, z}, {right, bottom, z}, {left, top, z}, {left, bottom, z}});
  mesh->uv.assign(
      {{xTexEnd, yTexStart}, {xTexEnd, yTexEnd}, {xTexStart, yTexStart}, {xTexStart, yTexEnd}});
  mesh->uv2.assign({{1, 0}, {1, 1}, {0, 0}, {0, 1}});
  // The two triangles share the diagonal from right bottom to left top, and both run clockwise
  // with y pointing up. Changing the order of one alone would make it face the other way.
  mesh->triangles.assign({2, 1, 3, 0, 1, 2});
}

void SpriteStripRenderer::FitCollider(const engine::Vector2& size, const engine::Vector2& offset) {
  if (engine::BoxCollider2D* collider = boxCollider.get()) {
    collider->size = size;
    collider->offset = offset;
  }
}

void SpriteStripRenderer::Start() {
  boxCollider = GetComponent<engine::BoxCollider2D>();
  parentPrefix = ComputeParentPrefix();
  spriteDatabase = SpriteDatabaseComponent::DatabaseOrGlobal(spriteDatabaseComponent.get());
  strip = spriteDatabase ? spriteDatabase->GetSpriteStrip(parentPrefix + spriteStripName) : nullptr;
  // A picture missing from its database draws nothing; say so once rather than every frame.
  if (spriteDatabase && !strip && !spriteStripName.empty())
    engine::Log::Warning("Sprite strip \"" + parentPrefix + spriteStripName +
                             "\" is not in the database; nothing is drawn",
                         this);

  mesh = std::make_shared<engine::Mesh>();
  InitializeMaterial(GetShaderName());
  meshFilter = GetComponent<engine::MeshFilter>();
  meshRenderer = GetComponent<engine::MeshRenderer>();
  if (engine::MeshFilter* filter = meshFilter.get()) filter->sharedMesh = mesh;
  if (engine::MeshRenderer* renderer = meshRenderer.get()) renderer->sharedMaterial = material;
  // Makes the first Update treat everything as changed, which is when the first frame is drawn.
  refresh = true;
}

void SpriteStripRenderer::Update() {
  // Returns before refresh is cleared, so a pending rebuild waits while the name is empty.
  if (spriteStripName.empty()) return;
  const int index = TruncatedIndex(spriteIndex);
  const bool frameChanged = refresh || index != oldSpriteIndex;
  const bool optionsChanged = refresh || isBlackWhite != oldIsBlackWhite ||
                              isMasked != oldIsMasked || isStencilMasked != oldIsStencilMasked ||
                              stencilMaskInteraction != oldStencilMaskInteraction ||
                              showOutline != oldShowOutline || outlineColor != oldOutlineColor ||
                              outlineThickness != oldOutlineThickness;
  const bool tintChanged = refresh || tint != oldTint;
  refresh = false;
  if (!frameChanged && !optionsChanged && !tintChanged) return;

  // The old values are stored before anything is drawn, so a frame that cannot be drawn is tried
  // once and not again until the index changes or refresh is set.
  oldSpriteIndex = index;
  oldIsBlackWhite = isBlackWhite;
  oldIsMasked = isMasked;
  oldIsStencilMasked = isStencilMasked;
  oldStencilMaskInteraction = stencilMaskInteraction;
  oldShowOutline = showOutline;
  oldOutlineColor = outlineColor;
  oldOutlineThickness = outlineThickness;

  if (optionsChanged || !material) {
    std::string shaderName = GetShaderName();
    // Without a shader object the material's own name is compared, which InitializeMaterial sets
    // to the requested shader name.
    const std::string current =
        !material ? std::string() : (material->shader ? material->shader->name() : material->name);
    if (!material || current != shaderName) {
      InitializeMaterial(shaderName);
      // The mesh renderer still points at the replaced material until this assignment.
      if (engine::MeshRenderer* renderer = meshRenderer.get()) renderer->sharedMaterial = material;
    }
    // InitializeMaterial does not set these two, and a change of outline colour or thickness alone
    // keeps the material, so they are written on each options change.
    if (showOutline) {
      material->SetColor("_Color2", outlineColor);
      material->SetFloat("_OutlineThickness", static_cast<float>(outlineThickness));
    }
  }
  if (tintChanged) {
    oldTint = tint;
    material->SetColor(tint);
  }
  // With three frames, indices 0 to 2 pass. Others, among them the minimum int from
  // TruncatedIndex, leave mesh and texture untouched.
  if (frameChanged && strip && index >= 0 && index < strip->Count()) {
    const SpriteStripRectangle& frame = strip->Rectangles[static_cast<size_t>(index)];
    if (spriteDatabase && spriteDatabase->StreamedSpriteBundle())
      DrawFromPackage(frame);
    else
      DrawFromAtlas(frame);
  }
}

void SpriteStripRenderer::DrawFromAtlas(const SpriteStripRectangle& frame) {
  if (!frame.Texture) {
    // Without its page the frame has no size to map into, so it cannot be drawn.
    engine::Log::Warning("Sprite strip frame without atlas texture in " + strip->Name + " [" +
                             sceneObject().name + "]",
                         this);
    return;
  }
  material->SetMainTexture(frame.ToTexture());
  if (!mesh) mesh = std::make_shared<engine::Mesh>();
  constexpr float kAtlasSpace = SpriteStripRectangle::kAtlasSpace;
  const engine::Rect& r = frame.Rectangle;
  // Sizes below 2 are raised to 2, so an empty rectangle still gives a quad with an area; the
  // raised size also goes into the uvs and the collider.
  const float w = std::max(2.0f, r.width);
  const float h = std::max(2.0f, r.height);
  // A frame at (512, 1024) of 256 x 128 spans u 0.25 to 0.375 and v 0.5 to 0.5625. yTexStart is
  // the upper edge, as InitializeMesh gives it to the top vertices.
  const float xTexStart = r.x / kAtlasSpace;
  const float xTexEnd = (r.x + w) / kAtlasSpace;
  const float yTexStart = (r.y + h) / kAtlasSpace;
  const float yTexEnd = r.y / kAtlasSpace;
  // Places the stored image so that the untrimmed frame is centred on the object. With TrimSize
  // 300 x 200, TrimOffset (20, 30) and a 256 x 128 image, the bottom-left corner is (-130, -58)
  // and the top is 70, which is 30 below the frame's top at 100.
  const engine::Vector3 posOffset(frame.TrimOffset.x - frame.TrimSize.x / 2,
                                  frame.TrimSize.y / 2 - h - frame.TrimOffset.y, 0);
  FitCollider({w, h}, {posOffset.x + w / 2, posOffset.y + h / 2});
  InitializeMesh(engine::Rect(r.x, r.y, w, h), xTexStart, yTexStart, xTexEnd, yTexEnd, posOffset);
  if (engine::MeshFilter* filter = meshFilter.get()) filter->sharedMesh = mesh;
}

void SpriteStripRenderer::DrawFromPackage(const SpriteStripRectangle& frame) {
  // Counted before the loading check, so the total includes skipped frames.
  ++totalFrameCount;
  if (isLoading) {
    ++skippedFrameCount;
    engine::Log::Info("Skipped frame " + std::to_string(skippedFrameCount) + "/" +
                          std::to_string(totalFrameCount) + " [" + sceneObject().name + "]",
                      this);
    return;
  }
  // Created after the check above; otherwise a skipped call would clear the flag of the load still
  // in progress.
  LoadingFlag loading(isLoading);
  const float trimWidth = frame.TrimSize.x;
  const float trimHeight = frame.TrimSize.y;
  std::string path =
      frame.SpriteAssetName ? spriteDatabase->GetTexturePath(*frame.SpriteAssetName) : "";
  std::shared_ptr<engine::Texture> decoded =
      FastTexture2D::CreateFastTexture2D(path, spriteDatabase->GetImageBlob().get(),
                                         static_cast<int>(trimWidth), static_cast<int>(trimHeight));
  if (!decoded) {
    // The previous frame stays on screen rather than an untextured quad.
    engine::Log::Error("Texture not found " + sceneObject().name, this);
    return;
  }
  texture = std::move(decoded);
  material->SetMainTexture(texture);
  if (!mesh) mesh = std::make_shared<engine::Mesh>();
  const float w = frame.Rectangle.width;
  const float h = frame.Rectangle.height;
  // The collider covers the trimmed rectangle, although the quad below shows the whole decoded
  // image. With TrimSize 200 x 100, TrimOffset (10, 20) and a 50 x 30 rectangle, its centre is
  // (-65, 15).
  FitCollider({w, h}, {frame.TrimOffset.x - trimWidth / 2 + w / 2,
                       trimHeight / 2 - h - frame.TrimOffset.y + h / 2});
  const int width = texture->width();
  const int height = texture->height();
  // Integer halving keeps the corner on whole units: a width of 101 gives -50, so the quad runs
  // from -50 to 51.
  const engine::Vector3 corner(static_cast<float>(-(width / 2)), static_cast<float>(-(height / 2)),
                               0);
  // The edges 0, 1, 1, 0 map the full image, with v = 1 at the top.
  InitializeMesh(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 1, 1,
                 0, corner);
  if (engine::MeshFilter* filter = meshFilter.get()) filter->sharedMesh = mesh;
}

void SpriteStripRenderer::OnEnable() {
  // Looks the component up instead of using meshRenderer, which is unset until Start has run.
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(true);
}

void SpriteStripRenderer::OnDisable() {
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
}

void SpriteStripRenderer::OnDestroy() {
  if (texture) {
    engine::Log::Info("Destroying texture for " + sceneObject().name, this);
    texture.reset();
  }
  // The comparison leaves a material or mesh alone that other code has since assigned. It must
  // come before the resets below, and on a second run the null members skip these steps.
  if (engine::MeshRenderer* renderer = meshRenderer.get())
    if (material && renderer->sharedMaterial == material) renderer->sharedMaterial.reset();
  if (engine::MeshFilter* filter = meshFilter.get())
    if (mesh && filter->sharedMesh == mesh) filter->sharedMesh.reset();
  material.reset();
  mesh.reset();
  // A destroyed renderer no longer holds its database (and with it a package's blob).
  strip.reset();
  spriteDatabase.reset();
}
