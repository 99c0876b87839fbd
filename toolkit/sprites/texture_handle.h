// TextureHandle: a named reference to an atlas texture of a sprite database, either loaded
// lazily from the app's packed resources or supplied by a scene (then owned by the scene).
#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"

class TextureHandle {
 public:
  // Lazy: the texture of that name is loaded from the packed resources on first use.
  explicit TextureHandle(std::string textureName);
  // From outside: the caller's texture; Load, Unload and Reload refuse with a warning.
  TextureHandle(std::string textureName, std::shared_ptr<engine::Texture> texture);

  std::string textureName;
  std::shared_ptr<engine::Texture> texture;
  bool textureFromOutside = false;

  // The texture, loaded first when none is held; none when the resource is missing.
  std::shared_ptr<engine::Texture> Texture();
  void Load();
  void Unload();
  void Reload();
};

// The handle's texture, or none for a none handle.
std::shared_ptr<engine::Texture> ToTexture(const std::shared_ptr<TextureHandle>& handle);

// Loads a texture packed with the app by resource path ("Atlases/page0"), none when absent.
std::shared_ptr<engine::Texture> LoadPackedTexture(const std::string& name);
