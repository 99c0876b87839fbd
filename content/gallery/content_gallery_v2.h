// ContentGalleryV2: the home screen. It loads the home configuration from the package
// "HomeConfig", lays one tile per content out in a vertically scrolling grid of three
// columns, and knows for every tile whether its packages are on the device. A tap on a
// downloaded tile opens the content's scene; a tap on any other tile downloads its packages
// in the background, after which the tile blinks. The gift button beside the grid downloads
// and plays a gift video, and the back key asks whether to quit.
//
// The tile states (BundleInfoMemoryCache) and running downloads outlive the screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/bundles_manager.h"
#include "content/home_screen_config.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/time/routine.h"
#include "toolkit/widgets/ui_layer.h"

namespace engine {
class Animator;
class DataAsset;
class SceneObject;
class Template;
namespace ui {
class Button;
class ScrollRect;
}  // namespace ui
}  // namespace engine
class LoadingLeavesBehaviourUI;
class UIWindow;

class ContentGalleryV2 : public UILayer {
 public:
  // In units of the tiles' container.
  static constexpr float tileWidth = 461;
  static constexpr float tileHeight = 500;
  static constexpr float tilePadding = 10;
  static constexpr float tilePaddingTop = 50;
  static constexpr int kColumns = 3;

  // Where each tile of a list of widths (in columns) goes, and the container's size.
  struct GridCell {
    int row = 0;
    int col = 0;
    engine::Vector2 anchoredPosition;
  };
  struct GridLayout {
    std::vector<GridCell> cells;
    engine::Vector2 containerSize;
  };
  static GridLayout LayoutGrid(const std::vector<int>& widths);

  // Scene fields.
  std::shared_ptr<engine::Template> tilePrefab;
  engine::Ref<engine::SceneObject> loadingProgressObject;
  engine::Ref<UIWindow> quitPanel;
  std::shared_ptr<engine::DataAsset> connectionInfo;
  bool verbose = true;
  engine::Ref<LoadingLeavesBehaviourUI> loadingLeaves;
  engine::Ref<engine::ui::Button> specialGiftBtn;

  // Kept by the gallery.
  HomeScreenConfig* configuration = nullptr;
  float lastCarouselPosition = 0;
  engine::Ref<engine::Animator> tilesAnimator;
  engine::Ref<engine::ui::ScrollRect> tilesScrollRect;
  engine::Ref<engine::SceneObject> tilesContainer;
  std::vector<engine::Ref<engine::SceneObject>> onScreenTiles;
  TileConfigAsset lastClickedConfig;
  bool isOpening = false;
  bool isQuitPopupOpen = false;
  bool playingVideo = false;

  void OnStartCore() override;
  void OnUpdateCore() override;
  void OnDestroyCore() override;

  std::string GetConnectionUrl() const;
  engine::Routine DownloadAssetBundle(std::string assetName, std::string assetPath);
  // Sets IsDownloaded of each tile from the status of its packages. Ends early (after the
  // error panel, with the home screen loaded again) when the catalogue lacks a package.
  engine::Routine FillContentDownloadedInfo(std::vector<TileConfigAsset> tiles);
  engine::Routine CheckBundleDownloadStatus(TileConfigAsset tile,
                                            std::shared_ptr<std::vector<DownloadStatus>> out,
                                            std::shared_ptr<bool> failed);
  void InstantiateTiles(bool playIntroAnimation);
  void OnTileClick(const TileConfigAsset& configuration);
  engine::Routine DelayedOpen(TileConfigAsset configuration);
  void OnPanelClosed(bool result);
  engine::Routine OpenEpisodeAsync(std::string levelToLoad);
  engine::Routine DownloadBundle(TileConfigAsset tileConfiguration);
  void OnSpecialGiftClick();
  engine::Routine PlayGiftVideo();
  engine::Routine CloseApplication();

  // The gift button's tile configuration, or null.
  TileConfigAsset GiftConfiguration() const;
  // True from a tile's scene being asked for until that load failed (or the scene went).
  bool isOpeningScene() const { return openingScene_; }

 private:
  void StoreScroll();
  // The gallery's engine objects live as long as it does; its routines stop with it.
  std::shared_ptr<engine::DataAsset> configAsset_;
  bool openingScene_ = false;
};
