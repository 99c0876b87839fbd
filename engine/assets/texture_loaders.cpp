/*
 * Registers the loaders that turn image bytes into Texture and Sprite objects, for single resource
 * files and for package entries. Every route first decodes a Texture, and the sprite routes then
 * wrap it whole with WholeSprite. The package worker loaders use the decoder that keeps quiet,
 * while the other routes log a failed decode.
 */
#include "engine/assets/texture_loaders.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/storage/files.h"

namespace engine {
namespace {

std::shared_ptr<Texture> DecodeTexture(const std::vector<uint8_t>& bytes, const std::string& name,
                                       const std::string& where) {
  std::shared_ptr<Texture> texture = Texture::Decode(bytes, name);
  if (!texture) Log::Error("Texture " + where + " cannot be decoded");
  return texture;
}

// Passes a null texture on as a null sprite, so callers can hand over a decode result unchecked;
// the failure has been dealt with by then.
std::shared_ptr<Sprite> WholeSprite(std::shared_ptr<Texture> texture, const std::string& name) {
  if (!texture) return nullptr;
  // Read before the texture is moved into the sprite below. A 64x32 image gives the rect (0, 0,
  // 64, 32).
  Rect rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  std::shared_ptr<Sprite> sprite =
      Sprite::Create(std::move(texture), rect, Vector2(0.5f, 0.5f), kSpriteAssetPixelsPerUnit);
  sprite->name = name;
  return sprite;
}

std::string LastPart(const std::string& path) {
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
  // returned.
  return path.substr(path.find_last_of('/') + 1);
}

// Decodes without a log: on failure the main thread's loader decodes again and reports.
std::shared_ptr<Texture> DecodeQuietly(const std::vector<uint8_t>& bytes, const std::string& name) {
  std::optional<Image> image = DecodeImage(bytes, false);
  if (!image) return nullptr;
  auto texture = std::make_shared<Texture>(std::move(*image));
  texture->name = name;
  return texture;
}

}  // namespace

void RegisterTextureLoaders() {
  Resources::SetLoader(
      typeid(Texture),
      [](const std::string& file, const std::string& path) -> std::shared_ptr<void> {
        // The first extension that exists decides the result: if Name.png is there but cannot be
        // read or decoded, Name.jpg is not tried.
        for (const char* ext : {".png", ".jpg", ".jpeg"}) {
          if (!Files::FileExists(file + ext)) continue;
          std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(file + ext);
          if (!bytes) {
            Log::Error("Texture '" + path + "' cannot be read");
            return nullptr;
          }
          return DecodeTexture(*bytes, LastPart(path), "'" + path + "'");
        }
        // No file with these extensions exists; this is the silent kind of null, which leaves the
        // caller to judge.
        return nullptr;
      });
  // Through the texture's own load, so a sprite and a texture of one path share pixels.
  Resources::SetLoader(typeid(Sprite),
                       [](const std::string&, const std::string& path) -> std::shared_ptr<void> {
                         // The nested load has its own cache key because the type differs, so it
                         // is not taken for a self-reference. The sprite gets the texture object
                         // that Load<Texture> returns for the same path.
                         return WholeSprite(Resources::Load<Texture>(path), LastPart(path));
                       });
  AssetBundle::SetLoader(typeid(Texture), "Texture",
                         [](AssetBundle& bundle, const AssetBundle::Entry& entry,
                            std::vector<uint8_t> bytes) -> std::shared_ptr<void> {
                           return DecodeTexture(
                               bytes, entry.name,
                               "'" + entry.name + "' of the package " + bundle.name());
                         });
  AssetBundle::SetLoader(
      typeid(Sprite), "Sprite",
      [](AssetBundle& bundle, const AssetBundle::Entry& entry,
         std::vector<uint8_t> bytes) -> std::shared_ptr<void> {
        // Decodes the entry's own bytes, so this sprite gets a new texture and does not share one
        // with a Texture loaded from the package.
        return WholeSprite(DecodeTexture(bytes, entry.name,
                                         "'" + entry.name + "' of the package " + bundle.name()),
                           entry.name);
      });
  // The worker variants receive the entry and its bytes but no bundle, and they report failure
  // just by returning null.
  AssetBundle::SetWorkerLoader(
      typeid(Texture), "Texture",
      [](const AssetBundle::Entry& entry, std::vector<uint8_t> bytes) -> std::shared_ptr<void> {
        return DecodeQuietly(bytes, entry.name);
      });
  AssetBundle::SetWorkerLoader(
      typeid(Sprite), "Sprite",
      [](const AssetBundle::Entry& entry, std::vector<uint8_t> bytes) -> std::shared_ptr<void> {
        return WholeSprite(DecodeQuietly(bytes, entry.name), entry.name);
      });
}

}  // namespace engine
