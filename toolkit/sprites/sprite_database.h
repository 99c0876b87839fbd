// SpriteDatabase: the sprite strips and atlas texture handles of one strip configuration
// ("database.xml"), and for a downloaded package its folder and image blob. Also the global
// database built on first use from the packed text resource "Database".
#pragma once

#include <map>
#include <memory>
#include <queue>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"
#include "toolkit/sprites/sprite_blob.h"
#include "toolkit/sprites/sprite_strip.h"
#include "toolkit/sprites/texture_handle.h"

namespace pugi {
class xml_node;
}

// A malformed configuration: bad XML, a missing required attribute, a bad number or boolean.
class SpriteDatabaseFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SpriteDatabase {
 public:
  struct TextureCacheInfo {
    explicit TextureCacheInfo(std::string textureName) : TextureName(std::move(textureName)) {}
    std::string TextureName;
    std::vector<std::string> RequestHandles;
    std::shared_ptr<engine::Texture> Texture;
  };

  static constexpr int textureCacheMaxSize = 3;

  // Folder of the frame images below the app's data folder (edit-time loader only).
  std::string bundlePath;
  // Package key when loaded from a downloaded package.
  std::string bundleName;
  // The package folder that holds the frame images.
  std::string basePath;
  // The package's image blob, or none. Shared: renderers that started on this database
  // keep it (and its bytes) alive after the database is replaced.
  std::shared_ptr<SpriteBlob> spriteBlob;

  // The global database; none (tried again on the next call) while the packed text
  // resource "Database" is missing.
  static std::shared_ptr<SpriteDatabase> Instance();
  // Forgets the global database so that the next Instance() builds it again (tests, and
  // after the packed resources change).
  static void ResetInstance();

  // Each of these throws SpriteDatabaseFormatError for a malformed document; strips read
  // before the fault stay. `textures` none means every handle is a lazy one.
  void LoadFromConfig(std::string_view text,
                      const std::vector<std::shared_ptr<engine::Texture>>* textures);
  void LoadFromAssetBundle(const std::string& basePath, std::string_view text,
                           const std::string& assetBundleKey);
  void LoadFromAssetBundleEditor(std::string_view text, const std::string& bundlePath);
  // Loads the blob of that package folder (throws for a malformed "metadata.xml").
  void LoadVirtualBlobFile(const std::string& bundleBasePath);
  void ClearSpriteBlob();
  const std::shared_ptr<SpriteBlob>& GetImageBlob() const { return spriteBlob; }

  // Frames of such a database are drawn from their own images.
  bool StreamedSpriteBundle() const { return !bundleName.empty() || !bundlePath.empty(); }

  void AddTextureHandle(const std::string& textureName);
  void AddTextureHandle(const std::string& textureName, std::shared_ptr<engine::Texture> texture);
  // Stores the strip under its lower-cased name (written back into the strip), replacing an
  // earlier strip of that name at its place in the enumeration order.
  void Add(SpriteStrip strip);

  // In order of first insertion.
  const std::vector<std::shared_ptr<SpriteStrip>>& SpriteStrips() const { return stripOrder_; }
  // Case-insensitive; none when absent.
  std::shared_ptr<SpriteStrip> GetSpriteStrip(const std::string& stripName) const;
  std::vector<std::shared_ptr<TextureHandle>> GetTextureHandles() const;
  std::shared_ptr<TextureHandle> GetTextureHandle(const std::string& textureName) const;

  // The full path of a frame image: the package folder (or, at edit time, the data folder
  // and bundlePath) joined with the name. Empty, with an error log, when the name is
  // absolute or climbs out of the folder.
  std::string GetTexturePath(const std::string& spriteRectangleName) const;

  // One texture per texture name, shared by request handles (a user each, such as an
  // object's name); a handle holds one texture at a time and a texture no handle holds
  // any more is dropped. Loads "<textureName>.png" from GetTexturePath on a miss.
  std::shared_ptr<engine::Texture> GetCachedTexture(const std::string& requestHandle,
                                                    const std::string& textureName);
  void ClearCachedTextures();

  std::map<std::string, std::shared_ptr<TextureCacheInfo>> cachedTextures;
  std::map<std::string, std::shared_ptr<TextureCacheInfo>> cachedTexturesByHandle;
  std::queue<std::string> cachedTexturesNameRequestQueue;

 private:
  void ReadStrips(const pugi::xml_node& document);
  void AssignHandle(const std::string& requestHandle,
                    const std::shared_ptr<TextureCacheInfo>& record);

  std::vector<std::shared_ptr<SpriteStrip>> stripOrder_;
  std::unordered_map<std::string, size_t> strips_;
  std::vector<std::shared_ptr<TextureHandle>> handleOrder_;
  std::unordered_map<std::string, size_t> textureHandles_;
};
