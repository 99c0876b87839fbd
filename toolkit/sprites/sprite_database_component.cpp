/*
 * Chooses where a scene's sprites come from and keeps the result in spriteDatabase. LoadDatabase
 * first drops the present database, then loads from the configuration when dbAssetBundleName is
 * empty and from the package folder otherwise. Awake runs it once, Update runs it again when
 * refreshDatabase is set, and OnDestroy gives the database up. Renderers get theirs through
 * DatabaseOrGlobal and hold their own share, so a reload does not switch those that have already
 * resolved it.
 */
#include "toolkit/sprites/sprite_database_component.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/paths.h"
#include "engine/storage/safe_path.h"
#include "frame/file_helper.h"
#include "frame/plugin/file_system_plugin.h"
#include "toolkit/sprites/sprite_xml.h"

namespace {

// The number in an atlas page's name: "textureImage12" -> 12.
int TextureNumber(const std::string& name) {
  std::string rest = name;
  static const std::string kPrefix = "textureImage";
  // The search resumes at the same position, because erase moves the following text there.
  for (size_t at = rest.find(kPrefix); at != std::string::npos; at = rest.find(kPrefix, at))
    rest.erase(at, kPrefix.size());
  std::optional<int> number = sprite_xml::ParseInt(rest);
  if (!number)
    throw std::invalid_argument("Texture name \"" + name +
                                "\" does not end in a number after \"textureImage\"");
  return *number;
}

}  // namespace

std::shared_ptr<SpriteDatabase> SpriteDatabaseComponent::DatabaseOrGlobal(
    const SpriteDatabaseComponent* component) {
  // The leading :: is needed: inside this class the plain name SpriteDatabase finds the accessor
  // method, not the type.
  std::shared_ptr<::SpriteDatabase> database = component ? component->spriteDatabase : nullptr;
  return database ? database : ::SpriteDatabase::Instance();
}

void SpriteDatabaseComponent::Awake() {
  useLocal = false;
  LoadDatabase();
}

void SpriteDatabaseComponent::LoadDatabase() {
  // The old database goes before the new load starts, so a failed load does not bring it back.
  if (spriteDatabase) DisposeDatabase();
  if (dbAssetBundleName.empty())
    LoadFromConfiguration();
  else
    LoadFromPackage();
}

void SpriteDatabaseComponent::LoadFromConfiguration() {
  const std::string& objectName = sceneObject().name;
  engine::Log::Info("Loading database from configuration and textures", this);
  if (!configuration) {
    engine::Log::Warning(
        "No configuration provided for SpriteDatabaseComponent [" + objectName + "]", this);
    // spriteDatabase is still null here, so DatabaseOrGlobal falls back to the global database.
    return;
  }
  spriteDatabase = std::make_shared<::SpriteDatabase>();
  std::vector<std::pair<int, std::shared_ptr<engine::Texture>>> numbered;
  for (const auto& texture : textures)
    if (texture) numbered.emplace_back(TextureNumber(texture->name), texture);
  // Sorting by value puts "textureImage2" before "textureImage10", which text order would reverse.
  // Gaps close up: pages 1, 3 and 10 become positions 0, 1 and 2. Pages with equal numbers keep
  // their order in textures.
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::shared_ptr<engine::Texture>> ordered;
  for (auto& [number, texture] : numbered) ordered.push_back(std::move(texture));
  spriteDatabase->LoadFromConfig(configuration->text(), &ordered);
  engine::Log::Info("Sprite Database Configuration refreshed [" + objectName + "]", this);
}

void SpriteDatabaseComponent::LoadFromPackage() {
  const std::string& objectName = sceneObject().name;
  engine::Log::Info("Loading database from assetBundle", this);
  // Set before the checks below, so after an early return the component holds an empty database
  // and DatabaseOrGlobal does not fall back to the global one.
  spriteDatabase = std::make_shared<::SpriteDatabase>();
  std::string base =
      isStreamingAsset
          ? engine::Paths::StreamingAssetsPath()
          : *engine::SafePath::Join(Tollivar::IO::FileSystemPlugin::GetBasePath(false), "Bundles");
  // The key comes from package content: it must name a folder below the packages.
  std::optional<std::string> folder = engine::SafePath::Join(base, dbAssetBundleName);
  if (!folder) {
    engine::Log::Error("Refused the bundle key " + dbAssetBundleName +
                           " of SpriteDatabaseComponent [" + objectName + "]",
                       this);
    return;
  }
  std::string file = *engine::SafePath::Join(*folder, "database.xml");
  std::string where =
      dbAssetBundleName + " for SpriteDatabaseComponent [" + objectName + "]. Path: " + file;
  if (!FileHelper::FileExists(file)) {
    engine::Log::Error("No configuration found in bundle " + where, this);
    return;
  }
  std::optional<std::string> text = FileHelper::ReadFileContentAsText(file);
  if (!text) {
    engine::Log::Error("No configuration loaded in bundle " + where, this);
    return;
  }
  spriteDatabase->LoadFromAssetBundle(*folder, *text, dbAssetBundleName);
  spriteDatabase->LoadVirtualBlobFile(*folder);
  engine::Log::Info("Sprite Database Configuration refreshed [" + objectName + "]", this);
}

void SpriteDatabaseComponent::DisposeDatabase() {
  if (!spriteDatabase) return;
  // This acts on the shared object, so it also reaches renderers that still hold the database.
  spriteDatabase->ClearCachedTextures();
  // Renderers that started on this database keep it, and its blob, until they go.
  spriteDatabase.reset();
}

void SpriteDatabaseComponent::Update() {
  if (!refreshDatabase) return;
  if ((!spriteDatabase && configuration && !textures.empty()) || dbAssetBundleName.empty()) {
    engine::Log::Info("Loading database from configuration and textures", this);
    // Cleared before the load, so a load that throws is not repeated on the next frame.
    refreshDatabase = false;
    LoadDatabase();
  }
  if (!dbAssetBundleName.empty()) {
    engine::Log::Info("Loading database from assetbundle", this);
    refreshDatabase = false;
    LoadDatabase();
  }
}

void SpriteDatabaseComponent::OnDestroy() {
  // The blob's bytes go with the last holder of the database (this component or a renderer).
  DisposeDatabase();
}
