// AssetBundle: our content package, a zip archive whose "manifest.json" lists its assets
// in order:
//   {"assets": [{"name": "Episode01_Scene01", "type": "Template", "path": "scene01.json"}, ...]}
// Templates and data assets are JSON object trees, text assets any file; other kinds
// (textures, sounds) join through SetLoader. Names in {"asset": ...} references inside the
// package resolve to the package's own assets first, then to the packed resources.
// No code is ever loaded from a package: templates name only registered types.
// Main thread only, except that LoadAssetAsync reads and parses on a worker thread.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/asset_context.h"
#include "engine/time/routine.h"

struct zip;

namespace engine {

class AssetBundle;

// An asset made off the main thread ahead of the load that needs it.
struct PreparedAsset {
  std::type_index kind = typeid(void);
  std::string name;
  std::shared_ptr<void> asset;
};

// What the worker of an async load hands back: the entry's bytes and, for a template, the
// assets it refers to that were made ahead.
struct AssetBundleRead {
  std::optional<std::vector<uint8_t>> bytes;
  std::vector<PreparedAsset> prepared;
};

// A load started by LoadAssetAsync. `co_await request;` in a routine waits for it.
class AssetBundleRequest {
 public:
  // Polls the worker; the asset is made on the main thread when the read is done.
  bool isDone();
  std::shared_ptr<void> asset() const { return asset_; }
  template <class T>
  std::shared_ptr<T> Get() const {
    return std::static_pointer_cast<T>(asset_);
  }

 private:
  friend class AssetBundle;
  std::weak_ptr<AssetBundle> bundle_;
  std::type_index kind_ = typeid(void);
  std::string name_;
  std::future<AssetBundleRead> read_;
  std::shared_ptr<void> asset_;
  bool done_ = false;
};

inline Until operator co_await(const std::shared_ptr<AssetBundleRequest>& request) {
  return Until([request] { return request->isDone(); });
}

class AssetBundle : public AssetContext, public std::enable_shared_from_this<AssetBundle> {
 public:
  struct Entry {
    std::string name;
    std::string type;  // "Template", "DataAsset", "TextAsset", or a kind added by SetLoader
    std::string path;  // entry inside the archive
  };

  // What one archive may inflate: a single entry, and all its entries together. An archive
  // whose entries declare more is refused when it opens, and an entry is never inflated
  // past the size it declares, so the bytes actually inflated stay within both.
  struct InflateLimits {
    uint64_t maxEntryBytes = 256ull << 20;
    uint64_t maxPackageBytes = 1ull << 30;
  };
  static InflateLimits Limits();
  // Applies to packages opened from now on (and to the content cache's unpacking).
  static void SetLimits(InflateLimits limits);

  // Null after an error log (unreadable file, not a zip, bad manifest, an entry that would
  // leave the package, a listed file that is missing, entries larger than the limits).
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes,
                                                     const std::string& name = "memory");
  ~AssetBundle() override;

  const std::string& name() const { return name_; }
  // Asset names in manifest order.
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(const std::string& assetName) const;

  // The asset, or null with an error log when the package has no asset of that name and
  // kind. Loaded assets are shared: a second load returns the same object.
  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& assetName) {
    return std::static_pointer_cast<T>(LoadAssetOfKind(typeid(T), assetName));
  }
  std::shared_ptr<void> LoadAssetOfKind(std::type_index kind, const std::string& assetName);
  template <class T>
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(const std::string& assetName) {
    return LoadAssetAsyncOfKind(typeid(T), assetName);
  }
  std::shared_ptr<AssetBundleRequest> LoadAssetAsyncOfKind(std::type_index kind,
                                                           const std::string& assetName);

  // Releases the archive. With unloadAllLoadedObjects the package forgets its loaded
  // assets too; objects made from them keep what they hold (assets are shared).
  void Unload(bool unloadAllLoadedObjects);
  bool isUnloaded() const { return unloaded_; }

  // The raw bytes of an archive entry; none, with an error log, for an entry that is
  // missing, does not inflate whole, or inflates past its declared size.
  std::optional<std::vector<uint8_t>> ReadEntry(const std::string& entryPath);
  // Inflates every listed asset's entry once (sizes and checksums checked) and drops the
  // bytes: a package that passes has all its assets readable. False after an error log.
  bool CheckEntries();

  // AssetContext: {"asset": name} inside this package.
  std::shared_ptr<void> Load(std::type_index kind, const std::string& assetName) override;

  // Makes an asset of a kind from its entry's bytes; null after an error log.
  using Loader = std::function<std::shared_ptr<void>(AssetBundle& bundle, const Entry& entry,
                                                     std::vector<uint8_t> bytes)>;
  static void SetLoader(std::type_index kind, std::string typeName, Loader loader);
  // Makes the same asset as the kind's Loader on a worker thread, for a template that refers
  // to it: loading a template first makes all such assets it names in parallel (images are
  // decoded this way; a texture reaches the GPU later, on the main thread, when drawn).
  // It must touch nothing shared and log nothing: on failure it returns null, and the
  // main thread's Loader makes the asset again when it is asked for and reports why.
  using WorkerLoader =
      std::function<std::shared_ptr<void>(const Entry& entry, std::vector<uint8_t> bytes)>;
  static void SetWorkerLoader(std::type_index kind, std::string typeName, WorkerLoader loader);

 private:
  friend class AssetBundleRequest;
  AssetBundle() = default;
  bool Open(std::vector<uint8_t> bytes);
  const Entry* FindEntry(const std::string& assetName) const;
  std::shared_ptr<void> Make(std::type_index kind, const Entry& entry, std::vector<uint8_t> bytes);
  struct WorkerLoaderEntry {
    std::type_index kind;
    WorkerLoader loader;
  };
  using WorkerLoaders = std::map<std::string, WorkerLoaderEntry>;
  static WorkerLoaders& RegisteredWorkerLoaders();
  // Any thread: makes, in parallel, the assets with worker loaders that the template JSON
  // refers to with {"asset": name}.
  static std::vector<PreparedAsset> PrepareReferences(const AssetBundle& bundle,
                                                      const std::vector<uint8_t>& templateBytes,
                                                      const WorkerLoaders& loaders);
  // Main thread: keeps the prepared assets that were not loaded meanwhile.
  void KeepPrepared(std::vector<PreparedAsset> prepared);

  std::string name_;
  std::vector<uint8_t> data_;  // the archive, kept while it is open
  zip* archive_ = nullptr;
  std::mutex archiveMutex_;  // the worker of an async load reads the archive too
  std::vector<Entry> entries_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> loaded_;
  std::vector<std::string> loading_;  // names being made now, to refuse cycles
  bool unloaded_ = false;
};

}  // namespace engine
