/*
 * Runs a tile's cycle from menu to content and back. Button clicks, the back key and application
 * pauses lead to OnPlay or HandleBackButton, which start the LoadScene and UnloadScene routines;
 * derived hosts hook in through the virtual methods. Popups answer through callbacks or a stored
 * result, and that result decides whether the unload replays, stays at the menu or changes scene.
 * isLoading is shared by these paths and stays set from the start of the real unload to its end.
 */
#include "scene_engine/host/base_scene_manager.h"

#include <cmath>

#include "content/bundles_data_manager.h"
#include "content/bundles_manager.h"
#include "content/downloader.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "frame/audio/audio_extensions.h"
#include "frame/audio/audio_manager.h"
#include "frame/localization/analytics_helper.h"
#include "scene_engine/voice/voice_recorder.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"
#include "toolkit/widgets/preloader.h"
#include "toolkit/widgets/ui_window.h"

namespace {
constexpr float kLeavesSeconds = 1.5f;
constexpr float kCameraEaseSpeed = 4.0f;  // reaches home in 0.25 s

void MenuMusic(bool on) {
  if (AudioManager* audio = AudioManager::Instance()) audio->EnableMenuMusic(on);
}
}  // namespace

// Accepts null, so optional scene fields can be passed unchecked, and skips SetActive when the
// object's own state already matches.
void BaseSceneManager::SetShown(engine::SceneObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void BaseSceneManager::Start() {
  // The working configurations are copied first because the button handlers, the stored first-play
  // key and the derived OnStart, which runs last, all rely on them.
  currentConfiguration = tmpCurrentConfiguration;
  nextConfiguration = tmpNextConfiguration;
  mainCamera = engine::SceneObject::Find("Main Camera");
  SetShown(inGameButtonsLayer.get(), false);
  SetShown(inGameAudioRecordButtonsLayer.get(), false);
  if (engine::ui::Button* play = playBtn.get()) SetShown(&play->sceneObject(), true);
  isDownloading = false;
  SetShown(preloader.get(), false);
  AttachEventsListener();
  OnStart();
}

void BaseSceneManager::Update() {
  // The back key that closes a popup must not also open the end popup under it.
  if (!isLoading && engine::Input::GetKeyDown(engine::KeyCode::Escape) &&
      !UIWindow::BlocksInputThisFrame())
    HandleBackButton();
  // The bar is left untouched if the downloader, the preloader object or its component is missing,
  // and it keeps its last value once a package error appears.
  if (isDownloading && !BundlesManager::Instance().hasError)
    if (Downloader* d = downloader.get())
      if (engine::SceneObject* bar = preloader.get())
        if (auto* progress = bar->GetComponent<Preloader>()) progress->SetProgress(d->Progress);
  OnUpdate();
}

const std::vector<std::string>* BaseSceneManager::sceneBundleKeys() const {
  return BundlesDataManager::GetSceneBundleKeys(SceneName());
}

void BaseSceneManager::OnApplicationPause(bool paused) {
  // A pause acts like the back key, but only with content loaded, no voice recording running and
  // the derived host having set ShouldHandleBackButton.
  if (paused && currentSceneGameObject && !VoiceRecorder::IsRecording() && ShouldHandleBackButton)
    HandleBackButton();
  OnPause(paused);
}

void BaseSceneManager::AttachEventsListener() {
  for (const auto& home : homeBtns)
    if (engine::ui::Button* b = home.get())
      b->onClick.Add(*this, [this] {
        if (!isLoading) HandleBackButton();
      });
  if (engine::ui::Button* play = playBtn.get())
    play->onClick.Add(*this, [this] { PlayOnClick(false); });
  if (engine::ui::Button* info = infoBtn.get())
    info->onClick.Add(*this, [this] { OpenDetails(true); });
  if (engine::ui::Button* info = inGameInfoBtn.get()) {
    SetShown(&info->sceneObject(), false);
    info->onClick.Add(*this, [this] { OpenDetails(false); });
  }
}

void BaseSceneManager::OpenDetails(bool showInstructionButton) {
  DetailsPopupBase* details = detailsPanel.get();
  if (!details) return;
  details->showInstructionButton = showInstructionButton;
  // The popup may answer after the host is gone, so the callback holds a Ref and looks up host and
  // popup again rather than capturing this.
  engine::Ref<BaseSceneManager> self(this);
  details->OpenFor(
      [self](bool play) {
        BaseSceneManager* host = self.get();
        DetailsPopupBase* popup = host ? host->detailsPanel.get() : nullptr;
        if (host && play) host->PlayOnClick(popup && popup->tutorialRequested);
      },
      currentConfiguration, true);
}

void BaseSceneManager::PlayOnClick(bool tutorialRequested) {
  AnalyticsHelper::RegisterDesignEvent({currentConfiguration.sceneName, std::string("Play")});
  AudioExtensions::PlaySound(this, false);
  OnPlay(tutorialRequested);
}

bool BaseSceneManager::FirstTimePlaying() const {
  // Only the key's presence counts, not its value, and each scene name has its own key.
  return !engine::Prefs::HasKey("FirstTime" + currentConfiguration.sceneName);
}

void BaseSceneManager::SetFirstTimePlaying() {
  engine::Prefs::SetInt("FirstTime" + currentConfiguration.sceneName, 1);
}

void BaseSceneManager::OnPlay(bool tutorialRequested) {
  if (isLoading) return;
  shouldShowNextEpisodePopup = false;
  MenuMusic(false);
  // This must be read before the next line stores the key, or the first play would never be seen
  // as one. The tutorial is shown on the first play even when nobody asked for it.
  bool first = FirstTimePlaying();
  SetFirstTimePlaying();
  StartRoutine(LoadScene(0, tutorialRequested || first));
}

void BaseSceneManager::HandleBackButton() {
  NextEpisodePopupBase* popup = nextEpisodePanel.get();
  if (UIWindow::BlocksInputThisFrame()) return;
  if (!popup) {
    // Without the end popup the back key leaves to the menu.
    StartRoutine(UnloadScene(std::nullopt));
    return;
  }
  // A second back press while the popup is open must not open it again.
  if (popup->IsOpened()) return;
  shouldShowNextEpisodePopup = false;
  engine::Ref<BaseSceneManager> self(this);
  popup->OpenFor(
      [self](bool) {
        BaseSceneManager* host = self.get();
        NextEpisodePopupBase* p = host ? host->nextEpisodePanel.get() : nullptr;
        // TapOut dismisses the popup and leaves the content running. Any other result is handed to
        // UnloadScene, which then does not ask again.
        if (!host || !p || p->PanelResult == NextEpisodePanelResult::TapOut) return;
        host->shouldShowNextEpisodePopup = false;
        host->StartRoutine(host->UnloadScene(p->PanelResult));
      },
      currentConfiguration, nextConfiguration);
}

engine::Routine BaseSceneManager::LoadScene(int, bool) {
  engine::Log::Error("LoadScene is not implemented by this host; nothing is loaded.", this);
  co_return;
}

engine::Routine BaseSceneManager::MoveCameraHome() {
  engine::SceneObject* camera = mainCamera.get();
  if (!camera) co_return;
  engine::Vector3 start = camera->transform().position();
  if (start.x == 0 && start.y == 0) co_return;
  // Only x and y go home; the camera keeps its depth.
  engine::Vector3 target(0, 0, start.z);
  float began = engine::Time::time();
  while (true) {
    camera = mainCamera.get();
    if (!camera) co_return;
    // Progress is taken from the fixed start, so frame rate does not change the path: after 0.1 s
    // k is 0.4, and an x of 10 has become 6. The exact target is set after the loop.
    float k = kCameraEaseSpeed * (engine::Time::time() - began);
    if (k >= 1) break;
    camera->transform().SetPosition(start + (target - start) * k);
    co_await engine::NextFrame();
  }
  camera->transform().SetPosition(target);
}

engine::Routine BaseSceneManager::UnloadScene(std::optional<NextEpisodePanelResult> r) {
  AudioExtensions::StopSound(this);
  MenuMusic(true);
  // An empty result means nobody has chosen yet. The popup is opened only if the flag asks for it;
  // otherwise the result stays empty and the unload ends at the menu.
  if (nextEpisodePanel && shouldShowNextEpisodePopup && !r) {
    shouldShowNextEpisodePopup = false;
    nextEpisodePanel->OpenFor(nullptr, currentConfiguration, nextConfiguration);
    engine::Ref<NextEpisodePopupBase> popup = nextEpisodePanel;
    // Plain loops: g++ 12 destroys a lambda captured in an awaited temporary twice.
    while (popup && popup->IsOpened()) co_await engine::NextFrame();
    if (popup) r = popup->PanelResult;
  }
  // Replay leaves before isLoading is set and before the content is destroyed; LoadScene takes
  // over, without the tutorial.
  if (r == NextEpisodePanelResult::Replay) {
    AudioExtensions::PlaySound(this, false);
    MenuMusic(false);
    StartRoutine(LoadScene(0, false));
    co_return;
  }
  // From here the play, home and back inputs are refused until the last line clears the flag, so a
  // second unload can't start from them during the waits.
  isLoading = true;
  co_await MoveCameraHome();
  if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) {
    SetShown(&leaves->sceneObject(), true);
    leaves->StartSpawning(false);
  }
  co_await engine::Seconds(kLeavesSeconds);
  UnloadSceneCleanup();
  if (engine::SceneObject* content = currentSceneGameObject.get()) engine::Destroy(content);
  // With the reference cleared, content() returns null and a pause no longer counts as leaving
  // content.
  currentSceneGameObject.Reset();
  if (engine::SceneObject* bands = engine::SceneObject::Find("CinemaBands"))
    if (auto* animator = bands->GetComponent<engine::Animator>()) animator->SetTrigger("Exit");
  SetShown(background.get(), true);
  SetShown(menuButtonsLayer.get(), true);
  SetShown(inGameButtonsLayer.get(), false);
  SetShown(inGameAudioRecordButtonsLayer.get(), false);
  // The menu is already restored here, so an empty result or TapOut simply stays on it. PlayNext
  // waits for the next scene to finish loading while the leaves keep falling.
  if (r == NextEpisodePanelResult::Home) {
    engine::SceneManager::LoadScene("HomeScreen");
  } else if (r == NextEpisodePanelResult::PlayNext && nextEpisodePanel) {
    auto load = engine::SceneManager::LoadSceneAsync(nextEpisodePanel->NextLevelToLoad);
    while (load && !load->isDone()) co_await engine::NextFrame();
  }
  // The leaves are looked up again because they may have been destroyed during the waits above.
  if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) leaves->StopSpawning();
  isLoading = false;
}
