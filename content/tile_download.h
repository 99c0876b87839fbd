// TileDownload: the one routine that brings every package of a tile onto the device, for
// the download scene, the home gallery and the next-episode popup. It asks the status of
// each package of the tile's row (BundlesDataManager), hands the packages that are not
// cached to the tile's Downloader, probes the internet, downloads, and reports the outcome;
// on a failure it shows the error panel and waits until the user closed it.
//
//   TileDownloadRequest r = TileDownloadRequest::ForGallery(internalId, contentName, this);
//   r.setDownloading = [..](bool on) { ... };   // the tile state, when the screen keeps one
//   auto result = std::make_shared<TileDownloadResult>();
//   co_await TileDownload::DownloadBundle(r, result);
//   if (result->downloaded) ...
//
// The variants differ only where the request says so (what a package missing from the
// catalogue does, whose flag is cleared, the sound, what runs before the download starts).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/bundles_manager.h"
#include "engine/core/behaviour.h"
#include "engine/time/routine.h"

enum class TileDownloadVariant {
  // A package missing from the catalogue quits the app after the error panel.
  DownloadScene,
  // ... loads "HomeScreen" instead.
  Gallery,
  // ... only reports it (the popup closes); the check logs no key and reports i / n.
  NextEpisodePopup,
};

struct TileDownloadRequest {
  TileDownloadVariant variant = TileDownloadVariant::Gallery;
  // The tile whose packages are fetched: its row in the table and its downloader's name.
  std::string internalId;
  std::string contentName;
  // The popup names the tile it was opened from here: the "Exit" event and the clearing of
  // the in-progress flag use it. Empty: internalId.
  std::string currentInternalId;
  // The component the status queries run on; may be unset.
  engine::Ref<engine::Behaviour> runner;
  // Switches off the downloader's completion sound before it starts.
  bool muteCompletionSound = false;

  // Hooks, each optional.
  // Before the status check (the download scene points its bar at the tile).
  std::function<void()> onBegin;
  // After each package checked: i of n (the popup's bar).
  std::function<void(int i, int n)> onChecked;
  // The tile state: downloading on/off, and downloaded at the end of a success.
  std::function<void(bool)> setDownloading;
  std::function<void()> setDownloaded;
  // Runs after the probe and before the download starts (the popup hides its buttons,
  // shows its bar and waits).
  std::function<engine::Routine()> beforeDownload;

  static TileDownloadRequest ForDownloadScene(std::string internalId, std::string contentName,
                                              engine::Ref<engine::Behaviour> runner);
  static TileDownloadRequest ForGallery(std::string internalId, std::string contentName,
                                        engine::Ref<engine::Behaviour> runner);
  static TileDownloadRequest ForNextEpisodePopup(std::string nextInternalId,
                                                 std::string nextContentName,
                                                 std::string currentInternalId,
                                                 engine::Ref<engine::Behaviour> runner);
};

struct TileDownloadResult {
  // A package of the tile is not in the catalogue: the panel was shown and closed, the
  // "Exit" event sent, and the variant's step taken (quit, home screen, or nothing).
  bool statusError = false;
  // Every package of the tile is on the device (also when nothing needed fetching).
  bool downloaded = false;
  // Nothing needed fetching.
  bool alreadyUpToDate = false;
  // The probe before the download answered; false when it did not.
  bool connectionOk = true;
  // The error panel's key when the download failed ("ErrorMessage" or
  // "InternetConnectionRequired"), else empty.
  std::string errorKey;
  // One record per package of the row, filled by the status check.
  std::vector<std::shared_ptr<DownloadStatus>> statuses;
};

class TileDownload {
 public:
  TileDownload() = delete;
  // Fills result->statuses with one record per package of the tile; a package missing from
  // the catalogue ends it with result->statusError (see TileDownloadResult).
  static engine::Routine CheckBundleDownloadStatus(TileDownloadRequest request,
                                                   std::shared_ptr<TileDownloadResult> result);
  // The whole per-tile download, status check first.
  static engine::Routine DownloadBundle(TileDownloadRequest request,
                                        std::shared_ptr<TileDownloadResult> result);
};
