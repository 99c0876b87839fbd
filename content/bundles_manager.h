// BundlesManager: the one owner of the content catalogue and of the package cache on the
// device. The catalogue ("BundlesVersions.txt" on the content server) is fetched at most
// once per run; its last good copy stays on the device for runs without a connection.
// Each cached package lives in "Bundles/<key>/" beside its version file "info.txt".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/time/routine.h"

namespace engine {
class AssetBundle;
class WebRequest;
}  // namespace engine

// What a status query or a download tells its caller about one package.
struct DownloadStatus {
  bool IsCached = false;
  std::string Url;
  // "file:///" + the package file's full path; none when the package is loaded in memory.
  std::optional<std::string> Destination;
  std::string Version;
};

class BundlesManager {
 public:
  enum class BundleType { EngineBundle = 0, SpriteStream = 1, Video = 2 };

  struct AssetBundleRef {
    AssetBundleRef(const std::string& url, const std::string& fileName, int32_t version,
                   uint32_t crc);
    std::shared_ptr<engine::AssetBundle> assetBundle;
    uint32_t crc = 0;
    int32_t version = 0;
    BundleType type = BundleType::EngineBundle;
    std::string url;
    std::string fileName;
    bool isDownloaded = false;
    std::shared_ptr<engine::WebRequest> wwwDownload;
    std::string extension;
  };

  // How long the catalogue request and package downloads may take. A server that trickles
  // bytes is never idle, so these end such requests.
  struct TransferLimits {
    // The whole catalogue request, connecting included.
    double catalogueDeadlineSeconds = 60;
    // A package download fails when fewer bytes than this arrive a second on average over
    // downloadRateSeconds.
    double downloadMinimumBytesPerSecond = 1024;
    double downloadRateSeconds = 30;
  };
  // Settings of the process, kept across ResetForTests; requests started later use them.
  static TransferLimits Limits();
  static void SetLimits(TransferLimits limits);

  static BundlesManager& Instance();
  // Tests only: a new run, with an empty catalogue.
  static void ResetForTests();

  std::map<std::string, AssetBundleRef> assetBundles;
  bool isInitializing = false;
  std::shared_ptr<engine::WebRequest> currentVersionWWW;
  bool hasError = false;

  bool IsInitialized() const { return isInitialized_; }
  void SetIsInitialized(bool value) { isInitialized_ = value; }
  bool Verbose() const { return verbose_; }
  void SetVerbose(bool value) { verbose_ = value; }
  const std::string& BaseUrl() const { return baseUrl_; }
  void SetBaseUrl(const std::string& url) { baseUrl_ = url; }

  // Fetches the catalogue once per run, falling back to the stored copy.
  static engine::Routine Initialize();
  // Parses catalogue text into assetBundles; bad rows are logged and skipped. A key whose
  // folder would hold or overlap the cache's own files ("info.txt", the stored catalogue
  // copy, names beginning with a dot) or another key's folder ("Ep" beside "Ep/One") is a
  // bad row, unless the outer package is a single file (not a sprite stream) and the inner
  // folder's name cannot be one of its files ("Ep/One" beside "Ep.bundle" is accepted).
  void PopulateCrcCache(const std::string& configuration);
  // "Bundles/<key>/bundle<extension>", relative to the persistent-data folder; none
  // (with an error log) for a key not in the catalogue.
  std::optional<std::string> GetAssetBundleCachedPath(const std::string& bundleKeyName);
  int GetAssetBundleVersion(const std::string& bundleKeyName);

  // Package operations. Each routine runs the catalogue step first when it has not run.
  // `runner` is the component the caller runs them on; nested steps run inside the
  // caller's routine, so they end with it.
  static engine::Routine GetAssetBundleStatus(std::string bundleKeyName,
                                              engine::Ref<engine::Behaviour> runner,
                                              std::shared_ptr<DownloadStatus> downloadStatus);
  static engine::Routine DownloadAssetBundleIfNotCached(
      std::string bundleKeyName, engine::Ref<engine::Behaviour> runner,
      std::shared_ptr<DownloadStatus> downloadStatus);
  static engine::Routine LoadAssetBundle(std::string bundleKeyName,
                                         engine::Ref<engine::Behaviour> runner, bool ignoreVersion);
  std::shared_ptr<engine::AssetBundle> GetAssetBundle(const std::string& bundleKeyName);
  void Unload(const std::string& bundleKeyName, bool allObjects);
  static engine::Routine ClearAssetBundleCache(std::string bundleKeyName,
                                               engine::Ref<engine::Behaviour> runner);
  // Unpacks "Bundles/<key>/bundle.zip" (a zipped sprite stream) in place of the package's
  // folder. Nothing changes unless the whole archive extracts and its index checks out.
  bool UnpackZippedBundle(const std::string& bundleKeyName);
  float DownloadProgress() const;
  bool IsDownloading() const;
  // Stores a package file that a background download fetched: checked as its type
  // requires, unpacked for a sprite stream, then "info.txt" with `version` written last, as
  // a download of DownloadAssetBundleIfNotCached leaves it. The file is consumed. False,
  // with the reason in `error` and the log, leaves the cached package as it was. Main
  // thread only (unpacking names its staging folder from the engine's random source).
  bool StoreDownloadedFile(const std::string& bundleKeyName, const std::string& version,
                           const std::string& filePath, std::string* error);
  // The cache's staging folder: what lies there when a run begins is removed.
  static std::string StagingFolder();

  // The cached-version test: the version file holds the catalogue's version (or, with
  // ignoreVersion, anything non-empty).
  bool IsCached(const std::string& bundleKeyName, const AssetBundleRef& ref, bool ignoreVersion,
                bool logHit);

  // Files of the cache, below the persistent-data folder. None for a key that would leave
  // the "Bundles" folder (refused with an error log).
  static std::optional<std::string> PackageFolder(const std::string& bundleKeyName);
  static std::string CatalogueCopyPath();

 private:
  static constexpr const char* kStagingFolder = ".unpacking";
  // Runs the catalogue step when it has not run yet.
  static engine::Routine EnsureCatalogue();
  // The reference of a status query or download; none (flag set, error logged) for a key
  // not in the catalogue.
  AssetBundleRef* FindForDownload(const std::string& key);
  // A fresh path below the cache's staging folder.
  static std::string StagingPath();
  // Removes what interrupted runs left in the cache: the staging folder and the
  // temporaries of writes. Runs when the catalogue step starts, before anything writes.
  static void RemoveLeftovers();
  // Why the key cannot name a package folder beside the keys already accepted; empty
  // when it can.
  std::string KeyConflict(const std::string& key, const std::string& fileName) const;
  // Whether the package `inner` may keep its folder inside the folder of `outer`, whose
  // file on the server is `outerFile`.
  static bool NestingAllowed(const std::string& outer, const std::string& outerFile,
                             const std::string& inner);
  // Another key's folder lies inside this key's folder.
  bool HasNestedPackages(const std::string& key) const;
  static std::string RandomQueryValue();
  // Extracts a zipped sprite stream into a fresh staging folder (the inflate limits of
  // engine::AssetBundle count every byte) and checks it; the folder, or none after an
  // error log naming the key (nothing is left behind).
  std::optional<std::string> StageArchive(const std::string& key, const std::string& archivePath);
  // StageArchive, then moves the result into place as the package's folder. False (with an
  // error log) leaves the cache as it was.
  bool UnpackArchive(const std::string& key, const std::string& archivePath);
  // Checks a downloaded package as its type requires, then writes its file (unpacked, for
  // a sprite stream with `unpack`) and its version file, last. False, after one error
  // line, when the package does not check out: the cached version and its "info.txt" stay.
  bool StorePackage(const std::string& key, const AssetBundleRef& ref,
                    const std::vector<uint8_t>& body, bool unpack);
  // Writes a checked package file in place of the cached one, then the version file.
  bool WritePackageFile(const std::string& key, const AssetBundleRef& ref,
                        const std::vector<uint8_t>& body);
  void VerboseLog(const std::string& message) const;
  // PopulateCrcCache's work; returns the number of rows accepted.
  int AddCatalogueRows(const std::string& configuration);
  bool isInitialized_ = false;
  bool verbose_ = false;
  std::string baseUrl_;
};
