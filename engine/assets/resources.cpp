/*
 * Turns a resource path into a shared asset of a requested type, or into the raw text or bytes
 * behind it. LoadAsset resolves the path under the resources folder, picks the loader registered
 * for the type and runs it unless a live object is already cached. The loader table, the weak
 * cache and the set of loads in progress live in one static State without a lock. LoadText and
 * LoadBytes go straight to the files and touch neither loaders nor cache.
 */
#include "engine/assets/resources.h"

#include <map>
#include <set>
#include <utility>

#include "engine/assets/data_asset.h"
#include "engine/assets/template.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/core/scene_description.h"
#include "engine/platform/paths.h"
#include "engine/storage/files.h"
#include "engine/storage/safe_path.h"

namespace engine {
namespace {

using Key = std::pair<std::type_index, std::string>;

// The order is the priority: with both Name.txt and Name.json present, the .txt is read.
const char* const kTextExtensions[] = {".txt", ".xml", ".json", ".bytes"};

template <class T>
std::shared_ptr<void> LoadJsonAsset(const std::string& file, const std::string& path) {
  std::string json = file + ".json";
  if (!Files::FileExists(json)) return nullptr;
  std::optional<nlohmann::json> description = SceneDescription::ParseFile(json);
  if (!description) return nullptr;
  return T::FromJson(std::move(*description), path, json);
}

// The first of "<file>.txt", ".xml", ".json", ".bytes" that exists.
std::optional<std::string> TextFileOf(const std::string& file) {
  for (const char* ext : kTextExtensions)
    if (Files::FileExists(file + ext)) return file + ext;
  return std::nullopt;
}

// A text asset is the bytes of the text file; its name is the last part of the path, as
// in a package.
std::shared_ptr<void> LoadTextAsset(const std::string& file, const std::string& path) {
  std::optional<std::string> found = TextFileOf(file);
  if (!found) return nullptr;
  std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(*found);
  if (!bytes) {
    Log::Error("Resources: cannot read '" + path + "'.");
    return nullptr;
  }
  // "A/B/Name" has its last slash at 3, so the name is substr(4), "Name"; a path without a slash
  // is its own name.
  std::string::size_type slash = path.find_last_of('/');
  return std::make_shared<TextAsset>(slash == std::string::npos ? path : path.substr(slash + 1),
                                     std::move(*bytes));
}

struct State {
  std::map<std::type_index, Resources::Loader> loaders{
      {std::type_index(typeid(Template)), &LoadJsonAsset<Template>},
      {std::type_index(typeid(DataAsset)), &LoadJsonAsset<DataAsset>},
      {std::type_index(typeid(TextAsset)), &LoadTextAsset}};
  // Weak: an asset stays cached only while someone holds it.
  std::map<Key, std::weak_ptr<void>> cache;
  // Keys whose loader is still running further up the call stack.
  std::set<Key> loading;
};

State& S() {
  static State state;
  return state;
}

std::optional<std::string> ResolvedPath(const std::string& path) {
  return SafePath::Join(Paths::ResourcesPath(), path);
}

}  // namespace

std::shared_ptr<void> Resources::LoadAsset(std::type_index kind, const std::string& path) {
  std::optional<std::string> file = ResolvedPath(path);
  if (!file) return nullptr;
  State& s = S();
  auto loader = s.loaders.find(kind);
  if (loader == s.loaders.end()) {
    Log::Error("Resources: no loader for assets of type " + std::string(kind.name()) + " ('" +
               path + "').");
    return nullptr;
  }
  // The type is part of the key, so a Texture and a Sprite of one path are separate entries and
  // one may load the other.
  Key key(kind, *file);
  if (auto it = s.cache.find(key); it != s.cache.end()) {
    if (auto alive = it->second.lock()) return alive;
    // The last holder has let go, so the expired entry is dropped and the asset is loaded anew.
    s.cache.erase(it);
  }
  // An asset that names itself, directly or through others, would load forever.
  if (!s.loading.insert(key).second) {
    Log::Error("Resources: '" + path + "' refers to itself while it loads.");
    return nullptr;
  }
  std::shared_ptr<void> asset;
  // The key has to leave the set on a throw too, or each later load of this asset would be refused
  // as a self-reference.
  try {
    asset = loader->second(*file, path);
  } catch (...) {
    s.loading.erase(key);
    throw;
  }
  s.loading.erase(key);
  // A null result is not cached, so the next request runs the loader again.
  if (asset) s.cache[key] = asset;
  return asset;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  std::optional<std::string> file = ResolvedPath(path);
  std::optional<std::string> found = file ? TextFileOf(*file) : std::nullopt;
  if (!found) return std::nullopt;
  return Files::ReadText(*found);
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(const std::string& path) {
  std::optional<std::string> file = ResolvedPath(path);
  std::optional<std::string> found = file ? TextFileOf(*file) : std::nullopt;
  if (!found) return std::nullopt;
  return Files::ReadBytes(*found);
}

void Resources::SetLoader(std::type_index kind, Loader loader) {
  // Replaces a loader already set for the type; assets in the cache stay as they are.
  S().loaders[kind] = std::move(loader);
}

}  // namespace engine
