/*
 * Builds the home screen in one routine: it loads the configuration, filters and sorts its tiles,
 * checks their packages and then creates the tile objects. A tap passes from OnTileClick through
 * DelayedOpen to OnPanelClosed, which starts a download or opens a scene according to the shared
 * BundleInfo state. Tile objects are thrown away and rebuilt after such steps, so nothing may hold
 * on to one across a rebuild. The flags isOpening, isEnabled and openingScene_ together decide
 * whether a tile tap is accepted, and each path that ends without leaving the screen has to give
 * the input back.
 */
#include "content/gallery/content_gallery_v2.h"

#include <algorithm>
#include <chrono>

#include "content/bundles_data_manager.h"
#include "content/connection_info.h"
#include "content/downloader.h"
#include "content/gallery/content_tile.h"
#include "content/tile_download.h"
#include "engine/anim/animator.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/video/full_screen_movie.h"
#include "frame/audio/audio_extensions.h"
#include "frame/audio/audio_manager.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/localization/analytics_helper.h"
#include "frame/localization/localization.h"
#include "frame/plugin/connection.h"
#include "frame/plugin/file_system_plugin.h"
#include "frame/plugin/media_player_plugin.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"
#include "toolkit/widgets/screen_scaler_fix.h"
#include "toolkit/widgets/ui_window.h"

namespace {

// Serves as the package key and as the name of the asset inside it; OnDestroyCore unloads by the
// same key.
constexpr const char* kConfigKey = "HomeConfig";
constexpr const char* kScrollKey = "LastCarouselScroll";
constexpr float kTapDelay = 0.3f;
constexpr float kLeavesSeconds = 1.5f;
constexpr float kLeavesOutSeconds = 1.25f;

// Without a panel manager nothing is shown and ErrorPanelOpen stays false, so a wait for the panel
// to close ends at once.
void ShowErrorPanel(const std::string& key) {
  if (ErrorPanelManager* panel = ErrorPanelManager::Instance()) panel->ShowErrorPanel(key);
}

bool ErrorPanelOpen() {
  ErrorPanelManager* panel = ErrorPanelManager::Instance();
  return panel && panel->IsOpened();
}

void Trigger(engine::Animator* animator, const char* trigger) {
  if (animator) animator->SetTrigger(trigger);
}

// The particle-effect stand-in of a tile or of the gift button: a child named "Particles".
void HideParticles(engine::SceneObject& object) {
  engine::Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i)
    if (engine::Transform* child = t.GetChild(i); child->sceneObject().name == "Particles")
      child->sceneObject().SetActive(false);
}

}  // namespace

// Fills rows from the left and never goes back to a gap. Widths {1, 2, 1} give columns 0 and 1 in
// row 0, since 1 + 2 still fits three columns, and column 0 in row 1 for the last tile.
ContentGalleryV2::GridLayout ContentGalleryV2::LayoutGrid(const std::vector<int>& widths) {
  GridLayout layout;
  int next = 0;
  int row = 0;
  for (int w : widths) {
    int col;
    if (next + w > kColumns) {
      row += 1;
      col = 0;
    } else {
      col = next;
    }
    next = col + w;
    GridCell cell;
    cell.row = row;
    cell.col = col;
    // The position is the tile's centre, with y running downwards as negative values. A tile of
    // width 1 in row 0, column 0 gets (10 + 230.5, -50 - 250) = (240.5, -300); one of width 2 in
    // column 1 gets x = 471 + 10 + 461 = 942.
    cell.anchoredPosition =
        engine::Vector2(col * (tileWidth + tilePadding) + tilePadding + w * tileWidth / 2,
                        -(row * tileHeight) - tilePaddingTop - tileHeight / 2);
    layout.cells.push_back(cell);
  }
  // The width is 3 * 471 + 10 = 1423 for any list. Two rows give a height of 2 * 500 + 100 = 1100,
  // and an empty list still gets the height of one row, 600.
  layout.containerSize = engine::Vector2(kColumns * (tileWidth + tilePadding) + tilePadding,
                                         (row + 1) * tileHeight + 2 * tilePaddingTop);
  return layout;
}

void ContentGalleryV2::OnStartCore() {
  engine::Screen::RequestFullScreen(true);
  ScreenScalerFix::Instance();
  if (AudioManager* audio = AudioManager::Instance()) audio->EnableMenuMusic(true);
  engine::Time::SetTargetFrameRate(60);
  Tollivar::Localization::StrictMode = false;
  UILayer::OnStartCore();

  // The objects are found by name and component: the container is an Image called "Content", while
  // "Tiles" carries both the animator and the scroll view. Renaming them in the scene leaves these
  // references empty, which the later code tolerates by skipping its work on them.
  for (auto* image : GetComponentsInChildren<engine::ui::Image>(true))
    if (image->sceneObject().name == "Content") {
      tilesContainer = &image->sceneObject();
      break;
    }
  for (auto* animator : GetComponentsInChildren<engine::Animator>(true))
    if (animator->sceneObject().name == "Tiles") {
      tilesAnimator = animator;
      break;
    }
  for (auto* scroll : GetComponentsInChildren<engine::ui::ScrollRect>(true))
    if (scroll->sceneObject().name == "Tiles") {
      tilesScrollRect = scroll;
      break;
    }

  lastCarouselPosition = engine::Prefs::GetFloat(kScrollKey, 0);
  onScreenTiles.clear();

  // Runs on after this method returns, so the gallery has neither configuration nor tiles until
  // the routine gets there.
  StartRoutine(DownloadAssetBundle(kConfigKey, "Scenes/HomeScreen/Config"));
  if (engine::ui::Button* gift = specialGiftBtn.get()) {
    engine::Ref<ContentGalleryV2> self(this);
    gift->onClick.Add(*this, [self] {
      if (ContentGalleryV2* gallery = self.get()) gallery->OnSpecialGiftClick();
    });
  }
}

void ContentGalleryV2::OnUpdateCore() {
  UILayer::OnUpdateCore();
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  // One press must not stack dialogs: the key is ignored while the quit panel, an error panel or
  // another window is open.
  if (isQuitPopupOpen || ErrorPanelOpen() || UIWindow::IsWindowOpen()) return;
  UIWindow* panel = quitPanel.get();
  // Tested before the flag is set; with no panel there would be no callback to clear it, and the
  // back key would stay dead.
  if (!panel) return;
  isQuitPopupOpen = true;
  engine::Ref<ContentGalleryV2> self(this);
  panel->OpenPanel([self](bool quit) {
    // The gallery may be gone when the answer arrives. The analytics event is sent regardless, but
    // quitting and clearing the flag need the gallery.
    ContentGalleryV2* gallery = self.get();
    if (quit) {
      AnalyticsHelper::RegisterDesignEvent({std::string("MainMenu"), std::string("Quit"),
                                            std::string("Yes")});
      if (gallery) gallery->StartRoutine(gallery->CloseApplication());
    } else {
      AnalyticsHelper::RegisterDesignEvent({std::string("MainMenu"), std::string("Quit"),
                                            std::string("No")});
    }
    if (gallery) gallery->isQuitPopupOpen = false;
  });
}

void ContentGalleryV2::OnDestroyCore() {
  StoreScroll();
  BundlesManager::Instance().Unload(kConfigKey, true);
  // The raw pointer points into the asset that configAsset_ holds, so it is cleared before that
  // reference is dropped.
  configuration = nullptr;
  configAsset_.reset();
}

void ContentGalleryV2::StoreScroll() {
  if (engine::ui::ScrollRect* scroll = tilesScrollRect.get())
    engine::Prefs::SetFloat(kScrollKey, scroll->verticalNormalizedPosition());
}

std::string ContentGalleryV2::GetConnectionUrl() const {
  const ConnectionInfo* info = connectionInfo ? connectionInfo->Get<ConnectionInfo>() : nullptr;
  return ConnectionInfo::GetConnectionUrl(info);
}

// The gift's configuration sits in a ContentTile on the button itself, not in the home
// configuration's list; a missing button or component gives null.
TileConfigAsset ContentGalleryV2::GiftConfiguration() const {
  engine::ui::Button* gift = specialGiftBtn.get();
  ContentTile* tile = gift ? gift->GetComponent<ContentTile>() : nullptr;
  return tile ? tile->configuration : nullptr;
}

engine::Routine ContentGalleryV2::DownloadAssetBundle(std::string assetName, std::string) {
  if (engine::SceneObject* loading = loadingProgressObject.get()) loading->SetActive(true);
  BundlesManager& manager = BundlesManager::Instance();
  const std::string url = GetConnectionUrl();
  engine::Log::Info("Content URL: " + url);
  // The address has to be in place before the load below asks the manager for the package.
  manager.SetBaseUrl(url);
  manager.SetVerbose(verbose);
  co_await BundlesManager::LoadAssetBundle(assetName, engine::Ref<engine::Behaviour>(this), false);

  std::shared_ptr<engine::AssetBundle> bundle = manager.GetAssetBundle(assetName);
  std::shared_ptr<engine::DataAsset> asset =
      bundle ? bundle->LoadAsset<engine::DataAsset>(assetName) : nullptr;
  HomeScreenConfig* config = asset ? asset->Get<HomeScreenConfig>() : nullptr;
  // Covers a missing package, a missing asset and an asset of another type alike. The home screen
  // cannot work without its configuration, so the app quits once the error panel is closed.
  if (!config) {
    engine::Log::Error("The home configuration '" + assetName + "' could not be loaded.", this);
    ShowErrorPanel("InternetConnectionRequired");
    co_await engine::While(ErrorPanelOpen);
    co_await CloseApplication();
    co_return;
  }
  // Keeps the asset alive for as long as configuration points into it.
  configAsset_ = asset;
  configuration = config;

  std::vector<TileConfigAsset>& content = configuration->content;
  // Entries without a configuration go first, because the comparison below and InstantiateTiles
  // dereference the result of TileConfigOf unchecked.
  content.erase(std::remove_if(content.begin(), content.end(),
                               [](const TileConfigAsset& t) { return !TileConfigOf(t); }),
                content.end());
  // Stable, so tiles with equal order keep their sequence from the configuration: orders 2, 1a, 1b
  // become 1a, 1b, 2.
  std::stable_sort(content.begin(), content.end(),
                   [](const TileConfigAsset& a, const TileConfigAsset& b) {
                     return TileConfigOf(a)->order < TileConfigOf(b)->order;
                   });
  content.erase(std::remove_if(content.begin(), content.end(),
                               [](const TileConfigAsset& t) {
                                 return TileConfigOf(t)->contentType == ContentType::Bundle;
                               }),
                content.end());

  // The gift joins a copy of the list: its packages are checked like a tile's, but it gets no
  // place in the grid.
  std::vector<TileConfigAsset> checked = content;
  if (TileConfigAsset gift = GiftConfiguration(); TileConfigOf(gift)) checked.push_back(gift);
  for (const TileConfigAsset& tile : checked)
    BundleInfoMemoryCache::AddIfMissing(TileConfigOf(tile)->internalId);

  // The tiles are created after the checks, so the loading object stays visible until the package
  // states have been gone through.
  co_await FillContentDownloadedInfo(checked);
  InstantiateTiles(true);
  if (engine::SceneObject* loading = loadingProgressObject.get()) loading->SetActive(false);
}

engine::Routine ContentGalleryV2::FillContentDownloadedInfo(std::vector<TileConfigAsset> tiles) {
  for (const TileConfigAsset& tile : tiles) {
    const HomeScreenTileConfig* config = TileConfigOf(tile);
    if (!config) continue;
    BundleInfo& info = BundleInfoMemoryCache::Get(config->internalId);
    // A provisional value; the outcome of the check replaces it below.
    info.SetIsDownloaded(true);
    // A routine hands nothing back to its awaiter here, so the results travel through shared
    // objects that both sides keep alive across the wait.
    auto statuses = std::make_shared<std::vector<DownloadStatus>>();
    auto failed = std::make_shared<bool>(false);
    co_await CheckBundleDownloadStatus(tile, statuses, failed);
    // The check has loaded the home screen again; this one is going.
    if (*failed) co_return;
    // All packages must be cached: {cached, not cached} gives false. An empty list also counts as
    // not downloaded, which the loop alone would have taken as true.
    bool downloaded = !statuses->empty();
    for (const DownloadStatus& status : *statuses) downloaded = downloaded && status.IsCached;
    BundleInfo& after = BundleInfoMemoryCache::Get(config->internalId);
    after.SetIsDownloaded(downloaded);
    after.SetIsDownloading(false);
  }
}

// Appends to out the statuses that are not null and reports through failed whether the check
// itself went wrong. A tile without a configuration leaves both untouched.
engine::Routine ContentGalleryV2::CheckBundleDownloadStatus(
    TileConfigAsset tile, std::shared_ptr<std::vector<DownloadStatus>> out,
    std::shared_ptr<bool> failed) {
  const HomeScreenTileConfig* config = TileConfigOf(tile);
  if (!config) co_return;
  TileDownloadRequest request = TileDownloadRequest::ForGallery(
      config->internalId, config->contentName, engine::Ref<engine::Behaviour>(this));
  auto result = std::make_shared<TileDownloadResult>();
  co_await TileDownload::CheckBundleDownloadStatus(request, result);
  for (const auto& status : result->statuses)
    if (status) out->push_back(*status);
  *failed = result->statusError;
}

// Replaces the whole set of tiles, and is called again after a tap or a download. It needs a list
// without null configurations, as DownloadAssetBundle leaves it.
void ContentGalleryV2::InstantiateTiles(bool) {
  if (!configuration) return;
  for (const auto& ref : onScreenTiles)
    if (engine::SceneObject* old = ref.get()) {
      // Detached first, so that the old tiles are out of the container before the new ones come
      // in, whenever the destruction takes effect.
      old->transform().SetParent(nullptr, false);
      engine::Destroy(old);
    }
  const std::vector<TileConfigAsset>& content = configuration->content;
  // One slot per content entry, so index i means the same in content, layout.cells and
  // onScreenTiles; a tile that could not be created leaves its slot empty.
  onScreenTiles.assign(content.size(), engine::Ref<engine::SceneObject>());
  engine::SceneObject* container = tilesContainer.get();

  std::vector<int> widths;
  widths.reserve(content.size());
  for (const TileConfigAsset& t : content) widths.push_back(TileConfigOf(t)->tileWidth);
  const GridLayout layout = LayoutGrid(widths);

  engine::Ref<ContentGalleryV2> self(this);
  for (size_t i = 0; i < content.size() && tilePrefab; ++i) {
    const TileConfigAsset& tileAsset = content[i];
    const HomeScreenTileConfig* config = TileConfigOf(tileAsset);
    engine::SceneObject* tile =
        engine::Instantiate(tilePrefab, container ? &container->transform() : nullptr, false);
    if (!tile) continue;
    // Named after the content, so that scripts and tools can tell the tiles apart.
    tile->name = "Tile_" + config->internalId;
    onScreenTiles[i] = tile;
    if (auto* contentTile = tile->GetComponent<ContentTile>())
      contentTile->configuration = tileAsset;
    if (auto* rect = tile->GetComponent<engine::ui::RectTransform>()) {
      rect->SetAnchoredPosition(layout.cells[i].anchoredPosition);
      const engine::Vector2 size = rect->sizeDelta();
      // This tileWidth is the configuration's number of columns, not the class constant in
      // container units. A prefab 461 wide becomes 922 for a tile of two columns.
      rect->SetSizeDelta(engine::Vector2(size.x * config->tileWidth, size.y));
    }
    if (auto* image = tile->GetComponent<engine::ui::Image>())
      image->sprite = config->contentBannerUnlocked;
    if (auto* label = tile->GetComponentInChildren<engine::ui::Text>(true))
      label->text = Tollivar::Localization::GetLocalizedString(config->contentName);
    HideParticles(*tile);
    if (auto* button = tile->GetComponent<engine::ui::Button>()) {
      engine::Ref<engine::SceneObject> tileRef(tile);
      // The handler holds references it tests and its own copy of the configuration, since the
      // tile or the gallery may be gone by the time it uses them.
      button->onClick.Add(*this, [self, tileRef, tileAsset] {
        if (engine::SceneObject* t = tileRef.get())
          Trigger(t->GetComponent<engine::Animator>(), "Pressed");
        ContentGalleryV2* gallery = self.get();
        if (!gallery) return;
        gallery->OnTileClick(tileAsset);
        AudioExtensions::PlaySound(gallery, false);
      });
    }
  }

  if (container)
    if (auto* rect = container->GetComponent<engine::ui::RectTransform>())
      rect->SetSizeDelta(layout.containerSize);
  Trigger(tilesAnimator.get(), "Enter");
  if (engine::ui::Button* gift = specialGiftBtn.get()) {
    if (engine::Transform* parent = gift->transform().parent())
      Trigger(parent->sceneObject().GetComponent<engine::Animator>(), "Enter");
    const HomeScreenTileConfig* giftConfig = TileConfigOf(GiftConfiguration());
    if (auto* image = gift->GetComponent<engine::ui::Image>(); image && giftConfig)
      image->sprite = giftConfig->contentBannerUnlocked;
    HideParticles(gift->sceneObject());
  }
}

void ContentGalleryV2::OnTileClick(const TileConfigAsset& tile) {
  const HomeScreenTileConfig* config = TileConfigOf(tile);
  // Refuses a tap while another is being handled or a scene is being opened. Both flags are set
  // before the delay starts, so a quick second tap within it is dropped.
  if (isOpening || !isEnabled || !config) return;
  lastClickedConfig = tile;
  isOpening = true;
  isEnabled = false;
  std::string name = config->EventName();
  AnalyticsHelper::RegisterDesignEvent({std::string("MainMenu"), std::string("TapTile"), name});
  StartRoutine(DelayedOpen(tile));
}

// Decides after the 0.3 seconds, from the download state at that moment. If the packages are still
// on their way the tap ends here and input comes back; otherwise OnPanelClosed carries on.
engine::Routine ContentGalleryV2::DelayedOpen(TileConfigAsset tile) {
  co_await engine::Seconds(kTapDelay);
  const HomeScreenTileConfig* config = TileConfigOf(tile);
  BundleInfo& info = BundleInfoMemoryCache::Get(config->internalId);
  if (!info.IsDownloaded() && info.IsDownloading()) {
    isEnabled = true;
    isOpening = false;
    co_return;
  }
  OnPanelClosed(true);
}

// Works on lastClickedConfig, so OnTileClick must have stored it. A true result downloads missing
// packages or opens the scene; false, or a content without a scene name, just rebuilds the tiles
// and enables input.
void ContentGalleryV2::OnPanelClosed(bool result) {
  isOpening = false;
  if (!result) {
    isEnabled = true;
    InstantiateTiles(false);
    return;
  }
  const HomeScreenTileConfig* config = TileConfigOf(lastClickedConfig);
  if (!config) {
    isEnabled = true;
    return;
  }
  BundleInfo& info = BundleInfoMemoryCache::Get(config->internalId);
  if (!info.IsDownloaded()) {
    // The download runs in the background, so input is given back at once and other tiles can be
    // tapped meanwhile.
    StartRoutine(DownloadBundle(lastClickedConfig));
    isEnabled = true;
    InstantiateTiles(false);
  } else if (!config->sceneName.empty()) {
    // This branch leaves isEnabled false: the screen is about to be replaced, and OpenEpisodeAsync
    // restores input if the load fails.
    StoreScroll();
    engine::Prefs::SetInt(config->internalId + "_Opened", 1);
    info.SetIsNewContent(false);
    // The scene's name is built from the configuration's, so "Farm" opens "FarmMainMenu".
    StartRoutine(OpenEpisodeAsync(config->sceneName + "MainMenu"));
    InstantiateTiles(false);
  } else {
    isEnabled = true;
    InstantiateTiles(false);
  }
}

// Covers the screen with leaves for 1.5 seconds before it asks for the scene. On success the flags
// stay as they are, since the new scene takes over.
engine::Routine ContentGalleryV2::OpenEpisodeAsync(std::string levelToLoad) {
  openingScene_ = true;
  Trigger(tilesAnimator.get(), "Exit");
  if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) {
    leaves->sceneObject().SetActive(true);
    leaves->StartSpawning(true);
  }
  co_await engine::Seconds(kLeavesSeconds);
  std::shared_ptr<engine::SceneLoadOperation> load =
      engine::SceneManager::LoadSceneAsync(levelToLoad);
  while (load && !load->isDone()) co_await engine::NextFrame();
  // A null operation counts as a failed load too.
  if (load && !load->failed()) co_return;
  // The scene could not be loaded: uncover the gallery and let the child go on.
  engine::Log::Error("The scene '" + levelToLoad + "' could not be opened.", this);
  openingScene_ = false;
  if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) leaves->StopSpawning();
  Trigger(tilesAnimator.get(), "Enter");
  // The leaves move in game time, which the panel stops: they leave first.
  co_await engine::Seconds(kLeavesOutSeconds);
  // Input returns after the leaves have had their 1.25 seconds, so no tile can be tapped under
  // them.
  isEnabled = true;
  ShowErrorPanel("ErrorMessage");
}

engine::Routine ContentGalleryV2::DownloadBundle(TileConfigAsset tileConfiguration) {
  const HomeScreenTileConfig* config = TileConfigOf(tileConfiguration);
  if (!config) co_return;
  // Copied, so that the callbacks below depend on neither the configuration nor the gallery; they
  // reach the state through the id.
  const std::string id = config->internalId;
  TileDownloadRequest request = TileDownloadRequest::ForGallery(
      config->internalId, config->contentName, engine::Ref<engine::Behaviour>(this));
  request.setDownloading = [id](bool on) { BundleInfoMemoryCache::Get(id).SetIsDownloading(on); };
  request.setDownloaded = [id] { BundleInfoMemoryCache::Get(id).SetIsDownloaded(true); };
  auto result = std::make_shared<TileDownloadResult>();
  co_await TileDownload::DownloadBundle(request, result);
  BundleInfo& info = BundleInfoMemoryCache::Get(id);
  info.SetIsDownloading(false);
  // A failed download clears the downloading mark and nothing else, so the next tap can try again.
  if (!result->downloaded) co_return;
  info.SetIsDownloaded(true);
  // Has to precede the search below: the rebuild destroys the old tile objects, and an animation
  // started on one of them would be lost.
  InstantiateTiles(false);
  for (const auto& ref : onScreenTiles)
    if (engine::SceneObject* tile = ref.get())
      if (auto* contentTile = tile->GetComponent<ContentTile>())
        if (contentTile->configuration == tileConfiguration) contentTile->DoDownloadedAnimation();
}

// Shares DownloadBundle with the tiles but skips their delay and flags. A tap starts the download,
// does nothing while it runs, and plays the video once the packages are there.
void ContentGalleryV2::OnSpecialGiftClick() {
  AudioExtensions::PlaySound(this, false);
  engine::Prefs::SetInt("SpecialGiftEnabled", 1);
  TileConfigAsset gift = GiftConfiguration();
  const HomeScreenTileConfig* config = TileConfigOf(gift);
  if (!config) return;
  BundleInfo& info = BundleInfoMemoryCache::Get(config->internalId);
  if (info.IsDownloading()) {
    // nothing more
  } else if (info.IsDownloaded()) {
    engine::Prefs::SetInt(config->internalId + "_Opened", 1);
    if (engine::ui::Button* button = specialGiftBtn.get()) HideParticles(button->sceneObject());
    StartRoutine(PlayGiftVideo());
  } else {
    StartRoutine(DownloadBundle(gift));
  }
  // A tap being handled or a scene being opened keeps the gallery's input off.
  if (!isOpening && !openingScene_) isEnabled = true;
}

engine::Routine ContentGalleryV2::PlayGiftVideo() {
  // A second tap finds the flag set and ends here. Each later exit of this routine must clear it,
  // or the video could not be played again.
  if (playingVideo) co_return;
  playingVideo = true;
  // Installed before PlayVideo is called further down, so that the plug-in has this implementation
  // to play with.
  Tollivar::MediaPlayerPlugin::PlayVideoImpl = [](const std::string& url) {
    engine::Log::Info("Play video impl: " + url);
    engine::FullScreenMovie::Play(url, engine::Color(1, 1, 1, 0));
  };
  co_await engine::Seconds(0.5f);
  std::optional<std::string> cached = BundlesManager::Instance().GetAssetBundleCachedPath("Gift01");
  if (!cached) {
    playingVideo = false;
    co_return;
  }
  // The full path arrives asynchronously and is awaited frame by frame; without an operation the
  // playing is skipped, but the flag is still cleared.
  auto path = Tollivar::IO::FileSystemPlugin::GetFullPath(*cached, false);
  while (path && !path->Done()) co_await engine::NextFrame();
  if (path) Tollivar::MediaPlayerPlugin::PlayVideo(path->Result());
  // Holds the flag for another second, so taps right after the start do not launch the video
  // twice.
  co_await engine::Seconds(1);
  playingVideo = false;
}

// Leaves a second for the tiles' exit animation before quitting. Both the quit dialog and a failed
// configuration load end here.
engine::Routine ContentGalleryV2::CloseApplication() {
  Trigger(tilesAnimator.get(), "Exit");
  co_await engine::Seconds(1);
  engine::Application::Quit();
}
