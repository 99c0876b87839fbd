/*
 * Handles load their texture on the first Texture() call and hold it until Unload or Reload. The
 * textureFromOutside flag, set only by the two-argument constructor, turns the three loading
 * methods into warnings, so a supplied texture is never replaced or dropped by them.
 */
#include "toolkit/sprites/texture_handle.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/storage/files.h"
#include "engine/storage/safe_path.h"
#include "toolkit/sprites/fast_texture_2d.h"

TextureHandle::TextureHandle(std::string textureName) : textureName(std::move(textureName)) {}

TextureHandle::TextureHandle(std::string textureName, std::shared_ptr<engine::Texture> texture)
    : textureName(std::move(textureName)), texture(std::move(texture)), textureFromOutside(true) {}

std::shared_ptr<engine::Texture> TextureHandle::Texture() {
  // A failed load leaves texture null, so the next call tries again. An outside handle given a
  // null texture just returns null, without a warning.
  if (!texture && !textureFromOutside) Load();
  return texture;
}

void TextureHandle::Load() {
  if (textureFromOutside) {
    engine::Log::Warning("Tried to load a texture provided from outside");
    return;
  }
  texture = LoadPackedTexture(textureName);
}

void TextureHandle::Unload() {
  if (textureFromOutside) {
    engine::Log::Warning("Tried to unload a texture provided from outside");
    return;
  }
  // Gives up this handle's share only; other holders of the pointer keep the texture alive.
  texture.reset();
}

void TextureHandle::Reload() {
  if (textureFromOutside) {
    engine::Log::Warning("Tried to reload a texture provided from outside");
    return;
  }
  // Replaces whatever is held, even with null when the load fails.
  texture = LoadPackedTexture(textureName);
}

std::shared_ptr<engine::Texture> ToTexture(const std::shared_ptr<TextureHandle>& handle) {
  return handle ? handle->Texture() : nullptr;
}

std::shared_ptr<engine::Texture> LoadPackedTexture(const std::string& name) {
  std::optional<std::string> file = engine::SafePath::Join(engine::Paths::ResourcesPath(), name);
  if (!file) return nullptr;
  // The name carries no extension; .png wins when both files exist.
  for (const char* extension : {".png", ".jpg"}) {
    std::string path = *file + extension;
    if (!engine::Files::FileExists(path)) continue;
    std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(path);
    // A file that exists but cannot be read ends the search: a failing .png does not fall through
    // to .jpg.
    if (!bytes) return nullptr;
    return FastTexture2D::CreateFromBytes(*bytes, name);
  }
  return nullptr;
}
