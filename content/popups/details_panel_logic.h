// DetailsPanelLogic: the details popup of one content. It shows the content's title and
// description, a slideshow of its preview pictures with one indicator dot per picture, the
// credits and optionally an instructions page, and closes with true when the child asked to
// play (tutorialRequested telling which play button) or with false when the child went back.
#pragma once

#include <memory>
#include <vector>

#include "content/popups/host_popups.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"

class Preloader;
namespace engine {
class SceneObject;
class Template;
namespace ui {
class Button;
class Image;
class RectTransform;
class Scrollbar;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine

class DetailsPanelLogic : public DetailsPopupBase {
 public:
  enum class PanelMenu { Info = 0, Instruction = 1, Credits = 2 };
  static constexpr float kSlideSeconds = 3;

  // Scene fields.
  std::shared_ptr<engine::Template> instructionsContentPrefab;
  engine::Ref<engine::ui::RectTransform> infoPanel;
  engine::Ref<engine::ui::RectTransform> creditsPanel;
  engine::Ref<engine::ui::RectTransform> instructionPanel;
  engine::Ref<Preloader> preloader;

  // Children found by name at start.
  engine::Ref<engine::SceneObject> loading;
  engine::Ref<engine::ui::Image> iconSpriteRenderer;
  engine::Ref<engine::ui::Image> bundleLogo;
  engine::Ref<engine::ui::Text> tileTextRenderer;
  engine::Ref<engine::ui::Text> descriptionTextRenderer;
  engine::Ref<engine::ui::Scrollbar> descriptionVerticalScrollbar;
  engine::Ref<engine::ui::Text> credTitle;
  engine::Ref<engine::ui::Text> credText1;
  engine::Ref<engine::ui::Text> credText2;
  engine::Ref<engine::ui::Text> credText3;
  engine::Ref<engine::ui::Button> _playButton;
  engine::Ref<engine::ui::Button> _backButton;
  engine::Ref<engine::ui::Button> _iconButton;
  engine::Ref<engine::ui::Button> _creditsButton;
  engine::Ref<engine::ui::Button> _infoButton;
  engine::Ref<engine::ui::Button> _instructionButton;
  std::vector<engine::Ref<engine::ui::Toggle>> imageIndex;

  // State.
  TileConfigAsset configurationToShow;
  bool inGame = false;
  bool started = false;
  PanelMenu currentPanel = PanelMenu::Info;
  int currentIconIndex = 0;
  bool skipCicleIcon = false;

  void OnStartCore() override;
  void OnUpdateCore() override;
  bool CanClose() override { return true; }
  using UIWindow::OpenPanel;
  void OpenPanel(ClosedCallback onPanelClosedCallback, TileConfigAsset configuration,
                 bool inGame);
  void OpenFor(ClosedCallback callback, const HostTileConfig& tile, bool inGame) override;
  void ClosePanel() override;

  void RefreshPanelWidgets();
  void SetupPanelView(PanelMenu panel);
  engine::Routine CicleIcons();
  void MoveNextIconPreview();
  void OnPlayButtonClick(bool tutorialRequested);
  void OnBackTapped();
  engine::Routine CheckBundlesToDownload();

 private:
  const HomeScreenTileConfig* Config() const { return TileConfigOf(configurationToShow); }
  bool PlayableType() const;
  void SendEvent(const char* action);
  void ShowPreloader(bool shown);
  engine::RoutineHandle slideshow_;
};
