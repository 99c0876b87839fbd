/*
 * Runs the end-of-content popup: fills it from the next tile and turns a tap into a result before
 * closing. Playing the next tile goes through a routine that lets TileDownload check and fetch its
 * packages, with callbacks that move the bar and hide the buttons. Tap handlers and routine share
 * two members: isDownloading turns away a second play or a replay, and opening_ tells a resumed
 * routine whether its opening still stands.
 */
#include "content/popups/next_episode_panel_logic.h"

#include "content/bundles_manager.h"
#include "content/downloader.h"
#include "content/tile_download.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/text/text_case.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frame/audio/audio_extensions.h"
#include "frame/audio/audio_item.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/localization/analytics_helper.h"
#include "frame/localization/localization.h"
#include "toolkit/widgets/preloader.h"

namespace {

// Takes null, so callers need not test for widgets that were not found, and skips SetActive when
// the object is already in the wanted state.
void SetShown(engine::SceneObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
  if (C* c = component.get()) SetShown(&c->sceneObject(), shown);
}

// Ends at once; beforeDownload has to return a routine even when the popup is gone.
engine::Routine Nothing() { co_return; }

}  // namespace

void NextEpisodePanelLogic::OnStartCore() {
  NextEpisodePopupBase::OnStartCore();
  ErrorPanelManager::Instance();
  started = true;
  for (engine::Transform* t : GetComponentsInChildren<engine::Transform>(true))
    if (t->sceneObject().name == "DetailsLoading") {
      loading = &t->sceneObject();
      break;
    }
  nextEpisodeTileImage = FindBelow<engine::ui::Image>("NextEpisodeTileImage");
  nextEpisodeTileTextRenderer = FindBelow<engine::ui::Text>("NextEpisodeTitle");
  // The same child as nextEpisodeTileImage, this time for its Button, so that a tap on the picture
  // plays the next tile too.
  _nextEpisodeTileImage = FindButtonBelow("NextEpisodeTileImage");
  _playNextButton = FindButtonBelow("PlayNext");
  _replayButton = FindButtonBelow("ReplayBtn");
  _homeButton = FindButtonBelow("HomeBtn");
  _closeButton = FindButtonBelow("CloseBtn");
  ShowPreloader(false);

  // Handlers hold a Ref instead of a bare pointer and test it together with IsOpened(), so a tap
  // on a destroyed or closed popup does nothing.
  engine::Ref<NextEpisodePanelLogic> self(this);
  auto bind = [&](const engine::Ref<engine::ui::Button>& button,
                  std::function<void(NextEpisodePanelLogic&)> action) {
    if (engine::ui::Button* b = button.get())
      b->onClick.Add(*this, [self, action] {
        NextEpisodePanelLogic* popup = self.get();
        if (popup && popup->IsOpened()) action(*popup);
      });
  };
  bind(_playNextButton, [](NextEpisodePanelLogic& p) { p.OnPlayNextButtonClick(); });
  bind(_nextEpisodeTileImage, [](NextEpisodePanelLogic& p) { p.OnPlayNextButtonClick(); });
  bind(_replayButton, [](NextEpisodePanelLogic& p) { p.OnReplayTapped(); });
  bind(_homeButton, [](NextEpisodePanelLogic& p) { p.OnHomeTapped(); });
  // Leaves PanelResult alone: it keeps the TapOut that OpenPanel() set.
  bind(_closeButton, [](NextEpisodePanelLogic& p) {
    p.dialogResult = false;
    p.ClosePanel();
  });
  // An OpenPanel() that ran before the start could not fill the widgets, because
  // RefreshPanelWidgets() returns while started is false; this call makes up for it.
  RefreshPanelWidgets();
}

void NextEpisodePanelLogic::OnUpdateCore() {
  NextEpisodePopupBase::OnUpdateCore();
  // isDownloading is already true while packages are being checked, but downloader stays empty
  // until PrepareDownload() sets it. Until then onChecked moves the bar, afterwards this method
  // does.
  if (!isDownloading || BundlesManager::Instance().hasError) return;
  if (Downloader* d = downloader.get())
    if (Preloader* bar = preloader.get()) bar->SetProgress(d->Progress);
}

void NextEpisodePanelLogic::ShowPreloader(bool shown) {
  if (Preloader* bar = preloader.get()) SetShown(&bar->sceneObject(), shown);
}

void NextEpisodePanelLogic::OpenFor(ClosedCallback callback, const HostTileConfig& current,
                                    const HostTileConfig& next) {
  // Either Resolve() may give null. Without a current configuration the refresh leaves the widgets
  // untouched; without a next one it empties the title and the picture.
  OpenPanel(std::move(callback), current.Resolve(), next.Resolve());
  // The host's own names stand when no packed configuration carries them.
  if (!TileConfigOf(nextConfigurationToShow) && !next.sceneName.empty())
    engine::Log::Warning("No tile configuration for '" + next.sceneName + "'.", this);
}

void NextEpisodePanelLogic::OpenPanel(ClosedCallback onPanelClosedCallback,
                                      TileConfigAsset configuration,
                                      TileConfigAsset nextConfiguration) {
  UIWindow::OpenPanel(std::move(onPanelClosedCallback));
  // A routine that began at opening 3 finds 4 here after a reopening and leaves the new opening
  // alone.
  ++opening_;
  PanelResult = NextEpisodePanelResult::TapOut;
  NextLevelToLoad.clear();
  // The Home and replay handlers turn this off, so an opening has to turn it on again.
  isEnabled = true;
  ShowPreloader(false);
  configurationToShow = std::move(configuration);
  nextConfigurationToShow = std::move(nextConfiguration);
  RefreshPanelWidgets();
}

void NextEpisodePanelLogic::RefreshPanelWidgets() {
  if (!started || !TileConfigOf(configurationToShow)) return;
  const HomeScreenTileConfig* next = TileConfigOf(nextConfigurationToShow);
  if (engine::ui::Text* title = nextEpisodeTileTextRenderer.get())
    title->text = next ? engine::ToUpperInvariant(
                             Tollivar::Localization::GetLocalizedString(next->contentName))
                       : std::string();
  if (engine::ui::Image* banner = nextEpisodeTileImage.get())
    banner->sprite = next ? next->contentBannerUnlocked : nullptr;
  SetShown(loading.get(), false);
  // PrepareDownload() hides these three, so a popup opened again needs them brought back.
  SetShown(_playNextButton, true);
  SetShown(_replayButton, true);
  SetShown(_closeButton, true);
}

// The event names the tile that was being played, not the one on offer; without a configuration
// the name is empty.
void NextEpisodePanelLogic::SendEvent(const char* action) {
  const HomeScreenTileConfig* config = TileConfigOf(configurationToShow);
  AnalyticsHelper::RegisterDesignEvent({std::string("EndGamePopup"), std::string("Popup"),
                                        std::string(action),
                                        config ? config->EventName() : std::string()});
}

// The result is stored before ClosePanel(), so that it is in place by the time the host acts on
// the closing.
void NextEpisodePanelLogic::CloseWith(NextEpisodePanelResult result, bool dialog) {
  PanelResult = result;
  dialogResult = dialog;
  ClosePanel();
}

// Works during a download, unlike replay and play. CanClose() answers from isDownloading, so the
// flag is cleared before CloseWith(); raising opening_ makes a waiting CheckBundlesToDownload()
// return without overwriting the Home result.
void NextEpisodePanelLogic::OnHomeTapped() {
  isEnabled = false;
  SendEvent("Home");
  // A running download goes on by itself; this opening is over.
  isDownloading = false;
  downloader.Reset();
  ++opening_;
  CloseWith(NextEpisodePanelResult::Home, false);
}

void NextEpisodePanelLogic::OnReplayTapped() {
  if (isDownloading) return;
  isEnabled = false;
  dialogResult = true;
  SendEvent("Replay");
  CloseWith(NextEpisodePanelResult::Replay, true);
}

void NextEpisodePanelLogic::OnPlayNextButtonClick() {
  if (isDownloading) return;
  StartRoutine(CheckBundlesToDownload());
}

// Checks and fetches the next tile's packages, then settles the popup: a status error or failed
// download closes it with Home, success with PlayNext. Without a next configuration it returns
// before isDownloading is set, so the buttons stay usable.
engine::Routine NextEpisodePanelLogic::CheckBundlesToDownload() {
  const HomeScreenTileConfig* next = TileConfigOf(nextConfigurationToShow);
  const HomeScreenTileConfig* current = TileConfigOf(configurationToShow);
  if (!next) {
    engine::Log::Error("The popup has no next content to play.", this);
    co_return;
  }
  // Copied before the first wait, to be compared with the member afterwards.
  const int opening = opening_;
  isDownloading = true;
  TileDownloadRequest request = TileDownloadRequest::ForNextEpisodePopup(
      next->internalId, next->contentName, current ? current->internalId : std::string(),
      engine::Ref<engine::Behaviour>(this));
  engine::Ref<NextEpisodePanelLogic> self(this);
  request.onChecked = [self](int i, int n) {
    NextEpisodePanelLogic* popup = self.get();
    // The cast keeps the division in floating point: 1 of 4 gives 0.25, where integers would give
    // 0.
    if (popup && n > 0)
      if (Preloader* bar = popup->preloader.get()) bar->SetProgress(static_cast<float>(i) / n);
  };
  const std::string contentName = next->contentName;
  // Shared because the request and its callbacks are copied; the copy that runs must set the same
  // flag that is read below. It stays false when nothing had to be fetched, and then no completion
  // sound plays.
  auto downloadRan = std::make_shared<bool>(false);
  request.beforeDownload = [self, contentName, downloadRan]() -> engine::Routine {
    *downloadRan = true;
    NextEpisodePanelLogic* popup = self.get();
    if (!popup) return Nothing();
    return popup->PrepareDownload(contentName);
  };
  auto result = std::make_shared<TileDownloadResult>();
  co_await TileDownload::DownloadBundle(request, result);
  downloader.Reset();
  // Home closed the popup meanwhile: the download went on, the choice was made.
  if (opening != opening_) co_return;
  isDownloading = false;
  if (*downloadRan && !result->statusError)
    if (AudioItem* sound = downloadCompletedSound.get()) AudioExtensions::PlaySound(sound, false);
  if (result->statusError || !result->downloaded) {
    CloseWith(NextEpisodePanelResult::Home, false);
    co_return;
  }
  if (next->internalId.empty()) co_return;
  const HomeScreenTileConfig* shown = TileConfigOf(nextConfigurationToShow);
  AnalyticsHelper::RegisterDesignEvent(
      {std::string("EndGamePopup"), std::string("Popup"), std::string("Play"),
       current ? current->EventName() : std::string()});
  // A sceneName of "Farm" gives "FarmMainMenu".
  NextLevelToLoad = (shown ? shown->sceneName : next->sceneName) + "MainMenu";
  CloseWith(NextEpisodePanelResult::PlayNext, false);
}

engine::Routine NextEpisodePanelLogic::PrepareDownload(std::string contentName) {
  SetShown(_playNextButton, false);
  SetShown(_replayButton, false);
  SetShown(_closeButton, false);
  ShowPreloader(true);
  // Can be looked up by name because DownloadBundle() calls GetNew() with the same content name
  // before it runs beforeDownload.
  downloader = Downloader::GetExisting(contentName);
  // DownloadBundle() awaits this routine, so the transfer starts only after the delay.
  co_await engine::RealSeconds(kDownloadDelaySeconds);
}
