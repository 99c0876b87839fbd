/*
 * Brings the packages of one tile up to date for the download scene, the gallery or the
 * end-of-content popup. A factory fills a request, DownloadBundle() first has every package
 * checked, then passes those not cached to a Downloader and waits for it. Outcomes travel through
 * the shared result, while optional callbacks let the caller show progress. The variant decides
 * what follows a failed check and which tile's in-progress flag is cleared.
 */
#include "content/tile_download.h"

#include <chrono>

#include "content/bundles_data_manager.h"
#include "content/downloader.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/platform/application.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/localization/analytics_helper.h"

namespace {

using engine::Log;
using Clock = std::chrono::steady_clock;

// Whole milliseconds, cut off and not rounded. The steady clock keeps a change of the system time
// from distorting the figure.
std::string Elapsed(Clock::time_point since) {
  return std::to_string(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Shows the error panel and waits until it has closed.
engine::Routine ShowErrorAndWait(std::string key) {
  ErrorPanelManager* manager = Singleton<ErrorPanelManager>::Instance();
  if (!manager) co_return;
  manager->ShowErrorPanel(key);
  // Held as a Ref because the wait spans frames: if the manager is destroyed meanwhile, the loop
  // ends.
  engine::Ref<ErrorPanelManager> panel(manager);
  while (panel && panel->IsOpened()) co_await engine::NextFrame();
}

// Only popup requests carry a current id; the others, and a popup without a current configuration,
// fall back to internalId. The reference points into r, so r has to outlive it.
const std::string& CurrentId(const TileDownloadRequest& r) {
  return r.currentInternalId.empty() ? r.internalId : r.currentInternalId;
}

}  // namespace

TileDownloadRequest TileDownloadRequest::ForDownloadScene(std::string internalId,
                                                          std::string contentName,
                                                          engine::Ref<engine::Behaviour> runner) {
  TileDownloadRequest r;
  r.variant = TileDownloadVariant::DownloadScene;
  r.internalId = std::move(internalId);
  r.contentName = std::move(contentName);
  r.runner = runner;
  return r;
}

TileDownloadRequest TileDownloadRequest::ForGallery(std::string internalId,
                                                    std::string contentName,
                                                    engine::Ref<engine::Behaviour> runner) {
  TileDownloadRequest r = ForDownloadScene(std::move(internalId), std::move(contentName), runner);
  r.variant = TileDownloadVariant::Gallery;
  return r;
}

TileDownloadRequest TileDownloadRequest::ForNextEpisodePopup(
    std::string nextInternalId, std::string nextContentName, std::string currentInternalId,
    engine::Ref<engine::Behaviour> runner) {
  TileDownloadRequest r =
      ForDownloadScene(std::move(nextInternalId), std::move(nextContentName), runner);
  r.variant = TileDownloadVariant::NextEpisodePopup;
  r.currentInternalId = std::move(currentInternalId);
  return r;
}

// Stops at the first package that fails. The request is taken by value, so the routine keeps its
// own copy of the ids and callbacks across its waits.
engine::Routine TileDownload::CheckBundleDownloadStatus(TileDownloadRequest request,
                                                        std::shared_ptr<TileDownloadResult> result) {
  const auto started = Clock::now();
  const bool popup = request.variant == TileDownloadVariant::NextEpisodePopup;
  Log::Info(request.internalId + ": Loading bundles");
  // A null list counts as zero packages: the loop is skipped, and DownloadBundle() then finds
  // nothing to fetch and reports success.
  const std::vector<std::string>* keys = BundlesDataManager::GetSceneBundleKeys(request.internalId);
  const int n = keys ? static_cast<int>(keys->size()) : 0;
  for (int i = 1; i <= n; ++i) {
    // i counts from 1 for the log and onChecked, hence the minus one. Three packages report (1,
    // 3), (2, 3) and (3, 3).
    const std::string key = (*keys)[i - 1];
    const std::string counter = std::to_string(i) + "/" + std::to_string(n);
    Log::Info(popup ? "Checking bundle " + counter
                    : "Checking bundle " + counter + " BundkeKey:" + key);
    auto status = std::make_shared<DownloadStatus>();
    // Stored before the wait and filled in through the shared pointer, so the list also holds the
    // status of a package whose check failed.
    result->statuses.push_back(status);
    co_await BundlesManager::GetAssetBundleStatus(key, request.runner, status);
    if (BundlesManager::Instance().hasError) {
      Log::Error(request.internalId + ": the package " + key +
                 " is not in the content catalogue");
      co_await ShowErrorAndWait("InternetConnectionRequired");
      AnalyticsHelper::RegisterDesignEvent({CurrentId(request), "Exit"});
      // Set once the error panel has closed. The download scene then quits and the gallery loads
      // "HomeScreen", while the popup variant does nothing here, since its caller reads
      // statusError and closes with Home.
      result->statusError = true;
      if (request.variant == TileDownloadVariant::DownloadScene)
        engine::Application::Quit();
      else if (request.variant == TileDownloadVariant::Gallery)
        engine::SceneManager::LoadScene("HomeScreen");
      break;
    }
    Log::Info("Checked bundle " + key + " " + counter);
    if (request.onChecked) request.onChecked(i, n);
  }
  Log::Info(request.internalId + ": Bundles checked. Elapsed(ms):" + Elapsed(started));
}

engine::Routine TileDownload::DownloadBundle(TileDownloadRequest request,
                                             std::shared_ptr<TileDownloadResult> result) {
  if (engine::Application::isQuitting()) co_return;
  if (request.onBegin) request.onBegin();
  co_await CheckBundleDownloadStatus(request, result);
  // After a status error the variant has taken its step; nothing is fetched.
  if (result->statusError || engine::Application::isQuitting()) co_return;

  auto started = Clock::now();
  auto list = std::make_shared<std::vector<Downloader::DownloadInfo>>();
  for (const auto& status : result->statuses) {
    if (status->IsCached) continue;
    Log::Info(status->Url + " needs download");
    list->emplace_back(status->Url, status->Destination.value_or(""), status->Version);
  }
  engine::Ref<Downloader> downloader = Downloader::GetNew(request.contentName);
  // From here on the list is the one Init() returns; the count and the HasError test below both
  // read it.
  list = downloader->Init(list);
  bool connectionOk = true;
  // For the popup this is the current tile's id, while the download itself is flagged under the
  // next tile's id. That is why the popup variant clears two flags after the download.
  const std::string& flagId = request.variant == TileDownloadVariant::NextEpisodePopup
                                  ? CurrentId(request)
                                  : request.internalId;
  if (list->empty()) {
    BundlesDataManager::SetIsDownloadInProgress(flagId, false);
    Log::Info("All bundles are up to date. Elapsed(ms):" + Elapsed(started));
    result->alreadyUpToDate = true;
  } else {
    Log::Info("Remaining download: " + std::to_string(list->size()));
    if (request.setDownloading) request.setDownloading(true);
    auto probe = std::make_shared<Downloader::CheckInternetConnectionResult>();
    if (Downloader* d = downloader.get()) co_await d->CheckForInternetConnectionAsync(probe);
    connectionOk = probe->IsConnected;
    // The Ref is tested again because the downloader may have gone during the connection check.
    if (connectionOk && downloader) {
      // Awaited before StartDownload(), so the caller can change its widgets and hold the transfer
      // back.
      if (request.beforeDownload) co_await request.beforeDownload();
      Log::Info("Downloading " + std::to_string(list->size()) +
                " bundles. Elapsed(ms):" + Elapsed(started));
      BundlesDataManager::SetIsDownloadInProgress(request.internalId, true);
      // Has to come before StartDownload(), so that the source is off before the download can
      // complete.
      if (request.muteCompletionSound)
        if (auto* source = downloader->sceneObject().GetComponent<engine::AudioSource>())
          source->SetEnabled(false);
      downloader->StartDownload();
      if (Downloader* d = downloader.get()) co_await d->WaitForCompletion();
      if (request.variant == TileDownloadVariant::NextEpisodePopup)
        BundlesDataManager::SetIsDownloadInProgress(request.internalId, false);
      BundlesDataManager::SetIsDownloadInProgress(flagId, false);
      Log::Info("Downloaded " + std::to_string(list->size()) +
                " bundles. Elapsed(ms):" + Elapsed(started));
    }
  }
  // Also called when the list was empty, without a matching call with true.
  if (request.setDownloading) request.setDownloading(false);
  result->connectionOk = connectionOk;
  bool tasksOk = true;
  for (const auto& task : *list) tasksOk = tasksOk && !task.HasError;
  // An empty list succeeds whatever the manager's error flag says. Otherwise every condition must
  // hold: with three tasks and one HasError, tasksOk is false and the download counts as failed.
  if (list->empty() ||
      (!BundlesManager::Instance().hasError && connectionOk && tasksOk && downloader)) {
    result->downloaded = true;
    if (request.setDownloaded) request.setDownloaded();
    co_return;
  }
  // downloaded keeps its initial value on this path, and the key tells a missing connection from
  // any other failure.
  result->errorKey = connectionOk ? "ErrorMessage" : "InternetConnectionRequired";
  Log::Error(request.internalId + ": the download failed (" +
             (connectionOk ? "a package did not arrive whole or did not check out"
                           : "no internet connection") +
             "); showing " + result->errorKey);
  // Awaited, so the caller resumes only after the panel has closed.
  co_await ShowErrorAndWait(result->errorKey);
}
