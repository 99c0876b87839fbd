/*
 * Opens a zip package, checks its sizes and manifest, and turns its entries into shared assets on
 * request. A load goes from the name to an Entry, through ReadEntry for the bytes, to Make, which
 * runs the loader registered for the manifest type; the result is cached in loaded_ under kind and
 * name. Async loads move the reading, and the decoding of a template's references, to worker
 * threads, but the asset itself is made when isDone is polled. The archive handle is shared
 * between threads under archiveMutex_, while loaded_ and loading_ have no lock and belong to the
 * main thread. Loaders must be registered before the packages that use them open.
 */
#include "engine/assets/asset_bundle.h"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/assets/data_asset.h"
#include "engine/assets/template.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/core/tree_text.h"
#include "engine/storage/files.h"
#include "engine/storage/safe_path.h"

namespace engine {
namespace {

std::mutex g_limitsMutex;
AssetBundle::InflateLimits g_limits;

struct LoaderEntry {
  std::type_index kind;
  AssetBundle::Loader loader;
};

std::optional<nlohmann::json> ParsePackageJson(const std::vector<uint8_t>& bytes,
                                               const std::string& where) {
  std::string error;
  std::optional<nlohmann::json> parsed =
      ParseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
  if (!parsed) Log::Error(where + ": not valid JSON: " + error);
  return parsed;
}

// An asset described by a JSON file of the package: Template or DataAsset.
template <class T>
std::shared_ptr<void> JsonLoader(AssetBundle& b, const AssetBundle::Entry& e,
                                 std::vector<uint8_t> bytes) {
  std::string where = b.name() + "/" + e.path;
  auto json = ParsePackageJson(bytes, where);
  if (!json) return nullptr;
  return T::FromJson(std::move(*json), e.name, where, &b);
}

// The map is a function-local static, so it is built on first use and a SetLoader call made during
// static initialisation still finds the built-in kinds in place. The key is the manifest's type
// name; the kind beside it is what Make compares with the requested C++ type.
std::map<std::string, LoaderEntry>& Loaders() {
  static std::map<std::string, LoaderEntry> loaders = [] {
    std::map<std::string, LoaderEntry> m;
    m.emplace("Template", LoaderEntry{typeid(Template), JsonLoader<Template>});
    m.emplace("DataAsset", LoaderEntry{typeid(DataAsset), JsonLoader<DataAsset>});
    m.emplace("TextAsset", LoaderEntry{typeid(TextAsset),
                                       [](AssetBundle&, const AssetBundle::Entry& e,
                                          std::vector<uint8_t> bytes) -> std::shared_ptr<void> {
                                         return std::make_shared<TextAsset>(e.name,
                                                                            std::move(bytes));
                                       }});
    return m;
  }();
  return loaders;
}

}  // namespace

AssetBundle::InflateLimits AssetBundle::Limits() {
  std::lock_guard lock(g_limitsMutex);
  return g_limits;
}

void AssetBundle::SetLimits(InflateLimits limits) {
  std::lock_guard lock(g_limitsMutex);
  g_limits = limits;
}

// Registering a type name again replaces its loader, built-in ones included. The map has no lock,
// so this belongs on the main thread.
void AssetBundle::SetLoader(std::type_index kind, std::string typeName, Loader loader) {
  Loaders().insert_or_assign(std::move(typeName), LoaderEntry{kind, std::move(loader)});
}

AssetBundle::WorkerLoaders& AssetBundle::RegisteredWorkerLoaders() {
  static WorkerLoaders loaders;
  return loaders;
}

void AssetBundle::SetWorkerLoader(std::type_index kind, std::string typeName, WorkerLoader loader) {
  RegisteredWorkerLoaders().insert_or_assign(std::move(typeName),
                                             WorkerLoaderEntry{kind, std::move(loader)});
}

// Works in two phases: one thread walks the JSON and collects the distinct entries to make, then
// several threads make them. It reads the bundle's entries and archive but never loaded_, so it
// can run off the main thread; the caller hands the result to KeepPrepared.
std::vector<PreparedAsset> AssetBundle::PrepareReferences(const AssetBundle& bundle,
                                                          const std::vector<uint8_t>& bytes,
                                                          const WorkerLoaders& loaders) {
  std::vector<PreparedAsset> out;
  if (loaders.empty()) return out;
  std::string error;
  std::optional<nlohmann::json> json =
      ParseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
  if (!json) return out;  // the template's own load reports it
  std::vector<std::pair<const Entry*, const WorkerLoaderEntry*>> work;
  // Names outside the package and types without a worker loader are passed over; the template's
  // own load resolves those later. An entry referred to several times is queued once, compared by
  // address, which works because entries_ does not change after Open.
  auto want = [&](const std::string& name) {
    const Entry* entry = bundle.FindEntry(name);
    if (!entry) return;
    auto loader = loaders.find(entry->type);
    if (loader == loaders.end()) return;
    for (const auto& w : work)
      if (w.first == entry) return;
    work.emplace_back(entry, &loader->second);
  };
  // A lambda cannot name itself, so it receives itself as `self` in order to recurse. Objects are
  // searched at every depth, also below one that has an "asset" key.
  auto walk = [&](const nlohmann::json& node, auto& self) -> void {
    if (node.is_object()) {
      if (auto asset = node.find("asset"); asset != node.end() && asset->is_string())
        want(asset->get<std::string>());
      for (const auto& value : node) self(value, self);
    } else if (node.is_array()) {
      for (const auto& value : node) self(value, self);
    }
  };
  walk(*json, walk);
  if (work.empty()) return out;

  // Sized before a thread starts, so each one writes only its own slots and needs no lock. Growing
  // the vector while they run would move the slots under them.
  out.resize(work.size());
  std::atomic<size_t> next{0};
  auto run = [&] {
    // fetch_add gives each index to exactly one thread, and a thread ends at its first index past
    // the end. A slow asset therefore holds up only the thread that drew it.
    for (size_t i; (i = next.fetch_add(1)) < work.size();) {
      const auto& [entry, loader] = work[i];
      out[i].kind = loader->kind;
      out[i].name = entry->name;
      // ReadEntry takes the archive's lock; inflating is short next to decoding.
      if (auto entryBytes = const_cast<AssetBundle&>(bundle).ReadEntry(entry->path))
        out[i].asset = loader->loader(*entry, std::move(*entryBytes));
    }
  };
  // hardware_concurrency may return 0, hence the floor of 1, which also keeps `threads - 1` from
  // wrapping. The calling thread takes a share too: 5 assets on 8 cores give 5 threads, 4 of them
  // new.
  size_t threads = std::min<size_t>(work.size(), std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> workers;
  workers.reserve(threads - 1);
  for (size_t t = 1; t < threads; ++t) workers.emplace_back(run);
  run();
  for (std::thread& t : workers) t.join();
  return out;
}

// An asset that is already loaded wins over the prepared one, so earlier holders and later loads
// share one object. Null results are dropped, which leaves the ordinary loader to try again and
// report the reason.
void AssetBundle::KeepPrepared(std::vector<PreparedAsset> prepared) {
  for (PreparedAsset& p : prepared)
    if (p.asset) loaded_.try_emplace(std::make_pair(p.kind, p.name), std::move(p.asset));
}

// Never blocks on the worker: a zero wait only asks whether the read is finished. The first call
// after that takes the result and makes the asset, so that call can be slow. A failed read or a
// bundle that no longer exists also ends as done, with a null asset.
bool AssetBundleRequest::isDone() {
  if (done_) return true;
  if (read_.valid() && read_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return false;
  std::optional<std::vector<uint8_t>> bytes;
  std::vector<PreparedAsset> prepared;
  if (read_.valid()) {
    AssetBundleRead read = read_.get();
    bytes = std::move(read.bytes);
    prepared = std::move(read.prepared);
  }
  if (auto bundle = bundle_.lock(); bundle && bytes) {
    // The prepared assets go in before Make runs, so the template's loader finds them in loaded_
    // instead of decoding them again.
    if (!bundle->isUnloaded()) bundle->KeepPrepared(std::move(prepared));
    auto key = std::make_pair(kind_, name_);
    // A synchronous load may have made the same asset while the worker was reading; its object is
    // reused and the bytes are dropped.
    if (auto it = bundle->loaded_.find(key); it != bundle->loaded_.end()) {
      asset_ = it->second;
    } else if (const AssetBundle::Entry* entry = bundle->FindEntry(name_)) {
      asset_ = bundle->Make(kind_, *entry, std::move(*bytes));
      if (asset_) bundle->loaded_[key] = asset_;
    }
  }
  done_ = true;
  return true;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  auto bytes = Files::ReadBytes(path);
  if (!bytes) {
    Log::Error("Could not load the package " + path);
    return nullptr;
  }
  // The constructor is private, which rules out make_shared. The bundle must be owned by a
  // shared_ptr all the same, since async loads call shared_from_this.
  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  bundle->name_ = path;
  if (!bundle->Open(std::move(*bytes))) return nullptr;
  return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes,
                                                         const std::string& name) {
  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  bundle->name_ = name;
  if (!bundle->Open(std::move(bytes))) return nullptr;
  return bundle;
}

AssetBundle::~AssetBundle() {
  if (archive_) zip_discard(archive_);
}

bool AssetBundle::Open(std::vector<uint8_t> bytes) {
  // The zip source refers to this buffer without copying or freeing it (the 0 argument below), so
  // data_ must stay unchanged until the archive is discarded.
  data_ = std::move(bytes);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(data_.data(), data_.size(), 0, &error);
  if (source) {
    archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    // Once opened, the archive owns the source; it is freed here only when opening failed.
    if (!archive_) zip_source_free(source);
  }
  if (!archive_) {
    Log::Error("The package " + name_ +
               " is not a readable archive: " + zip_error_strerror(&error));
    zip_error_fini(&error);
    return false;
  }
  zip_error_fini(&error);

  // The sizes come from the archive: they are checked before anything is inflated, and
  // ReadEntry holds every entry to its own.
  const InflateLimits limits = Limits();
  uint64_t declared = 0;
  zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    // Entries without a known size are not counted here; ReadEntry turns them down by the same
    // flag.
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE))
      continue;
    const char* entryName = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : "?";
    if (st.size > limits.maxEntryBytes) {
      Log::Error("The package " + name_ + " is refused: its entry " + entryName + " declares " +
                 std::to_string(st.size) + " bytes, more than the " +
                 std::to_string(limits.maxEntryBytes) + " an entry may hold.");
      return false;
    }
    // Each size is checked before it is added, and the total after every addition. With the
    // default limits, four entries of 256 MiB add up to exactly 1 GiB and pass; one more byte in a
    // fifth refuses the package.
    declared += st.size;
    if (declared > limits.maxPackageBytes) {
      Log::Error("The package " + name_ + " is refused: its entries declare more than the " +
                 std::to_string(limits.maxPackageBytes) + " bytes a package may hold.");
      return false;
    }
  }

  auto manifestBytes = ReadEntry("manifest.json");
  if (!manifestBytes) {
    Log::Error("The package " + name_ + " has no manifest.json.");
    return false;
  }
  auto manifest = ParsePackageJson(*manifestBytes, name_ + "/manifest.json");
  if (!manifest) return false;
  // is_object comes first because operator[] with a key throws on an array. On an object that
  // lacks "assets" it inserts a null, which then fails is_array.
  if (!manifest->is_object() || !(*manifest)["assets"].is_array()) {
    Log::Error(name_ + "/manifest.json: /assets: expected an array of assets");
    return false;
  }
  // Faults are gathered rather than returned at once, so one attempt logs a problem for every bad
  // asset. The branches below report only the first fault of each.
  bool ok = true;
  auto& assets = (*manifest)["assets"];
  for (size_t i = 0; i < assets.size(); ++i) {
    const auto& a = assets[i];
    std::string where = name_ + "/manifest.json: /assets/" + std::to_string(i);
    if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || !a.contains("type") ||
        !a["type"].is_string() || !a.contains("path") || !a["path"].is_string()) {
      Log::Error(where + ": an asset needs a name, a type and a path");
      ok = false;
      continue;
    }
    Entry e{a["name"].get<std::string>(), a["type"].get<std::string>(),
            a["path"].get<std::string>()};
    if (!SafePath::IsSafeRelative(e.path)) {
      Log::Error(where + "/path: refused a path that leaves the package: " + e.path);
      ok = false;
    } else if (zip_name_locate(archive_, e.path.c_str(), 0) < 0) {
      Log::Error(where + "/path: the package has no file " + e.path);
      ok = false;
    } else if (!Loaders().count(e.type)) {
      Log::Error(where + "/type: unknown asset type '" + e.type + "'");
      ok = false;
    } else if (FindEntry(e.name)) {
      Log::Error(where + "/name: a second asset named '" + e.name + "'");
      ok = false;
    }
    // An entry with a fault is kept for now so that later duplicates of its name are still
    // noticed; the whole list is cleared below if anything failed.
    entries_.push_back(std::move(e));
  }
  if (!ok) entries_.clear();
  return ok;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (auto& e : entries_) names.push_back(e.name);
  return names;
}

bool AssetBundle::Contains(const std::string& assetName) const {
  return FindEntry(assetName) != nullptr;
}

// The pointer aims into entries_ and stays valid for the bundle's life once Open has finished.
// Unload keeps the entries, so names can still be listed afterwards.
const AssetBundle::Entry* AssetBundle::FindEntry(const std::string& assetName) const {
  for (auto& e : entries_)
    if (e.name == assetName) return &e;
  return nullptr;
}

std::optional<std::vector<uint8_t>> AssetBundle::ReadEntry(const std::string& entryPath) {
  // Held for the whole inflate, so reads from several threads take turns and Unload cannot discard
  // the archive in the middle of one.
  std::lock_guard lock(archiveMutex_);
  if (!archive_) return std::nullopt;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(archive_, entryPath.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return std::nullopt;
  zip_file_t* f = zip_fopen(archive_, entryPath.c_str(), 0);
  if (!f) return std::nullopt;
  // Inflated in chunks and counted: the declared size (checked against the limits when the
  // package opened) bounds what is kept, whatever the compressed stream holds.
  std::vector<uint8_t> out;
  // The reservation is capped at 16 MiB so that a large declared size does not allocate memory up
  // front; beyond that the vector grows with the bytes that really arrive.
  out.reserve(std::min<zip_uint64_t>(st.size, 16 << 20));
  std::vector<uint8_t> chunk(64 << 10);
  bool ok = true;
  for (;;) {
    zip_int64_t got = zip_fread(f, chunk.data(), chunk.size());
    if (got < 0) {
      ok = false;
      break;
    }
    if (got == 0) break;
    // Tested before the chunk is kept. For a declared 100000 bytes, a first chunk of 65536 fits,
    // but a second of 40000 would make 105536 and ends the read.
    if (out.size() + static_cast<zip_uint64_t>(got) > st.size) {
      zip_fclose(f);
      Log::Error("The entry " + entryPath + " of the package " + name_ +
                 " inflates to more than the " + std::to_string(st.size) + " bytes it declares.");
      return std::nullopt;
    }
    out.insert(out.end(), chunk.begin(), chunk.begin() + got);
  }
  zip_fclose(f);
  // Coming up short is a failure too, so a caller gets the full declared size or nothing.
  if (!ok || out.size() != st.size) {
    Log::Error("Could not read " + entryPath + " from the package " + name_);
    return std::nullopt;
  }
  return out;
}

bool AssetBundle::CheckEntries() {
  for (const Entry& e : entries_)
    if (!ReadEntry(e.path)) return false;
  return true;
}

std::shared_ptr<void> AssetBundle::Make(std::type_index kind, const Entry& entry,
                                        std::vector<uint8_t> bytes) {
  auto it = Loaders().find(entry.type);
  // The callers cast the returned shared_ptr<void> to their type without a check, so this
  // comparison of kinds is what makes that cast valid.
  if (it == Loaders().end() || it->second.kind != kind) {
    Log::Error("The asset '" + entry.name + "' of the package " + name_ + " is a " + entry.type +
               ", not the kind asked for.");
    return nullptr;
  }
  // A loader may load further assets through the bundle and so come back here. If A refers to B
  // and B to A, loading_ holds A and B when A is asked for again, and that inner request gets
  // null. Two assets that both refer to a third are fine, since its name is popped once it is
  // made.
  if (std::find(loading_.begin(), loading_.end(), entry.name) != loading_.end()) {
    Log::Error("The asset '" + entry.name + "' of the package " + name_ + " refers to itself.");
    return nullptr;
  }
  loading_.push_back(entry.name);
  std::shared_ptr<void> asset = it->second.loader(*this, entry, std::move(bytes));
  loading_.pop_back();
  return asset;
}

std::shared_ptr<void> AssetBundle::LoadAssetOfKind(std::type_index kind,
                                                   const std::string& assetName) {
  if (unloaded_) {
    Log::Error("The package " + name_ + " has been unloaded; cannot load '" + assetName + "'.");
    return nullptr;
  }
  auto key = std::make_pair(kind, assetName);
  // The key includes the kind, so asking for a loaded asset as another type misses the cache and
  // is refused in Make.
  if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
  const Entry* entry = FindEntry(assetName);
  if (!entry) {
    Log::Error("The package " + name_ + " has no asset '" + assetName + "'.");
    return nullptr;
  }
  auto bytes = ReadEntry(entry->path);
  if (!bytes) return nullptr;
  // Done before Make, because the template's loader asks for its references while it runs and
  // should find them in loaded_.
  if (kind == typeid(Template) && entry->type == "Template")
    KeepPrepared(PrepareReferences(*this, *bytes, RegisteredWorkerLoaders()));
  std::shared_ptr<void> asset = Make(kind, *entry, std::move(*bytes));
  // Failures are not cached; a later load tries again and logs again.
  if (asset) loaded_[key] = asset;
  return asset;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsyncOfKind(
    std::type_index kind, const std::string& assetName) {
  auto request = std::make_shared<AssetBundleRequest>();
  request->bundle_ = weak_from_this();
  request->kind_ = kind;
  request->name_ = assetName;
  const Entry* entry = unloaded_ ? nullptr : FindEntry(assetName);
  auto key = std::make_pair(kind, assetName);
  if (auto it = loaded_.find(key); it != loaded_.end()) {
    request->asset_ = it->second;
    request->done_ = true;
  } else if (!entry) {
    LoadAssetOfKind(kind, assetName);  // reports why
    request->done_ = true;
  } else {
    // Reading and inflating run on a worker; the asset is made on the main thread.
    // A template's images are decoded there too, in parallel.
    std::string path = entry->path;
    // A copy, so the worker does not read the registered map while the main thread may be changing
    // it. For other kinds it stays empty, and PrepareReferences returns at once.
    WorkerLoaders loaders;
    if (kind == typeid(Template) && entry->type == "Template") loaders = RegisteredWorkerLoaders();
    // launch::async is required: a deferred task would never report ready to the zero wait in
    // isDone. Capturing `self` keeps the bundle alive while the worker reads. The future of
    // std::async waits in its destructor, so dropping the request early blocks until the worker is
    // done.
    request->read_ = std::async(std::launch::async,
                                [self = shared_from_this(), path, loaders = std::move(loaders)] {
                                  AssetBundleRead read;
                                  read.bytes = self->ReadEntry(path);
                                  if (read.bytes)
                                    read.prepared = PrepareReferences(*self, *read.bytes, loaders);
                                  return read;
                                });
  }
  return request;
}

std::shared_ptr<void> AssetBundle::Load(std::type_index kind, const std::string& assetName) {
  // A name the package lists is settled here even if its load fails; the default context is asked
  // only for other names, or for every name once the package is unloaded.
  if (!unloaded_ && FindEntry(assetName)) return LoadAssetOfKind(kind, assetName);
  return AssetContext::Default().Load(kind, assetName);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  {
    // Waits for a read in progress on a worker; reads that come later find a null archive_ and
    // return nothing. The archive goes before data_ because it reads from that buffer, and
    // shrink_to_fit asks for the memory back, which clear alone would keep.
    std::lock_guard lock(archiveMutex_);
    if (archive_) zip_discard(archive_);
    archive_ = nullptr;
    data_.clear();
    data_.shrink_to_fit();
  }
  unloaded_ = true;
  if (unloadAllLoadedObjects) loaded_.clear();
}

}  // namespace engine
