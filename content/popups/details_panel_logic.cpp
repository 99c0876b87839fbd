/*
 * Drives the popup from opening to result. OnStartCore finds the widgets by name and binds the
 * buttons, while OpenPanel stores the configuration, starts the slideshow and selects the Info
 * tab. Either may come first: RefreshPanelWidgets does nothing until both the widgets and a
 * configuration are there, and OnStartCore repeats the setup at its end. The slideshow and the
 * icon button share currentIconIndex and skipCicleIcon. Play and Back set dialogResult and then
 * call ClosePanel, which also stops the slideshow.
 */
#include "content/popups/details_panel_logic.h"

#include <algorithm>

#include "content/downloader.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/text/text_case.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/localization/analytics_helper.h"
#include "frame/localization/localization.h"
#include "toolkit/widgets/preloader.h"

namespace {

// Accepts null and leaves an object alone that is already in the wanted state, so callers can
// apply the whole layout again at no cost.
void SetShown(engine::SceneObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
  if (C* c = component.get()) SetShown(&c->sceneObject(), shown);
}

void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
  if (engine::ui::Text* t = label.get()) t->text = text;
}

}  // namespace

void DetailsPanelLogic::OnStartCore() {
  DetailsPopupBase::OnStartCore();
  ErrorPanelManager::Instance();
  tutorialRequested = false;
  // Has to be set before the refresh at the end of this method, which returns at once while it is
  // false.
  started = true;

  loading = [&]() -> engine::SceneObject* {
    for (engine::Transform* t : GetComponentsInChildren<engine::Transform>(true))
      if (t->sceneObject().name == "DetailsLoading") return &t->sceneObject();
    return nullptr;
  }();
  iconSpriteRenderer = FindBelow<engine::ui::Image>("PreviewIcon");
  bundleLogo = FindBelow<engine::ui::Image>("BundleLogo");
  tileTextRenderer = FindBelow<engine::ui::Text>("TileTitle");
  descriptionTextRenderer = FindBelow<engine::ui::Text>("Description");
  descriptionVerticalScrollbar = FindBelow<engine::ui::Scrollbar>("Scrollbar Vertical");
  credTitle = FindBelow<engine::ui::Text>("CredTitle");
  credText1 = FindBelow<engine::ui::Text>("CredColumn1");
  credText2 = FindBelow<engine::ui::Text>("CredColumn2");
  credText3 = FindBelow<engine::ui::Text>("CredColumn3");
  _playButton = FindButtonBelow("Play");
  _backButton = FindButtonBelow("Back");
  _iconButton = FindButtonBelow("PreviewIcon");
  _creditsButton = FindButtonBelow("CreditsBtn");
  _infoButton = FindButtonBelow("InfoBtn");
  _instructionButton = FindButtonBelow("InstructionBtn");
  SetShown(_instructionButton, showInstructionButton);

  if (instructionsContentPrefab && instructionPanel)
    engine::Instantiate(instructionsContentPrefab, &instructionPanel->transform(), false);

  std::vector<engine::ui::Toggle*> toggles = GetComponentsInChildren<engine::ui::Toggle>(true);
  // A dot's position in this order is the index of the picture it stands for, so the object names
  // decide the mapping. They compare as text: "Dot10" would come before "Dot2". Equal names keep
  // the order in which they were found.
  std::stable_sort(toggles.begin(), toggles.end(), [](engine::ui::Toggle* a, engine::ui::Toggle* b) {
    return a->sceneObject().name < b->sceneObject().name;
  });
  imageIndex.clear();
  for (engine::ui::Toggle* toggle : toggles) {
    toggle->SetIsOnWithoutNotify(false);
    imageIndex.emplace_back(toggle);
  }
  ShowPreloader(false);

  engine::Ref<DetailsPanelLogic> self(this);
  // A button the scene lacks is skipped. The listener holds a Ref and checks it on each click
  // instead of relying on a captured this.
  auto bind = [&](const engine::Ref<engine::ui::Button>& button, std::function<void(DetailsPanelLogic&)> action) {
    if (engine::ui::Button* b = button.get())
      b->onClick.Add(*this, [self, action] {
        if (DetailsPanelLogic* popup = self.get()) action(*popup);
      });
  };
  bind(_iconButton, [](DetailsPanelLogic& p) {
    // The tap moves on by itself and makes the slideshow pass over its next step. The chosen
    // picture therefore stays between 3 and 6 s, depending on how far the current wait has run.
    p.skipCicleIcon = true;
    p.MoveNextIconPreview();
  });
  bind(_playButton, [](DetailsPanelLogic& p) { p.OnPlayButtonClick(false); });
  bind(_backButton, [](DetailsPanelLogic& p) { p.OnBackTapped(); });
  bind(_infoButton, [](DetailsPanelLogic& p) { p.SetupPanelView(PanelMenu::Info); });
  bind(_instructionButton, [](DetailsPanelLogic& p) {
    // Without an instructions page this button starts the content instead, with tutorialRequested
    // set to true.
    if (p.instructionsContentPrefab)
      p.SetupPanelView(PanelMenu::Instruction);
    else
      p.OnPlayButtonClick(true);
  });
  bind(_creditsButton, [](DetailsPanelLogic& p) { p.SetupPanelView(PanelMenu::Credits); });
  // The first opening came before the buttons were known: its tabs are set up now.
  if (Config()) SetupPanelView(currentPanel);
  RefreshPanelWidgets();
}

void DetailsPanelLogic::OnUpdateCore() {
  DetailsPopupBase::OnUpdateCore();
  // Escape takes the same path as the back button: from another tab it first returns to Info, and
  // only from Info does it close the popup. isEnabled is false once Back has closed it, until the
  // next opening.
  if (isEnabled && IsOpened() && engine::Input::GetKeyDown(engine::KeyCode::Escape))
    OnBackTapped();
}

void DetailsPanelLogic::ShowPreloader(bool shown) {
  if (Preloader* bar = preloader.get()) SetShown(&bar->sceneObject(), shown);
}

// Decides whether the play button and the tabs appear. A missing configuration counts as not
// playable.
bool DetailsPanelLogic::PlayableType() const {
  const HomeScreenTileConfig* config = Config();
  return config && config->contentType != ContentType::ComingSoon &&
         config->contentType != ContentType::Bundle;
}

void DetailsPanelLogic::OpenFor(ClosedCallback callback, const HostTileConfig& tile,
                                bool inGameFlag) {
  OpenPanel(std::move(callback), tile.Resolve(), inGameFlag);
}

void DetailsPanelLogic::OpenPanel(ClosedCallback onPanelClosedCallback,
                                  TileConfigAsset configuration, bool inGameFlag) {
  UIWindow::OpenPanel(std::move(onPanelClosedCallback));
  // One slideshow per opening: a second opening replaces the first one's.
  if (slideshow_) StopRoutine(slideshow_);
  // The routine can start before the new configuration is stored because it begins with a wait and
  // reads the configuration only afterwards.
  slideshow_ = StartRoutine(CicleIcons());
  // Reset before the refresh below, which picks the picture and the lit dot by this index; the
  // previous content may have left it at a later picture.
  currentIconIndex = 0;
  ShowPreloader(false);
  tutorialRequested = false;
  configurationToShow = std::move(configuration);
  inGame = inGameFlag;
  isEnabled = true;
  SetupPanelView(PanelMenu::Info);
  RefreshPanelWidgets();
  const HomeScreenTileConfig* config = Config();
  // If this content is already downloading, the popup does not wait for the child: on the next
  // frame the routine closes it with a true result, as the play button does.
  if (config && Downloader::IsDownloading(config->contentName)) StartRoutine(CheckBundlesToDownload());
}

void DetailsPanelLogic::ClosePanel() {
  if (slideshow_) StopRoutine(slideshow_);
  // The handle is emptied so that the next opening does not try to stop a routine that has already
  // been stopped.
  slideshow_ = engine::RoutineHandle();
  DetailsPopupBase::ClosePanel();
}

void DetailsPanelLogic::RefreshPanelWidgets() {
  const HomeScreenTileConfig* config = Config();
  if (!started || !config) return;
  SetShown(bundleLogo, config->contentType == ContentType::Bundle);
  SetText(tileTextRenderer, engine::ToUpperInvariant(
                                Tollivar::Localization::GetLocalizedString(config->contentName)));
  SetText(descriptionTextRenderer,
          Tollivar::Localization::GetLocalizedString(config->contentDescription));
  if (engine::ui::Scrollbar* bar = descriptionVerticalScrollbar.get()) bar->SetValue(1);
  SetShown(loading.get(), false);
  SetText(credTitle, config->creditsTitle);
  SetText(credText1, config->credits1);
  SetText(credText2, config->credits2);
  SetText(credText3, config->credits3);
  SetShown(_playButton, PlayableType() && !inGame);
  // The slideshow's next step is passed over, so after an opening the first picture stays for two
  // waits, 6 s, instead of 3.
  skipCicleIcon = true;

  const int pictures = static_cast<int>(config->contentPreview.size());
  // With no pictures, or an index outside the list, the icon gets a null sprite and all dots are
  // hidden and unlit.
  const bool withPicture = pictures > 0 && currentIconIndex >= 0 && currentIconIndex < pictures;
  if (engine::ui::Image* icon = iconSpriteRenderer.get())
    icon->sprite = withPicture ? config->contentPreview[currentIconIndex] : nullptr;
  for (size_t i = 0; i < imageIndex.size(); ++i) {
    engine::ui::Toggle* dot = imageIndex[i].get();
    if (!dot) continue;
    // A single picture needs no dots. With 3 pictures and 5 dots in the scene, dots 0 to 2 are
    // shown and the other two hidden.
    const bool shown = withPicture && pictures >= 2 && static_cast<int>(i) < pictures;
    dot->SetIsOnWithoutNotify(withPicture && static_cast<int>(i) == currentIconIndex);
    SetShown(&dot->sceneObject(), shown);
  }
}

// Shows one page, hides the other two and makes the button of the open page inert. It touches only
// widgets that exist, so OpenPanel may call it before start; the chosen tab is kept in
// currentPanel for the second call.
void DetailsPanelLogic::SetupPanelView(PanelMenu panel) {
  currentPanel = panel;
  if (engine::ui::Button* b = _infoButton.get()) b->interactable = panel != PanelMenu::Info;
  if (engine::ui::Button* b = _instructionButton.get())
    b->interactable = panel != PanelMenu::Instruction;
  if (engine::ui::Button* b = _creditsButton.get()) b->interactable = panel != PanelMenu::Credits;
  SetShown(infoPanel, panel == PanelMenu::Info);
  SetShown(creditsPanel, panel == PanelMenu::Credits);
  SetShown(instructionPanel, panel == PanelMenu::Instruction);
  if (engine::ui::Button* b = _backButton.get()) b->interactable = true;
  const bool tabs = PlayableType();
  SetShown(_instructionButton, tabs && showInstructionButton);
  SetShown(_infoButton, tabs);
  SetShown(_creditsButton, tabs);
}

engine::Routine DetailsPanelLogic::CicleIcons() {
  while (true) {
    co_await engine::RealSeconds(kSlideSeconds);
    // The flag is good for one step only: it is cleared here, and the following wait ends with a
    // normal move.
    if (skipCicleIcon)
      skipCicleIcon = false;
    else
      MoveNextIconPreview();
  }
}

void DetailsPanelLogic::MoveNextIconPreview() {
  const HomeScreenTileConfig* config = Config();
  if (!config || config->contentPreview.size() < 2) return;
  const int pictures = static_cast<int>(config->contentPreview.size());
  // The scene may hold fewer dots than pictures: the missing ones are skipped.
  auto dot = [&](int i) -> engine::ui::Toggle* {
    return i >= 0 && i < static_cast<int>(imageIndex.size()) ? imageIndex[i].get() : nullptr;
  };
  if (engine::ui::Toggle* d = dot(currentIconIndex)) d->SetIsOnWithoutNotify(false);
  // Wraps round after the last picture: with 3 pictures, index 2 goes to (2 + 1) % 3 = 0. The old
  // dot is cleared before this line and the new one lit after it, since both are found through the
  // index.
  currentIconIndex = (currentIconIndex + 1) % pictures;
  if (engine::ui::Toggle* d = dot(currentIconIndex)) d->SetIsOnWithoutNotify(true);
  if (engine::ui::Image* icon = iconSpriteRenderer.get())
    icon->sprite = config->contentPreview[currentIconIndex];
}

// Builds the event from four parts, the last being the content name without "Title". With no
// configuration nothing is sent.
void DetailsPanelLogic::SendEvent(const char* action) {
  const HomeScreenTileConfig* config = Config();
  if (!config) return;
  AnalyticsHelper::RegisterDesignEvent(
      {std::string("MainMenu"), std::string("Popup"), std::string(action), config->EventName()});
}

void DetailsPanelLogic::OnPlayButtonClick(bool tutorial) {
  // Stored before the popup closes, so that whoever receives the result can tell which of the two
  // buttons was used.
  tutorialRequested = tutorial;
  // Popups with a preloader close through the routine, one frame later; the others close right
  // here.
  if (preloader) {
    StartRoutine(CheckBundlesToDownload());
  } else {
    SendEvent("Play");
    dialogResult = true;
    ClosePanel();
  }
}

engine::Routine DetailsPanelLogic::CheckBundlesToDownload() {
  co_await engine::NextFrame();
  // The popup may have been closed during the frame that was waited, for example by Back. Going on
  // would then overwrite its result and send a second event.
  if (!IsOpened()) co_return;
  // The result has to be in place before ClosePanel runs, as in the other paths that close the
  // popup.
  dialogResult = true;
  ClosePanel();
  SendEvent("Play");
}

void DetailsPanelLogic::OnBackTapped() {
  // Only the Info tab leaves the popup, with a false result; from Credits or Instruction the tap
  // leads back to Info and sends no event.
  if (currentPanel == PanelMenu::Info) {
    isEnabled = false;
    dialogResult = false;
    SendEvent("Back");
    ClosePanel();
  } else {
    SetupPanelView(PanelMenu::Info);
  }
}
