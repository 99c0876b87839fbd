/*
 * Runs the download scene as one chain of awaited routines: Start launches DownloadAssetBundle,
 * which loads and edits the tile list, has the cache state of the tiles recorded, and then awaits
 * OnDownload, which ends in LoadHomeScreen. The routines share configuration, completedDownload
 * and totalBundle, so configuration must be set before OnDownload runs. DownloadBar works beside
 * the chain: a tile's begin callback hands it the tile, and its own Update finds the matching
 * Downloader by content name and reads the scene's two counters. After the cache check and after
 * every tile the chain stops if the application is quitting.
 */
#include "content/download_scene/downloader_preloader_scene.h"

#include <algorithm>

#include "content/bundles_manager.h"
#include "content/connection_info.h"
#include "content/gallery/content_tile.h"
#include "content/tile_download.h"
#include "engine/assets/asset_bundle.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/application.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/plugin/file_system_plugin.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"
#include "toolkit/widgets/preloader.h"

namespace {

using engine::Log;

// A missing panel counts as closed, so a wait on this ends at once when there is no
// ErrorPanelManager.
bool ErrorPanelOpen() {
  ErrorPanelManager* panel = Singleton<ErrorPanelManager>::Instance();
  return panel && panel->IsOpened();
}

}  // namespace

void DownloaderPreloaderScene::Start() {
  Tollivar::IO::FileSystemPlugin::SetupBasePath();
  StartRoutine(DownloadAssetBundle(kHomeConfig));
}

void DownloaderPreloaderScene::OnDestroy() {
  // configuration points into the asset held by configAsset_, so the pointer is cleared before the
  // asset is released, and the package is unloaded last.
  configuration = nullptr;
  configAsset_.reset();
  BundlesManager& manager = BundlesManager::Instance();
  if (manager.assetBundles.count(kHomeConfig)) manager.Unload(kHomeConfig, true);
}

std::string DownloaderPreloaderScene::GetConnectionUrl() const {
  // An unset asset and an asset without the record both reach the static GetConnectionUrl as null,
  // so the URL for that case is chosen there and not here.
  const ConnectionInfo* info = connectionInfo ? connectionInfo->Get<ConnectionInfo>() : nullptr;
  return ConnectionInfo::GetConnectionUrl(info);
}

engine::Routine DownloaderPreloaderScene::CheckForInternetConnectionAsync(
    std::shared_ptr<Downloader::CheckInternetConnectionResult> result) {
  co_await Downloader::ProbeInternetConnection(std::move(result));
}

// Finds the gift through the button's ContentTile. A missing button or tile gives a null
// configuration, so callers test the result with TileConfigOf first.
TileConfigAsset DownloaderPreloaderScene::GiftConfiguration() const {
  engine::ui::Button* gift = specialGiftBtn.get();
  ContentTile* tile = gift ? gift->GetComponent<ContentTile>() : nullptr;
  return tile ? tile->configuration : nullptr;
}

engine::Routine DownloaderPreloaderScene::DownloadAssetBundle(std::string assetName) {
  const std::string url = GetConnectionUrl();
  Log::Info("Connection URL: " + url);
  BundlesManager& manager = BundlesManager::Instance();
  // The load below is given a package name but no address, so the manager needs its base URL
  // first.
  manager.SetBaseUrl(url);
  manager.SetVerbose(verbose);
  co_await BundlesManager::LoadAssetBundle(assetName, engine::Ref<engine::Behaviour>(this), false);

  std::shared_ptr<engine::AssetBundle> bundle = manager.GetAssetBundle(assetName);
  std::shared_ptr<engine::DataAsset> asset =
      bundle ? bundle->LoadAsset<engine::DataAsset>(assetName) : nullptr;
  // A missing package, a missing asset and an asset without a HomeScreenConfig record all end as a
  // null config, so one branch handles the three.
  HomeScreenConfig* config = asset ? asset->Get<HomeScreenConfig>() : nullptr;
  if (!config) {
    Log::Error("The home configuration '" + assetName + "' could not be loaded from " + url);
    if (ErrorPanelManager* panel = Singleton<ErrorPanelManager>::Instance())
      panel->ShowErrorPanel("InternetConnectionRequired");
    while (ErrorPanelOpen()) co_await engine::NextFrame();
    co_await CloseApplication();
    co_return;
  }
  // config is a raw pointer into this asset. Holding the asset in a member keeps the pointer valid
  // after this routine's locals are gone.
  configAsset_ = asset;
  configuration = config;

  // A reference, not a copy: the filtering and sorting below change the loaded configuration
  // itself, which is the list OnDownload reads later.
  std::vector<TileConfigAsset>& content = configuration->content;
  // A reference that names no tile configuration is no tile.
  content.erase(std::remove_if(content.begin(), content.end(),
                               [](const TileConfigAsset& t) { return !TileConfigOf(t); }),
                content.end());
  // The comparison dereferences both tiles, so the null entries must be gone by now. The sort is
  // stable: orders 2, 1, 2 become 1, 2, 2 with the two equal tiles in their listed order.
  std::stable_sort(content.begin(), content.end(),
                   [](const TileConfigAsset& a, const TileConfigAsset& b) {
                     return TileConfigOf(a)->order < TileConfigOf(b)->order;
                   });
  auto special = [](const TileConfigAsset& t) {
    ContentType type = TileConfigOf(t)->contentType;
    return type == ContentType::ComingSoon || type == ContentType::Bundle;
  };
  const TileConfigAsset gift = GiftConfiguration();
  // Tiles of the two special types are never downloaded as such. If there is at least one, they
  // all leave the list and the single gift tile takes their place at the end, whatever its order
  // value. The preference is set even when the button yields no gift.
  if (std::any_of(content.begin(), content.end(), special)) {
    content.erase(std::remove_if(content.begin(), content.end(), special), content.end());
    engine::Prefs::SetInt("SpecialGiftEnabled", 1);
    if (TileConfigOf(gift)) content.push_back(gift);
  }
  Log::Info("Content da scaricare: " + std::to_string(content.size()));

  // A separate list, so that the gift's cache state is recorded even when no special tile was
  // present and the gift is not going to be downloaded.
  std::vector<TileConfigAsset> checked = content;
  if (TileConfigOf(gift)) checked.push_back(gift);
  co_await FillContentDownloadedInfo(checked);
  if (engine::Application::isQuitting()) co_return;
  co_await OnDownload();
}

engine::Routine DownloaderPreloaderScene::FillContentDownloadedInfo(
    std::vector<TileConfigAsset> tilesConfig) {
  for (const TileConfigAsset& tile : tilesConfig) {
    const HomeScreenTileConfig* config = TileConfigOf(tile);
    if (!config) continue;
    const std::string id = config->internalId;
    BundleInfoMemoryCache::Replace(id);
    BundleInfoMemoryCache::Get(id).SetIsDownloaded(true);
    auto result = std::make_shared<TileDownloadResult>();
    co_await TileDownload::CheckBundleDownloadStatus(
        TileDownloadRequest::ForDownloadScene(id, config->contentName,
                                              engine::Ref<engine::Behaviour>(this)),
        result);
    // A package missing from the catalogue: the app is quitting.
    if (result->statusError) co_return;
    // A tile counts as downloaded only if it has at least one file and all its files are cached:
    // cached and not cached gives false, and so does an empty status list, which the loop alone
    // would leave true.
    bool downloaded = !result->statuses.empty();
    for (const auto& status : result->statuses) downloaded = downloaded && status->IsCached;
    // The entry is looked up again after the wait, so no reference into the cache is held while
    // the routine is suspended.
    BundleInfo& info = BundleInfoMemoryCache::Get(id);
    info.SetIsDownloaded(downloaded);
    info.SetIsDownloading(false);
  }
}

engine::Routine DownloaderPreloaderScene::OnDownload() {
  // A copy, so the loop does not depend on the configuration's list staying unchanged across the
  // waits. An empty list skips the loop and goes straight on to the home screen.
  const std::vector<TileConfigAsset> tiles = configuration->content;
  Log::Info("Content to download: " + std::to_string(tiles.size()));
  completedDownload = 0;
  totalBundle = static_cast<int>(tiles.size());
  for (const TileConfigAsset& tile : tiles) {
    Log::Info("Donwloaded version" + std::to_string(completedDownload) + "/" +
              std::to_string(totalBundle));
    co_await DownloadBundle(tile);
    if (engine::Application::isQuitting()) co_return;
    ++completedDownload;
  }
  Log::Info("All contents have been downloaded");
  // The bar stops following a downloader once IsDone is set, so the last value it drew can be
  // below 1. This fills it.
  if (DownloadBar* bar = downloadBar.get())
    if (Preloader* p = bar->preloader.get()) p->SetProgress(1);
  co_await LoadHomeScreen();
}

// completedDownload serves as the index of the current tile, because OnDownload raises it only
// after this routine returns. With 4 tiles, indexes 0 to 2 are below 3 and stay mute, and index 3
// may chime.
engine::Routine DownloaderPreloaderScene::DownloadBundle(TileConfigAsset tileConfiguration) {
  const HomeScreenTileConfig* config = TileConfigOf(tileConfiguration);
  if (!config) co_return;
  const std::string id = config->internalId;
  TileDownloadRequest request = TileDownloadRequest::ForDownloadScene(
      id, config->contentName, engine::Ref<engine::Behaviour>(this));
  engine::Ref<DownloadBar> bar = downloadBar;
  request.onBegin = [bar, tileConfiguration] {
    if (DownloadBar* b = bar.get()) b->SetCurrentContent(tileConfiguration);
  };
  // The callbacks hold the id by value and look the entry up on each call, so they do not depend
  // on this routine's locals.
  request.setDownloading = [id](bool on) { BundleInfoMemoryCache::Get(id).SetIsDownloading(on); };
  request.setDownloaded = [id] { BundleInfoMemoryCache::Get(id).SetIsDownloaded(true); };
  // Only the last tile's download chimes.
  request.muteCompletionSound = completedDownload < totalBundle - 1;
  co_await TileDownload::DownloadBundle(request, std::make_shared<TileDownloadResult>());
}

engine::Routine DownloaderPreloaderScene::LoadHomeScreen() {
  co_await engine::Seconds(1);
  if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) {
    leaves->StartSpawning(true);
    co_await engine::Seconds(2);
    // The reference is resolved again because the leaves may have been destroyed during the two
    // seconds.
    if (LoadingLeavesBehaviourUI* again = loadingLeaves.get()) again->StopSpawning();
  }
  engine::SceneManager::LoadScene("HomeScreen");
}

engine::Routine DownloaderPreloaderScene::CloseApplication() {
  co_await engine::Seconds(1);
  engine::Application::Quit();
}

void DownloadBar::SetCurrentContent(TileConfigAsset tileConfiguration) {
  configuration = std::move(tileConfiguration);
  const HomeScreenTileConfig* config = TileConfigOf(configuration);
  engine::Log::Info("Setting configuration:" + (config ? config->contentName : std::string()));
  // Dropping the previous tile's downloader makes Update search for the one that belongs to the
  // new configuration.
  downloader = engine::Ref<Downloader>();
}

void DownloadBar::Update() {
  const HomeScreenTileConfig* config = TileConfigOf(configuration);
  // Repeated each frame until the downloader exists, since the tile is set before its downloader
  // is sure to be there. Progress is drawn from the next frame on.
  if (config && !downloader) {
    engine::Log::Info("Looking for downloader: " + config->contentName);
    downloader = engine::Ref<Downloader>(Downloader::GetExisting(config->contentName));
    return;
  }
  Downloader* d = downloader.get();
  // With a tile configuration set, the branch above has already returned on an empty reference, so
  // this is reached while the bar has no tile.
  if (!d) {
    engine::Log::Info("Is not Possible to find any downloader");
    return;
  }
  DownloaderPreloaderScene* scene = downloaderPreloader.get();
  // Also keeps the division below away from zero, as totalBundle is 0 until OnDownload sets it.
  if (!scene || scene->totalBundle <= 0) return;
  // Finished tiles plus the running one's part: with 4 tiles, 1 completed and the current one at
  // 0.5, the bar shows 0.125 + 0.25 = 0.375. A finished downloader is skipped, so its full share
  // comes from completedDownload alone.
  if (d->IsStarted() && !d->IsDone) {
    const float total = static_cast<float>(scene->totalBundle);
    if (Preloader* p = preloader.get())
      p->SetProgress(d->Progress / total + static_cast<float>(scene->completedDownload) / total);
  }
}
