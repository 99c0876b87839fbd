// The package operations of BundlesManager: status, download with unpacking, load,
// lookup, unload and clearing the cache.
#include <zip.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "content/bundles_manager.h"
#include "content/package_check.h"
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

// The whole text must be one decimal int32. "12" gives 12. "12a" stops at the 'a' and gives none,
// as do an empty text, a leading space or plus sign, and a value beyond the int32 range.
std::optional<int32_t> ParseVersion(const std::string& text) {
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

engine::Routine BundlesManager::EnsureCatalogue() {
  if (!Instance().isInitialized_) co_await Initialize();
}

// The pointer refers to the entry inside assetBundles. Inserting other keys leaves it valid,
// erasing this entry does not, so a caller that waits in between has to look the key up again.
BundlesManager::AssetBundleRef* BundlesManager::FindForDownload(const std::string& key) {
  auto it = assetBundles.find(key);
  if (it != assetBundles.end()) return &it->second;
  hasError = true;
  Log::Error("Download request for a not registered bundle: " + key);
  return nullptr;
}

// Works in one pass over the entries: check the name, create the parent folders, inflate block by
// block under the two limits. Only the finished tree goes to the sprite stream check. On success
// the caller owns the returned folder and has to move or delete it.
std::optional<std::string> BundlesManager::StageArchive(const std::string& key,
                                                        const std::string& archivePath) {
  std::string staging = StagingPath();
  // Every failure after this point returns through here, so a partly extracted tree is removed
  // together with the error line.
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    Log::Error("Error while unpacking bundle " + key + ". Error: " + why);
    engine::Files::DeleteRecursive(staging);
    return std::nullopt;
  };

  int error = 0;
  zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &error);
  if (!archive) return fail("not a readable zip archive");
  // Closes the archive on every return path. zip_discard drops the handle without writing anything
  // back to the archive file.
  struct Closer {
    zip_t* z;
    ~Closer() { zip_discard(z); }
  } closer{archive};
  // The sizes an archive declares may lie: the bytes actually inflated are what counts.
  const engine::AssetBundle::InflateLimits limits = engine::AssetBundle::Limits();
  // Runs across all entries, while entryBytes restarts for each one, so many small entries can
  // still reach the package limit.
  uint64_t inflated = 0;
  zip_int64_t count = zip_get_num_entries(archive, 0);
  std::vector<char> buffer(1 << 16);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(archive, i, 0);
    std::string name = raw ? raw : "";
    // A zip marks a folder entry by a trailing slash. The slash is cut before the path check, so
    // "img/" is checked and created as "img".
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
    // An archive need not list a folder before the files in it, so the parents are created here.
    // An error in ec is not tested: the output stream then fails to open, and the test after the
    // loop reports it.
    fs::create_directories(target.parent_path(), ec);
    zip_file_t* entry = zip_fopen_index(archive, i, 0);
    if (!entry) return fail("cannot read the archive entry " + name);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    zip_int64_t got = 0;
    uint64_t entryBytes = 0;
    std::string over;
    // Reads at most 65536 bytes at a time and tests both limits before writing, so the block that
    // crosses a limit does not reach the disk. With an entry limit of 100000 and full reads, the
    // first block is written; the second brings the count to 131072 and ends the loop.
    while ((got = zip_fread(entry, buffer.data(), buffer.size())) > 0) {
      entryBytes += static_cast<uint64_t>(got);
      inflated += static_cast<uint64_t>(got);
      if (entryBytes > limits.maxEntryBytes) {
        over = "the archive entry " + name + " inflates to more than the " +
               std::to_string(limits.maxEntryBytes) + " bytes an entry may hold";
        break;
      }
      if (inflated > limits.maxPackageBytes) {
        over = "the archive inflates to more than the " + std::to_string(limits.maxPackageBytes) +
               " bytes a package may hold";
        break;
      }
      out.write(buffer.data(), got);
    }
    zip_fclose(entry);
    // Reported only here, after the loop, so that the entry is closed before the staging folder is
    // deleted.
    if (!over.empty()) return fail(over);
    // A negative count is a read or decompression error, whereas 0 is the normal end of the entry.
    // The stream test also catches a target file that could not be opened.
    if (got < 0 || !out) return fail("cannot extract the archive entry " + name);
  }
  std::string why = package_check::SpriteStreamFolder(staging, key);
  if (!why.empty()) return fail(why);
  return staging;
}

// Stages and checks the new package completely before it touches the old one. It writes no version
// file itself: StorePackage does that after a true result, which is what makes the package count
// as cached.
bool BundlesManager::UnpackArchive(const std::string& key, const std::string& archivePath) {
  auto folder = PackageFolder(key);
  if (!folder) return false;
  auto staging = StageArchive(key, archivePath);
  if (!staging) return false;
  // Anything the archive holds under these two names is dropped while still in staging, so the
  // folder moved into place has neither.
  engine::Files::DeleteRecursive(*staging + "/content");
  engine::Files::DeleteRecursive(*staging + "/bundle.zip");
  // The old package goes only now; from here on an interruption leaves it absent, never
  // half written.
  engine::Files::DeleteRecursive(*folder + "/info.txt");
  engine::Files::DeleteRecursive(*folder);
  if (!engine::Files::Move(*staging, *folder)) {
    Log::Error("Error while unpacking bundle " + key +
               ". Error: cannot move the unpacked package into place");
    engine::Files::DeleteRecursive(*staging);
    return false;
  }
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

// The order is the rule here: version file away, package file written, version file back. If a
// step fails or the run ends in between, "info.txt" is missing and the next query fetches the
// package again instead of using a mixed state. The body must have been checked by the caller.
bool BundlesManager::WritePackageFile(const std::string& key, const AssetBundleRef& ref,
                                      const std::vector<uint8_t>& body) {
  auto folder = PackageFolder(key);
  if (!folder) return false;
  // Without its version file the package is not taken as cached while it is replaced.
  engine::Files::DeleteRecursive(*folder + "/info.txt");
  if (!engine::Files::WriteBytes(*folder + "/bundle" + ref.extension, body)) return false;
  return engine::Files::WriteText(*folder + "/info.txt", std::to_string(ref.version));
}

// Each type is checked in the form its checker needs: a sprite stream as an archive on disk, a
// video as a staged file, an engine package straight from memory. In all three, "info.txt" is
// written after the package itself, and true means that this last write succeeded too.
bool BundlesManager::StorePackage(const std::string& key, const AssetBundleRef& ref,
                                  const std::vector<uint8_t>& body, bool unpack) {
  auto folder = PackageFolder(key);
  if (!folder) return false;
  VerboseLog(std::string("Writing bundle: ") + kRefDescription +
             ". Bytes: " + std::to_string(body.size()));
  auto refused = [&](const std::string& why) {
    Log::Error("Error while checking bundle " + key + ". Error: " + why +
               "; the cached version stays");
    return false;
  };
  if (ref.type == BundleType::SpriteStream) {
    // StageArchive asks for a staging path of its own, so the archive lies beside the extracted
    // tree and not in it. It is deleted below whether or not the unpacking worked.
    std::string archive = StagingPath() + ".zip";
    if (!engine::Files::WriteBytes(archive, body)) return false;
    auto started = std::chrono::steady_clock::now();
    bool ok = false;
    if (unpack) {
      VerboseLog("Unpacking bundle " + key);
      ok = UnpackArchive(key, archive);
    } else if (auto staged = StageArchive(key, archive)) {
      // Kept zipped, as fetched; it had to unpack and check out all the same.
      engine::Files::DeleteRecursive(*staged);
      ok = true;
    }
    engine::Files::DeleteRecursive(archive);
    if (!ok) return false;
    // The zipped form is stored from the body in memory, as "bundle" plus the extension, since the
    // staged archive is already gone.
    if (!unpack) return WritePackageFile(key, ref, body);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    VerboseLog("Unpacked bundle " + key + ". Took: " + std::to_string(ms.count()) + "ms");
    return engine::Files::WriteText(*folder + "/info.txt", std::to_string(ref.version));
  }
  if (ref.type == BundleType::Video) {
    // Checked where it lies, then renamed into place: the cached file stays until then.
    std::string staged = StagingPath() + ref.extension;
    if (!engine::Files::WriteBytes(staged, body)) return false;
    std::string why = package_check::VideoFile(staged);
    if (!why.empty()) {
      engine::Files::DeleteRecursive(staged);
      return refused(why);
    }
    // Removed before the rename, so an old version number cannot end up describing the new video.
    engine::Files::DeleteRecursive(*folder + "/info.txt");
    bool moved = engine::Files::Move(staged, *folder + "/bundle" + ref.extension);
    // Matters when the move failed and the staged file is still there; after a successful move
    // nothing is left at this path.
    engine::Files::DeleteRecursive(staged);
    return moved && engine::Files::WriteText(*folder + "/info.txt", std::to_string(ref.version));
  }
  std::string why = package_check::EnginePackage(body, key);
  if (!why.empty()) return refused(why);
  return WritePackageFile(key, ref, body);
}

// The downloaded file is deleted on every path: by the failure helper, or right after it has been
// read into memory. A caller that wants to retry needs a new download.
bool BundlesManager::StoreDownloadedFile(const std::string& key, const std::string& version,
                                         const std::string& filePath, std::string* error) {
  auto fail = [&](const std::string& why) {
    engine::Files::DeleteRecursive(filePath);
    Log::Error("Error while storing downloaded bundle " + key + ". Error: " + why);
    if (error) *error = why;
    return false;
  };
  auto it = assetBundles.find(key);
  if (it == assetBundles.end()) return fail("the package is not in the catalogue");
  auto number = ParseVersion(version);
  if (!number) return fail("the version \"" + version + "\" is not a number");
  auto body = engine::Files::ReadBytes(filePath);
  engine::Files::DeleteRecursive(filePath);
  if (!body) return fail("the downloaded file cannot be read");
  // A copy, so the given version goes into "info.txt" without changing the catalogue entry. If the
  // catalogue says 5 and the file was fetched as 4, "4" is stored, and a later query that compares
  // versions does not take it as cached.
  AssetBundleRef ref = it->second;
  ref.version = *number;
  // StorePackage and its helpers log the exact reason, so only the caller's text is filled in
  // here.
  if (!StorePackage(key, ref, *body, ref.type == BundleType::SpriteStream)) {
    if (error) *error = "the downloaded package does not check out; the cached version stays";
    return false;
  }
  return true;
}

engine::Routine BundlesManager::GetAssetBundleStatus(std::string key,
                                                     engine::Ref<engine::Behaviour> runner,
                                                     std::shared_ptr<DownloadStatus> status) {
  (void)runner;
  BundlesManager& m = Instance();
  // The flag is shared by all package operations. It is cleared before the catalogue step, so an
  // error raised from there on is still set when the routine ends.
  m.hasError = false;
  co_await EnsureCatalogue();
  AssetBundleRef* found = m.FindForDownload(key);
  if (!found) co_return;
  AssetBundleRef& ref = *found;
  // A package in memory counts as cached without a look at its files. For an unknown key the
  // routine has already ended and the caller's status is untouched.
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

// Leaves the package on the device but not in memory; LoadAssetBundle does the loading. Failure
// shows in hasError. The caller's status gets only IsCached, as it was before the download, and
// nothing at all if the package is already loaded.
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
  // The random query value varies the URL, so an HTTP cache on the way does not answer with an
  // older copy.
  std::shared_ptr<engine::WebRequest> request =
      engine::WebRequest::Get(found->url + "?rnd=" + RandomQueryValue());
  const TransferLimits limits = Limits();
  // With the default limits this means 1024 bytes a second over 30 seconds: a request that
  // receives fewer than 30720 bytes in that time fails.
  request->SetMinimumRate(limits.downloadMinimumBytesPerSecond, limits.downloadRateSeconds);
  // While this is set, IsDownloading and DownloadProgress count the package. The local pointer
  // keeps the response alive after the field is cleared below.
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
  // The limit itself passes: 31000000 bytes go on to the package check, 30999999 are refused
  // before anything is written.
  if (key == "Cartoon01" && body.size() < kCartoonMinimumBytes) {
    m.hasError = true;
    Log::Error("Download corrupted bundle: " + key);
  } else if (!m.StorePackage(key, ref, body, ref.type == BundleType::SpriteStream)) {
    // An empty body is no package either: it fails the check like any other.
    m.hasError = true;
  }
  ref.isDownloaded = false;
}

// Takes the package from the device when the cached version will do, otherwise from the server,
// and stores it in the second case. Both sources go through the same request code, the local one
// by a file URL.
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
  // Stays true only for a fetch from the server. It decides below whether the rate limit applies,
  // whether the content is checked, and whether it is written to the cache.
  bool storeAfterLoad = true;
  if (m.IsCached(key, it->second, ignoreVersion, false)) {
    source = PackageFileUrl(key, it->second);
    m.VerboseLog("\tCache hit!! Loading from local filesystem: " + source);
    storeAfterLoad = false;
  }
  m.VerboseLog("Loading bundle " + key + " at " + source);
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(source);
  if (storeAfterLoad) {
    const TransferLimits limits = Limits();
    request->SetMinimumRate(limits.downloadMinimumBytesPerSecond, limits.downloadRateSeconds);
  }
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
  // Only this type is opened in memory. For the others loading means that the file was read and,
  // if it came from the server, checked and stored; their assetBundle is not set.
  if (ref.type == BundleType::EngineBundle) {
    auto bundle = engine::AssetBundle::LoadFromMemory(request->bytes(), key);
    // A package that does not open is not loaded (GetAssetBundle keeps answering none),
    // and one fetched from the server does not replace the cached one.
    if (storeAfterLoad && (!bundle || !bundle->CheckEntries())) {
      m.hasError = true;
      Log::Error("Error while checking bundle " + key +
                 ". Error: the package does not load; the cached version stays");
      co_return;
    }
    if (!bundle) co_return;
    // The result is not used: the bundle is already open in memory and works for this run even if
    // the copy on the device could not be written.
    if (storeAfterLoad) m.WritePackageFile(key, ref, request->bytes());
    ref.assetBundle = std::move(bundle);
  } else if (storeAfterLoad && !m.StorePackage(key, ref, request->bytes(), false)) {
    m.hasError = true;
    co_return;
  }
  // Set last, so each early return above leaves the package as not loaded and a later call tries
  // again.
  ref.isDownloaded = true;
}

// Besides the two logged cases, the result is null without a log line for a loaded sprite stream
// or video, which has no bundle object.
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

// With allObjects false the bundle pointer is kept, so a later call can still unload the objects.
// GetAssetBundle answers null from here on in both cases, until the package is loaded again.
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
  auto folder = PackageFolder(key);
  if (!folder) co_return;
  // With "Ep" and "Ep/One" in the catalogue, deleting the folder of "Ep" as a whole would also
  // remove the cached "Ep/One".
  if (m.HasNestedPackages(key)) {
    // The folder also holds other packages' folders: only this package's files go.
    engine::Files::Delete(*folder + "/bundle" + it->second.extension);
    engine::Files::Delete(*folder + "/info.txt");
  } else {
    engine::Files::DeleteRecursive(*folder);
  }
}

bool BundlesManager::IsDownloading() const {
  if (currentVersionWWW) return true;
  for (auto& [key, ref] : assetBundles)
    if (ref.wwwDownload) return true;
  return false;
}

// A plain mean over the running requests, not weighted by size: a catalogue at 1.0 and a package
// at 0.2 give 0.6. A finished request drops out, so the value can fall between calls. With nothing
// running it is 1.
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
