/*
 * Reads strip configurations into ordered, name-indexed lists and serves the textures that
 * streamed frames need. The three loaders parse the XML and share ReadStrips, which builds each
 * strip and stores it through Add. They differ in where images come from: texture handles, a
 * package folder, or a folder below the app's data folder. For streamed images, GetCachedTexture
 * builds a path with GetTexturePath, loads through FastTexture2D with the optional blob, and
 * tracks users by request handle. A texture leaves the cache when its last handle moves to another
 * one.
 */
#include "toolkit/sprites/sprite_database.h"

#include <exception>
#include <pugixml.hpp>
#include <utility>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/tree_text.h"
#include "engine/platform/paths.h"
#include "engine/storage/safe_path.h"
#include "engine/text/text_case.h"
#include "toolkit/sprites/fast_texture_2d.h"
#include "toolkit/sprites/sprite_xml.h"

namespace {

// A function-local static is created on first use, so it does not depend on the initialization
// order of other globals.
std::shared_ptr<SpriteDatabase>& GlobalInstance() {
  static std::shared_ptr<SpriteDatabase> instance;
  return instance;
}

// `where` names the text in the error: the file, or the configuration it came from.
pugi::xml_document Parse(std::string_view text, const std::string& where) {
  pugi::xml_document document;
  std::string error;
  if (!engine::ParseXml(document, text, error))
    throw SpriteDatabaseFormatError("Malformed sprite database " + where + ": " + error);
  return document;
}

// Stores `value` under `key`: a new key goes to the end of `order`, a known one replaces its
// entry in place.
template <class T>
void InsertOrReplace(std::vector<std::shared_ptr<T>>& order,
                     std::unordered_map<std::string, size_t>& index, const std::string& key,
                     std::shared_ptr<T> value) {
  // The index stores positions in `order`. emplace leaves a known key's position alone: after A
  // and B, adding A again replaces entry 0 and the order stays A, B. Positions stay valid because
  // entries are never removed from these lists.
  auto [it, inserted] = index.emplace(key, order.size());
  if (inserted)
    order.push_back(std::move(value));
  else
    order[it->second] = std::move(value);
}

}  // namespace

std::shared_ptr<SpriteDatabase> SpriteDatabase::Instance() {
  std::shared_ptr<SpriteDatabase>& instance = GlobalInstance();
  if (instance) return instance;
  std::optional<std::string> text = engine::Resources::LoadText("Database");
  if (!text) return nullptr;
  // Stored before loading, so a malformed configuration still leaves an instance and later calls
  // do not parse it again.
  instance = std::make_shared<SpriteDatabase>();
  try {
    instance->LoadFromConfig(*text, nullptr);
  } catch (const std::exception& e) {
    // The strips read before the fault stay usable.
    engine::Log::Error(std::string("The packed sprite database is malformed: ") + e.what());
  }
  return instance;
}

void SpriteDatabase::ResetInstance() {
  // Drops only this reference; a caller that still holds the old database keeps it alive.
  GlobalInstance().reset();
}

void SpriteDatabase::LoadFromConfig(std::string_view text,
                                    const std::vector<std::shared_ptr<engine::Texture>>* textures) {
  pugi::xml_document document = Parse(text, "configuration");
  std::vector<pugi::xml_node> handles = sprite_xml::Descendants(document, "TextureHandle");
  if (textures) {
    // Textures are matched to handles by position, so the counts must agree. Checking first means
    // that a mismatch adds neither handles nor strips.
    if (handles.size() != textures->size()) {
      engine::Log::Error("Provided texture number is different from the one in the configuration");
      return;
    }
    for (size_t i = 0; i < handles.size(); ++i) {
      std::string name = sprite_xml::RequiredText<SpriteDatabaseFormatError>(handles[i], "name");
      if (!(*textures)[i]) {
        engine::Log::Error("Could not find texture " + name + " among provided textures");
        // Handles added by earlier rounds remain, but no strips are read.
        return;
      }
      AddTextureHandle(name, (*textures)[i]);
    }
  } else {
    for (const pugi::xml_node& handle : handles)
      AddTextureHandle(sprite_xml::RequiredText<SpriteDatabaseFormatError>(handle, "name"));
  }
  // Must come after the handles are added, because ReadStrips resolves each rectangle's handle by
  // name as it goes.
  ReadStrips(document);
}

void SpriteDatabase::LoadFromAssetBundle(const std::string& basePathValue, std::string_view text,
                                         const std::string& assetBundleKey) {
  pugi::xml_document document = Parse(text, basePathValue + "/database.xml");
  ReadStrips(document);
  // Set only after the strips were read, so a malformed document throws before this database
  // starts to count as a streamed one.
  bundleName = assetBundleKey;
  basePath = basePathValue;
}

void SpriteDatabase::LoadFromAssetBundleEditor(std::string_view text,
                                               const std::string& bundlePathValue) {
  pugi::xml_document document = Parse(text, bundlePathValue + "/database.xml");
  ReadStrips(document);
  // basePath is left alone; while it is empty, GetTexturePath takes its edit-time branch.
  bundlePath = bundlePathValue;
}

void SpriteDatabase::ReadStrips(const pugi::xml_node& document) {
  using Error = SpriteDatabaseFormatError;
  for (const pugi::xml_node& element : sprite_xml::Descendants(document, "SpriteStrip")) {
    SpriteStrip strip;
    strip.Name = sprite_xml::RequiredText<Error>(element, "name");
    int frameTime = sprite_xml::RequiredInt<Error>(element, "frameTime");
    // The configuration gives milliseconds and the strip holds seconds: 40 becomes 0.04, while 0
    // stands for the default of 0.1.
    strip.FrameTime = frameTime == 0 ? 0.1f : static_cast<float>(frameTime) / 1000.0f;
    int pivotX = sprite_xml::RequiredInt<Error>(element, "pivotX");
    int pivotY = sprite_xml::RequiredInt<Error>(element, "pivotY");
    strip.Pivot = engine::Vector2(static_cast<float>(pivotX), static_cast<float>(pivotY));
    strip.CenterOrigin = sprite_xml::RequiredBool<Error>(element, "centerOrigin");
    for (const pugi::xml_node& rect : sprite_xml::Descendants(element, "Rectangle")) {
      std::optional<std::string> handleName = sprite_xml::OptionalText(rect, "textureHandle");
      // A missing or unknown handle name is no error: the rectangle is kept with a null handle.
      std::shared_ptr<TextureHandle> handle = handleName ? GetTextureHandle(*handleName) : nullptr;
      int x = sprite_xml::RequiredInt<Error>(rect, "x");
      // The rectangle's own y is measured to its lower edge: y 10 with height 20 gives kAtlasSpace
      // - 30.
      int y = sprite_xml::RequiredInt<Error>(rect, "y");
      int width = sprite_xml::RequiredInt<Error>(rect, "width");
      int height = sprite_xml::RequiredInt<Error>(rect, "height");
      int trimX = sprite_xml::RequiredInt<Error>(rect, "trimX");
      int trimY = sprite_xml::RequiredInt<Error>(rect, "trimY");
      int trimWidth = sprite_xml::RequiredInt<Error>(rect, "trimWidth");
      int trimHeight = sprite_xml::RequiredInt<Error>(rect, "trimHeight");
      // The configuration counts y from the top of the atlas space. Computed in float: the
      // integers come from outside and may be large.
      engine::Rect rectangle(
          static_cast<float>(x),
          SpriteStripRectangle::kAtlasSpace - static_cast<float>(y) - static_cast<float>(height),
          static_cast<float>(width), static_cast<float>(height));
      strip.Rectangles.emplace_back(
          handle, rectangle, engine::Vector2(static_cast<float>(trimX), static_cast<float>(trimY)),
          engine::Vector2(static_cast<float>(trimWidth), static_cast<float>(trimHeight)),
          sprite_xml::OptionalText(rect, "spriteAssetName"));
    }
    // Added only when complete, so a fault in one of its rectangles drops the whole strip while
    // earlier strips stay.
    Add(std::move(strip));
  }
}

void SpriteDatabase::LoadVirtualBlobFile(const std::string& bundleBasePath) {
  // The new blob is fully built before the assignment, so if its index is malformed the exception
  // leaves the previous blob in place.
  spriteBlob = std::make_shared<SpriteBlob>(bundleBasePath);
}

void SpriteDatabase::ClearSpriteBlob() {
  if (!spriteBlob) return;
  // Disposed explicitly because others may share the blob: resetting this pointer alone would keep
  // the bytes loaded until the last holder lets go.
  spriteBlob->DisposeBlob();
  spriteBlob.reset();
}

void SpriteDatabase::AddTextureHandle(const std::string& textureName) {
  // Replacing a handle creates a new object. Strips read earlier keep the handle they were given,
  // so only later lookups see the new one.
  InsertOrReplace(handleOrder_, textureHandles_, textureName,
                  std::make_shared<TextureHandle>(textureName));
}

void SpriteDatabase::AddTextureHandle(const std::string& textureName,
                                      std::shared_ptr<engine::Texture> texture) {
  InsertOrReplace(handleOrder_, textureHandles_, textureName,
                  std::make_shared<TextureHandle>(textureName, std::move(texture)));
}

void SpriteDatabase::Add(SpriteStrip strip) {
  strip.Name = engine::ToLowerInvariant(strip.Name);
  // A copy, not a reference to strip.Name, because the strip is moved from in the same call that
  // uses the key.
  const std::string key = strip.Name;
  InsertOrReplace(stripOrder_, strips_, key, std::make_shared<SpriteStrip>(std::move(strip)));
}

std::shared_ptr<SpriteStrip> SpriteDatabase::GetSpriteStrip(const std::string& stripName) const {
  // Lower-cased in the same way as in Add, so "Hero" and "HERO" find the same strip. Texture
  // handle names, by contrast, are matched exactly.
  auto it = strips_.find(engine::ToLowerInvariant(stripName));
  return it == strips_.end() ? nullptr : stripOrder_[it->second];
}

std::vector<std::shared_ptr<TextureHandle>> SpriteDatabase::GetTextureHandles() const {
  return handleOrder_;
}

std::shared_ptr<TextureHandle> SpriteDatabase::GetTextureHandle(
    const std::string& textureName) const {
  auto it = textureHandles_.find(textureName);
  return it == textureHandles_.end() ? nullptr : handleOrder_[it->second];
}

std::string SpriteDatabase::GetTexturePath(const std::string& spriteRectangleName) const {
  std::optional<std::string> path;
  // A set basePath wins even when bundlePath is set too.
  if (basePath.empty() && !bundlePath.empty()) {
    // Edit-time database: the images lie below the data folder.
    std::optional<std::string> folder =
        engine::SafePath::Join(engine::Paths::PersistentDataPath(), bundlePath);
    if (folder) path = engine::SafePath::Join(*folder, spriteRectangleName);
  } else {
    path = engine::SafePath::Join(basePath, spriteRectangleName);
  }
  // A refused join becomes an empty path, so callers test for an empty string.
  return path.value_or(std::string());
}

// Moves a request handle to `record` and keeps both sides in step: the map from handle to record
// and the record's own list of handles. The rest of the cache relies on a handle being in one
// record's list at a time.
void SpriteDatabase::AssignHandle(const std::string& requestHandle,
                                  const std::shared_ptr<TextureCacheInfo>& record) {
  auto previous = cachedTexturesByHandle.find(requestHandle);
  if (previous == cachedTexturesByHandle.end()) {
    engine::Log::Info("Assigning [" + record->TextureName + "] to " + requestHandle);
    record->RequestHandles.push_back(requestHandle);
    cachedTexturesByHandle[requestHandle] = record;
    return;
  }
  // Held by value because previous->second is overwritten below while the old record is still
  // needed.
  std::shared_ptr<TextureCacheInfo> other = previous->second;
  // Asking again for the same texture changes nothing, so a handle is not listed twice.
  if (other == record) return;
  std::erase(other->RequestHandles, requestHandle);
  engine::Log::Info("Assigning [" + record->TextureName + "] to " + requestHandle +
                    ". Prev was: " + other->TextureName);
  record->RequestHandles.push_back(requestHandle);
  previous->second = record;
  // Runs after the move, so the handle no longer counts. If "hero" and "shadow" both use texture A
  // and "hero" switches to B, A stays for "shadow"; once "shadow" switches as well, A is dropped.
  if (other->RequestHandles.empty()) {
    engine::Log::Info("Disposing unused texture [" + other->TextureName + "]. Last utilized by " +
                      requestHandle);
    other->Texture.reset();
    cachedTextures.erase(other->TextureName);
  }
}

std::shared_ptr<engine::Texture> SpriteDatabase::GetCachedTexture(const std::string& requestHandle,
                                                                  const std::string& textureName) {
  auto hit = cachedTextures.find(textureName);
  if (hit != cachedTextures.end()) {
    std::shared_ptr<TextureCacheInfo> record = hit->second;
    // A hit still reassigns the handle, which may release the texture it used before.
    AssignHandle(requestHandle, record);
    return record->Texture;
  }
  std::string fileName = textureName;
  // The suffix is added only for the file. The cache key stays the name as given, so "a" and
  // "a.png" load the same file but are cached separately.
  if (!fileName.ends_with(".png")) fileName += ".png";
  std::string path = GetTexturePath(fileName);
  auto record = std::make_shared<TextureCacheInfo>(textureName);
  // The record is cached whatever the load gives. While it stays cached, a failed load is
  // remembered and later requests for the name return none without another attempt.
  cachedTextures[textureName] = record;
  record->Texture = FastTexture2D::CreateFastTexture2D(path, spriteBlob.get(), 0, 0);
  AssignHandle(requestHandle, record);
  return record->Texture;
}

void SpriteDatabase::ClearCachedTextures() {
  // Both maps share these records, so emptying them here also frees the texture for anyone still
  // holding a record. A texture that a caller holds itself lives on.
  for (auto& [name, record] : cachedTextures) record->Texture.reset();
  cachedTextures.clear();
  cachedTexturesByHandle.clear();
}
