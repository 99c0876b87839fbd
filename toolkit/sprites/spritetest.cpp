/*
 * Runs once at Start: finds the texture behind the object's sprite renderer, logs its properties,
 * then dumps its pixels if a folder is set. Every line goes through the error log, ordinary
 * properties included. Format and the two mip map lines are constants, not values read from the
 * texture.
 */
#include "toolkit/sprites/spritetest.h"

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/files.h"

void spritetest::Start() {
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  // A missing renderer, sprite or texture all end as null here, so one message covers the three
  // cases.
  std::shared_ptr<engine::Texture> texture =
      renderer && renderer->sprite ? renderer->sprite->texture() : nullptr;
  if (!texture) {
    engine::Log::Error("spritetest: no sprite texture on " + sceneObject().name, this);
    return;
  }
  // The engine keeps every texture as RGBA8 without mip maps.
  engine::Log::Error("Format: RGBA32", this);
  engine::Log::Error(
      std::string("Filter: ") +
          (texture->filterMode() == engine::FilterMode::Point ? "Point" : "Bilinear"),
      this);
  engine::Log::Error("Width: " + std::to_string(texture->width()), this);
  engine::Log::Error("Height: " + std::to_string(texture->height()), this);
  engine::Log::Error(
      std::string("Wrap: ") +
          (texture->wrapMode() == engine::TextureWrapMode::Clamp ? "Clamp" : "Repeat"),
      this);
  engine::Log::Error("MipMapBias: 0", this);
  engine::Log::Error("MipMapCount: 1", this);
  if (outputFolder.empty()) return;
  const std::vector<engine::Color32>& pixels = texture->GetPixels32();
  // Four bytes per pixel in the order r, g, b, a: pixel 2 fills bytes 8 to 11. No header is
  // written, so a reader of the file needs the logged width and height.
  std::vector<uint8_t> bytes(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    bytes[i * 4 + 0] = pixels[i].r;
    bytes[i * 4 + 1] = pixels[i].g;
    bytes[i * 4 + 2] = pixels[i].b;
    bytes[i * 4 + 3] = pixels[i].a;
  }
  engine::Files::CreateDirectory(outputFolder);
  // Texture names may be paths; keep only the last part so the file stays in the folder.
  std::string fileName = texture->name.empty() ? "texture" : texture->name;
  // Either kind of slash separates: "Atlases/page0" becomes "page0".
  if (size_t slash = fileName.find_last_of("/\\"); slash != std::string::npos)
    fileName = fileName.substr(slash + 1);
  // A name ending in a slash leaves nothing after the cut, and the dot names mean directories, so
  // these fall back to the default.
  if (fileName.empty() || fileName == "." || fileName == "..") fileName = "texture";
  std::string path = outputFolder + "/" + fileName + ".rgba";
  if (!engine::Files::WriteBytes(path, bytes))
    engine::Log::Error("spritetest: could not write " + path, this);
}
