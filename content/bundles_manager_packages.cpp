// The package operations of BundlesManager: status, download with unpacking, load,
// lookup, unload and clearing the cache.
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

#include "content/bundles_manager.h"
#include "engine/assets/asset_bundle.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/net/web_request.h"
#include "engine/storage/files.h"
#include "engine/storage/safe_path.h"

namespace {

using engine::Log;
namespace fs = std::filesystem;

// How the log lines name a package reference.
const char* kRefDescription = "BundlesManager+AssetBundleRef";
// A cartoon smaller than this is a truncated download.
constexpr size_t kCartoonMinimumBytes = 31000000;

// "file:///" + the full path of a package's file; only for a key PackageFolder accepts.
std::string PackageFileUrl(const std::string& key, const BundlesManager::AssetBundleRef& ref) {
  return "file:///" + *BundlesManager::PackageFolder(key) + "/bundle" + ref.extension;
}

std::optional<int64_t> ParseAttribute(const pugi::xml_node& node, const char* name) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) return std::nullopt;
  std::string text = a.value();
  size_t pos = 0;
  try {
    long long v = std::stoll(text, &pos);
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos != text.size()) return std::nullopt;
    return v;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The index of a sprite stream: every row must name a byte range inside "data.dat".
bool CheckSpriteIndex(const std::string& folder, std::string& why) {
  std::string metadata = folder + "/content/metadata.xml";
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_file(metadata.c_str());
  if (!parsed) {
    why = fs::exists(metadata) ? std::string("content/metadata.xml: ") + parsed.description()
                               : "the package has no content/metadata.xml";
    return false;
  }
  std::error_code ec;
  std::string blob = folder + "/data.dat";
  int64_t blobSize = fs::exists(blob, ec) ? static_cast<int64_t>(fs::file_size(blob, ec)) : -1;
  for (pugi::xpath_node x : doc.select_nodes("//*[local-name()='SpriteBundleInfo']")) {
    pugi::xml_node row = x.node();
    auto start = ParseAttribute(row, "startPos");
    auto size = ParseAttribute(row, "size");
    if (!row.attribute("fileName") || !row.attribute("folder") || !start || !size) {
      why = "content/metadata.xml: a SpriteBundleInfo row lacks fileName, folder, startPos or size";
      return false;
    }
    if (*start < 0 || *size < 0 || *start + *size > blobSize) {
      why = std::string("content/metadata.xml: the row of ") + row.attribute("fileName").value() +
            " lies outside data.dat";
      return false;
    }
  }
  return true;
}

}  // namespace

engine::Routine BundlesManager::EnsureCatalogue() {
  if (!Instance().isInitialized_) co_await Initialize();
}

BundlesManager::AssetBundleRef* BundlesManager::FindForDownload(const std::string& key) {
  auto it = assetBundles.find(key);
  if (it != assetBundles.end()) return &it->second;
  hasError = true;
  Log::Error("Download request for a not registered bundle: " + key);
  return nullptr;
}

bool BundlesManager::UnpackArchive(const std::string& key, const std::string& archivePath) {
  auto folder = PackageFolder(key);
  if (!folder) return false;
  std::string staging = StagingPath();
  auto fail = [&](const std::string& why) {
    Log::Error("Error while unpacking bundle " + key + ". Error: " + why);
    engine::Files::DeleteRecursive(staging);
    return false;
  };

  int error = 0;
  zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &error);
  if (!archive) return fail("not a readable zip archive");
  struct Closer {
    zip_t* z;
    ~Closer() { zip_discard(z); }
  } closer{archive};
  zip_int64_t count = zip_get_num_entries(archive, 0);
  std::vector<char> buffer(1 << 16);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(archive, i, 0);
    std::string name = raw ? raw : "";
    bool isFolder = !name.empty() && name.back() == '/';
    std::string relative = isFolder ? name.substr(0, name.size() - 1) : name;
    if (!engine::SafePath::IsSafeRelative(relative))
      return fail("refused an archive entry that leaves the package: " + name);
    fs::path target = fs::path(staging) / relative;
    std::error_code ec;
    if (isFolder) {
      fs::create_directories(target, ec);
      continue;
    }
    fs::create_directories(target.parent_path(), ec);
    zip_file_t* entry = zip_fopen_index(archive, i, 0);
    if (!entry) return fail("cannot read the archive entry " + name);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    zip_int64_t got = 0;
    while ((got = zip_fread(entry, buffer.data(), buffer.size())) > 0)
      out.write(buffer.data(), got);
    zip_fclose(entry);
    if (got < 0 || !out) return fail("cannot extract the archive entry " + name);
  }
  std::string why;
  if (!CheckSpriteIndex(staging, why)) return fail(why);
  engine::Files::DeleteRecursive(staging + "/content");
  engine::Files::DeleteRecursive(staging + "/bundle.zip");
  // The old package goes only now; from here on an interruption leaves it absent, never
  // half written.
  engine::Files::DeleteRecursive(*folder + "/info.txt");
  engine::Files::DeleteRecursive(*folder);
  if (!engine::Files::Move(staging, *folder))
    return fail("cannot move the unpacked package into place");
  return true;
}

bool BundlesManager::UnpackZippedBundle(const std::string& key) {
  auto folder = PackageFolder(key);
  if (!folder) return false;
  // The archive leaves the package folder first: the folder is replaced as a whole.
  std::string archive = StagingPath() + ".zip";
  if (!engine::Files::Move(*folder + "/bundle.zip", archive)) return false;
  bool ok = UnpackArchive(key, archive);
  engine::Files::DeleteRecursive(archive);
  return ok;
}

bool BundlesManager::StorePackage(const std::string& key, const AssetBundleRef& ref,
                                  const std::vector<uint8_t>& body, bool unpack) {
  auto folder = PackageFolder(key);
  if (!folder) return false;
  VerboseLog(std::string("Writing bundle: ") + kRefDescription +
             ". Bytes: " + std::to_string(body.size()));
  if (unpack) {
    std::string archive = StagingPath() + ".zip";
    if (!engine::Files::WriteBytes(archive, body)) return false;
    VerboseLog("Unpacking bundle " + key);
    auto started = std::chrono::steady_clock::now();
    bool ok = UnpackArchive(key, archive);
    engine::Files::DeleteRecursive(archive);
    if (!ok) return false;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    VerboseLog("Unpacked bundle " + key + ". Took: " + std::to_string(ms.count()) + "ms");
  } else {
    // Without its version file the package is not taken as cached while it is replaced.
    engine::Files::DeleteRecursive(*folder + "/info.txt");
    if (!engine::Files::WriteBytes(*folder + "/bundle" + ref.extension, body)) return false;
  }
  return engine::Files::WriteText(*folder + "/info.txt", std::to_string(ref.version));
}

engine::Routine BundlesManager::GetAssetBundleStatus(std::string key,
                                                     engine::Ref<engine::Behaviour> runner,
                                                     std::shared_ptr<DownloadStatus> status) {
  (void)runner;
  BundlesManager& m = Instance();
  m.hasError = false;
  co_await EnsureCatalogue();
  AssetBundleRef* found = m.FindForDownload(key);
  if (!found) co_return;
  AssetBundleRef& ref = *found;
  const bool loaded = ref.isDownloaded;
  if (loaded) Log::Warning("Bundle: " + key + " isDownloaded");
  const bool cached = loaded || m.IsCached(key, ref, false, true);
  if (status) {
    status->IsCached = cached;
    status->Url = ref.url;
    // A package in memory has no destination: there is nothing to download.
    status->Destination =
        loaded ? std::nullopt : std::optional<std::string>(PackageFileUrl(key, ref));
    status->Version = std::to_string(ref.version);
  }
}

engine::Routine BundlesManager::DownloadAssetBundleIfNotCached(
    std::string key, engine::Ref<engine::Behaviour> runner,
    std::shared_ptr<DownloadStatus> status) {
  (void)runner;
  BundlesManager& m = Instance();
  m.hasError = false;
  co_await EnsureCatalogue();
  AssetBundleRef* found = m.FindForDownload(key);
  if (!found) co_return;
  if (found->isDownloaded) {
    co_await engine::NextFrame();
    co_return;
  }
  bool cached = m.IsCached(key, *found, false, true);
  if (status) status->IsCached = cached;
  if (cached) co_return;

  m.VerboseLog("Downloading bundle " + key + " at " + found->url);
  std::shared_ptr<engine::WebRequest> request =
      engine::WebRequest::Get(found->url + "?rnd=" + RandomQueryValue());
  found->wwwDownload = request;
  co_await request;
  // The catalogue entry is looked up again: the map may have changed meanwhile.
  auto again = m.assetBundles.find(key);
  if (again == m.assetBundles.end()) co_return;
  AssetBundleRef& ref = again->second;
  ref.wwwDownload = nullptr;
  if (!request->error().empty()) {
    m.hasError = true;
    Log::Error(std::string("Error while downloading bundle: ") + kRefDescription +
               ". Error: " + request->error());
    co_return;
  }
  const std::vector<uint8_t>& body = request->bytes();
  if (key == "Cartoon01" && body.size() < kCartoonMinimumBytes) {
    m.hasError = true;
    Log::Error("Download corrupted bundle: " + key);
  } else if (!body.empty()) {
    if (!m.StorePackage(key, ref, body, ref.type == BundleType::SpriteStream)) m.hasError = true;
  }
  ref.isDownloaded = false;
}

engine::Routine BundlesManager::LoadAssetBundle(std::string key,
                                                engine::Ref<engine::Behaviour> runner,
                                                bool ignoreVersion) {
  (void)runner;
  BundlesManager& m = Instance();
  co_await EnsureCatalogue();
  auto it = m.assetBundles.find(key);
  if (it == m.assetBundles.end()) {
    Log::Error("Loading request for a not registered bundle: " + key);
    co_return;
  }
  if (it->second.isDownloaded) {
    co_await engine::NextFrame();
    co_return;
  }
  std::string source = it->second.url;
  bool storeAfterLoad = true;
  if (m.IsCached(key, it->second, ignoreVersion, false)) {
    source = PackageFileUrl(key, it->second);
    m.VerboseLog("\tCache hit!! Loading from local filesystem: " + source);
    storeAfterLoad = false;
  }
  m.VerboseLog("Loading bundle " + key + " at " + source);
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(source);
  it->second.wwwDownload = request;
  co_await request;
  auto again = m.assetBundles.find(key);
  if (again == m.assetBundles.end()) co_return;
  AssetBundleRef& ref = again->second;
  ref.wwwDownload = nullptr;
  if (!request->error().empty()) {
    Log::Error(std::string("Error while loading bundle: ") + kRefDescription +
               ". Error: " + request->error());
    co_return;
  }
  if (storeAfterLoad) m.StorePackage(key, ref, request->bytes(), false);
  if (ref.type == BundleType::EngineBundle) {
    ref.assetBundle = engine::AssetBundle::LoadFromMemory(request->bytes(), key);
    // A package that does not open is not loaded: GetAssetBundle keeps answering none.
    if (!ref.assetBundle) co_return;
  }
  ref.isDownloaded = true;
}

std::shared_ptr<engine::AssetBundle> BundlesManager::GetAssetBundle(const std::string& key) {
  auto it = assetBundles.find(key);
  if (it == assetBundles.end()) {
    Log::Error("Requested a not registered bundle: " + key);
    return nullptr;
  }
  if (!it->second.isDownloaded) {
    Log::Error("Requested a not downloaded bundle: " + key);
    return nullptr;
  }
  return it->second.assetBundle;
}

void BundlesManager::Unload(const std::string& key, bool allObjects) {
  auto it = assetBundles.find(key);
  if (it == assetBundles.end()) {
    Log::Error("Disposing a not registered bundle: " + key);
    return;
  }
  AssetBundleRef& ref = it->second;
  if (!ref.assetBundle) return;
  ref.assetBundle->Unload(allObjects);
  if (allObjects) ref.assetBundle = nullptr;
  ref.isDownloaded = false;
}

engine::Routine BundlesManager::ClearAssetBundleCache(std::string key,
                                                      engine::Ref<engine::Behaviour> runner) {
  (void)runner;
  BundlesManager& m = Instance();
  co_await EnsureCatalogue();
  auto it = m.assetBundles.find(key);
  if (it == m.assetBundles.end()) {
    Log::Error("Clearing cache for a not registered bundle: " + key);
    co_return;
  }
  it->second.isDownloaded = false;
  if (auto folder = PackageFolder(key)) engine::Files::DeleteRecursive(*folder);
}

bool BundlesManager::IsDownloading() const {
  if (currentVersionWWW) return true;
  for (auto& [key, ref] : assetBundles)
    if (ref.wwwDownload) return true;
  return false;
}

float BundlesManager::DownloadProgress() const {
  float sum = 0;
  int n = 0;
  if (currentVersionWWW) {
    sum += currentVersionWWW->downloadProgress();
    ++n;
  }
  for (auto& [key, ref] : assetBundles)
    if (ref.wwwDownload) {
      sum += ref.wwwDownload->downloadProgress();
      ++n;
    }
  return n == 0 ? 1.0f : sum / n;
}
