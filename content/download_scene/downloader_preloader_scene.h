// The download scene: loads the home configuration "HomeConfig", fetches the packages of
// every tile one after another (the per-tile routine of TileDownload) while a bar shows the
// progress, then sweeps the loading leaves over the screen and opens "HomeScreen". Without
// the home configuration it quits once the user has closed the error panel.
//
// DownloadBar: the scene's progress bar; it grows by one tile's share per tile and, within
// a tile, by that tile's downloader's progress.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/downloader.h"
#include "content/home_screen_config.h"
#include "engine/assets/data_asset.h"
#include "engine/core/behaviour.h"
#include "engine/time/routine.h"

class DownloadBar;
class LoadingLeavesBehaviourUI;
class Preloader;
namespace engine::ui {
class Button;
}

class DownloaderPreloaderScene : public engine::Behaviour {
 public:
  static constexpr const char* kHomeConfig = "HomeConfig";

  // The home configuration once loaded; its content is the tile list.
  HomeScreenConfig* configuration = nullptr;
  // A data asset whose root holds the ConnectionInfo record; may be unset.
  std::shared_ptr<engine::DataAsset> connectionInfo;
  bool verbose = true;
  int completedDownload = 0;
  int totalBundle = 0;
  // Its ContentTile holds the gift tile's configuration.
  engine::Ref<engine::ui::Button> specialGiftBtn;
  engine::Ref<DownloadBar> downloadBar;
  engine::Ref<LoadingLeavesBehaviourUI> loadingLeaves;

  void Start() override;
  // The configuration package stays in memory otherwise, with the list this scene changed:
  // the next scene must load it afresh.
  void OnDestroy() override;

  engine::Routine DownloadAssetBundle(std::string assetName);
  engine::Routine FillContentDownloadedInfo(std::vector<TileConfigAsset> tilesConfig);
  engine::Routine OnDownload();
  engine::Routine DownloadBundle(TileConfigAsset tileConfiguration);
  engine::Routine LoadHomeScreen();
  engine::Routine CloseApplication();
  std::string GetConnectionUrl() const;
  // The internet probe, as the downloader runs it; the flow uses the downloader's.
  engine::Routine CheckForInternetConnectionAsync(
      std::shared_ptr<Downloader::CheckInternetConnectionResult> result);

 private:
  TileConfigAsset GiftConfiguration() const;
  std::shared_ptr<engine::DataAsset> configAsset_;
};

class DownloadBar : public engine::Behaviour {
 public:
  engine::Ref<DownloaderPreloaderScene> downloaderPreloader;
  TileConfigAsset configuration;
  engine::Ref<Preloader> preloader;
  engine::Ref<Downloader> downloader;

  void Update() override;
  void SetCurrentContent(TileConfigAsset tileConfiguration);
};
