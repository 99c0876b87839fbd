// NextEpisodePanelLogic: the popup a content host opens when a content ends or the child
// presses the host's back button. It offers the next content (fetching its packages first,
// with a progress bar), a replay of the current one, the way home, or closing and staying.
// It records the choice in PanelResult (and, for the next content, the scene in
// NextLevelToLoad) and closes; the host acts on it.
#pragma once

#include <memory>

#include "content/popups/host_popups.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"

class AudioItem;
class Downloader;
class Preloader;
namespace engine {
class SceneObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class NextEpisodePanelLogic : public NextEpisodePopupBase {
 public:
  // Real seconds the popup shows its bar before the download starts.
  static constexpr float kDownloadDelaySeconds = 5;

  // Scene fields.
  engine::Ref<Preloader> preloader;
  engine::Ref<AudioItem> downloadCompletedSound;

  // Children found by name at start.
  engine::Ref<engine::SceneObject> loading;
  engine::Ref<engine::ui::Image> nextEpisodeTileImage;
  engine::Ref<engine::ui::Text> nextEpisodeTileTextRenderer;
  engine::Ref<engine::ui::Button> _nextEpisodeTileImage;
  engine::Ref<engine::ui::Button> _playNextButton;
  engine::Ref<engine::ui::Button> _replayButton;
  engine::Ref<engine::ui::Button> _homeButton;
  engine::Ref<engine::ui::Button> _closeButton;

  // State.
  TileConfigAsset configurationToShow;
  TileConfigAsset nextConfigurationToShow;
  bool started = false;
  bool isDownloading = false;
  engine::Ref<Downloader> downloader;

  void OnStartCore() override;
  void OnUpdateCore() override;
  bool CanClose() override { return !isDownloading; }
  using UIWindow::OpenPanel;
  void OpenPanel(ClosedCallback onPanelClosedCallback, TileConfigAsset configuration,
                 TileConfigAsset nextConfiguration);
  void OpenFor(ClosedCallback callback, const HostTileConfig& current,
               const HostTileConfig& next) override;

  void RefreshPanelWidgets();
  void OnHomeTapped();
  void OnReplayTapped();
  void OnPlayNextButtonClick();
  engine::Routine CheckBundlesToDownload();

 private:
  void SendEvent(const char* action);
  void ShowPreloader(bool shown);
  void CloseWith(NextEpisodePanelResult result, bool dialog);
  // Hides the buttons but Home, shows the bar and waits before the download starts.
  engine::Routine PrepareDownload(std::string contentName);
  // Counts openings, so that a download that outlives its opening leaves the next alone.
  int opening_ = 0;
};
