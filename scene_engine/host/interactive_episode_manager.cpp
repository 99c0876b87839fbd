/*
 * Plays an episode as a chain of scene packages. LoadScene is the centre: the buttons and
 * LoadNextScene start it, it swaps packages behind a leaves effect and instantiates the new
 * template. Without a usable package or template it hands over to LoadFailed, which shows an error
 * and goes to the home scene. isLoading keeps the buttons and LoadNextScene from starting a second
 * load, and currentBundleSceneIndex tells which package to unload next. The two subclasses at the
 * end supply names, events and camera sizes.
 */
#include "scene_engine/host/interactive_episode_manager.h"

#include "content/bundles_manager.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/stage.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/localization/analytics_helper.h"
#include "frame/screen_helper.h"
#include "scene_engine/scene_manager_base.h"
#include "scene_engine/voice/voice_recorder.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"

namespace {
constexpr float kLeavesSeconds = 1.5f;

// Erases each match and puts nothing in its place: removing "ab" from "xabyab" leaves "xy". The
// search goes on from the cut. what must not be empty, since an empty string matches at once each
// time and the loop would not end.
void ReplaceAll(std::string& text, const std::string& what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
    text.erase(at, what.size());
}
}  // namespace

std::string InteractiveEpisodeManager::TwoDigits(int number) {
  return number < 10 ? "0" + std::to_string(number) : std::to_string(number);
}

// Null when no asset is assigned, so callers test the result before use.
const StreamedSceneEpisodeConfig* InteractiveEpisodeManager::Config() const {
  return sceneConfiguration ? sceneConfiguration->Get<StreamedSceneEpisodeConfig>() : nullptr;
}

int InteractiveEpisodeManager::SceneCount() const {
  const StreamedSceneEpisodeConfig* config = Config();
  return config ? static_cast<int>(config->ScenesPrefab.size()) : 0;
}

// Only reports problems. Equal lengths matter because SceneCount counts ScenesPrefab while
// LoadScene indexes SceneBundles.
void InteractiveEpisodeManager::OnStart() {
  const StreamedSceneEpisodeConfig* config = Config();
  if (!config)
    engine::Log::Error("The episode host has no scene configuration; it has no scene to play.",
                       this);
  else if (config->ScenesPrefab.size() != config->SceneBundles.size())
    engine::Log::Error("The episode configuration lists " +
                           std::to_string(config->ScenesPrefab.size()) + " scenes but " +
                           std::to_string(config->SceneBundles.size()) + " packages.",
                       this);
}

void InteractiveEpisodeManager::AttachEventsListener() {
  BaseSceneManager::AttachEventsListener();
  if (engine::ui::Button* next = nextBtn.get())
    next->onClick.Add(*this, [this] { GoNextSceneClick(); });
  if (engine::ui::Button* prev = prevBtn.get())
    prev->onClick.Add(*this, [this] { GoPrevSceneClick(); });
}

void InteractiveEpisodeManager::GoPrevSceneClick() {
  int n = SceneCount();
  // Without a current scene object there is nothing to step back from, so the button does nothing
  // until a scene stands.
  if (isLoading || !currentSceneGameObject || currentBundleSceneIndex <= 0 || n == 0) return;
  // The stats have to be registered now, because LoadScene destroys the scene together with its
  // manager.
  if (SceneManagerBase* scene = SceneManagerBase::CurrentSceneManager())
    scene->RegisterChildStats(true);
  StartRoutine(LoadScene((currentBundleSceneIndex - 1) % n, false));
}

void InteractiveEpisodeManager::GoNextSceneClick() {
  int n = SceneCount();
  // With 5 scenes, index 4 is the last and 4 >= 4 returns. With none, 0 >= -1 returns too, so the
  // remainder below never divides by zero.
  if (isLoading || !currentSceneGameObject || currentBundleSceneIndex >= n - 1) return;
  if (SceneManagerBase* scene = SceneManagerBase::CurrentSceneManager())
    scene->RegisterChildStats(true);
  StartRoutine(LoadScene((currentBundleSceneIndex + 1) % n, true));
}

void InteractiveEpisodeManager::LoadNextScene() {
  if (isLoading) return;
  AnalyticsHelper::RegisterDesignEvent(
      {SceneName(), std::string("Complete"), "Scene" + TwoDigits(currentBundleSceneIndex + 1)});
  if (currentBundleSceneIndex < SceneCount() - 1) {
    StartRoutine(LoadScene(currentBundleSceneIndex + 1, true));
    return;
  }
  // Set before the unload routine starts, so the flag is in place whenever that routine looks at
  // it.
  shouldShowNextEpisodePopup = true;
  StartRoutine(UnloadScene(std::nullopt));
}

engine::Routine InteractiveEpisodeManager::LoadScene(int i, bool showTutorial) {
  const StreamedSceneEpisodeConfig* config = Config();
  // Checked before isLoading is set, so that a refused index does not leave the buttons blocked.
  if (!config || i < 0 || i >= static_cast<int>(config->SceneBundles.size())) {
    engine::Log::Error("The episode has no package for scene " + std::to_string(i + 1) + ".", this);
    co_return;
  }
  isLoading = true;
  co_await MoveCameraHome();
  if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) {
    SetShown(&leaves->sceneObject(), true);
    // True when going back: from index 3 to 2, 2 < 3 holds. The index still names the old scene
    // here.
    leaves->StartSpawning(i < currentBundleSceneIndex);
  }
  // Gives the leaves 1.5 s on screen before the layers switch and the old scene disappears.
  co_await engine::Seconds(kLeavesSeconds);
  SetShown(background.get(), false);
  SetShown(menuButtonsLayer.get(), false);
  SetShown(inGameButtonsLayer.get(), true);
  SetShown(inGameAudioRecordButtonsLayer.get(), true);
  OnSceneLoading(i, showTutorial);
  engine::SceneObject* recordLayer = inGameAudioRecordButtonsLayer.get();
  // The number here is not padded: index 0 gives a key ending in "_Scene1", whereas the analytics
  // events use "Scene01".
  if (auto* recorder = recordLayer ? recordLayer->GetComponent<VoiceRecorder>() : nullptr)
    recorder->SetRecordFileKey("Audio_" + SceneName() + "_Scene" + std::to_string(i + 1));
  else
    engine::Log::Warning("The episode host has no voice recorder on its recording layer.", this);

  BundlesManager& bundles = BundlesManager::Instance();
  if (engine::SceneObject* content = currentSceneGameObject.get()) {
    // The key must be read while the index still names the old scene. The instance is destroyed at
    // once and before its package is unloaded, because it uses that package's assets.
    std::string oldKey = config->SceneBundles[currentBundleSceneIndex];
    engine::DestroyImmediate(content);
    currentSceneGameObject.Reset();
    bundles.Unload(oldKey, true);
  }
  currentBundleSceneIndex = i;
  std::string key = config->SceneBundles[i];
  co_await BundlesManager::LoadAssetBundle(key, this, IgnoreVersion());
  int n = SceneCount();
  // Hides the button that would leave the chain: with 3 scenes, index 0 shows only next, index 1
  // both, index 2 only previous.
  if (engine::ui::Button* prev = prevBtn.get()) SetShown(&prev->sceneObject(), i > 0);
  if (engine::ui::Button* next = nextBtn.get()) SetShown(&next->sceneObject(), i < n - 1);

  std::shared_ptr<engine::AssetBundle> bundle = bundles.GetAssetBundle(key);
  if (bundle) {
    // Sent as soon as the package is there, so a start is also counted when the template then
    // turns out to be missing.
    SendStartEvent(i, key);
    std::string name = TemplateName(i, key);
    std::shared_ptr<engine::AssetBundleRequest> request =
        bundle->LoadAssetAsync<engine::Template>(name);
    co_await request;
    std::shared_ptr<engine::Template> scene = request->Get<engine::Template>();
    engine::SceneObject* instance = scene ? engine::Instantiate(scene) : nullptr;
    if (instance) {
      // Assigned before isLoading is cleared, since the previous and next buttons need both a
      // scene object and no load in progress.
      currentSceneGameObject = instance;
      if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) leaves->StopSpawning();
      isLoading = false;
      co_return;
    }
    // A package without the template it should hold is as broken as a missing one.
    engine::Log::Error("The scene package \"" + key + "\" holds no template \"" + name + "\".",
                       this);
  }
  co_await LoadFailed(key);
}

engine::Routine InteractiveEpisodeManager::LoadFailed(std::string key) {
  if (HostLinks::showErrorPanel) {
    HostLinks::showErrorPanel("ErrorMessage");
    // Without an isErrorPanelOpen hook the condition is false and the wait ends at once.
    co_await engine::While(
        [] { return HostLinks::isErrorPanelOpen && HostLinks::isErrorPanelOpen(); });
  } else {
    Singleton<ErrorPanelManager>::Instance()->ShowErrorPanel("ErrorMessage");
    co_await engine::While([] {
      ErrorPanelManager* panel = Singleton<ErrorPanelManager>::Instance();
      return panel && panel->IsOpened();
    });
  }
  // Drops the cached copy so that a later attempt does not meet the same broken package again.
  co_await BundlesManager::ClearAssetBundleCache(key, this);
  SetShown(background.get(), true);
  isLoading = false;
  // Awaited so that the unload has finished before the home scene is requested.
  co_await UnloadScene(std::nullopt);
  engine::SceneManager::LoadScene("HomeScreen");
  isLoading = false;
}

void InteractiveEpisode01Manager::OnStart() {
  InteractiveEpisodeManager::OnStart();
  // Read at start, before an override changes the camera, so that there is a size to return to.
  if (engine::SceneObject* camera = mainCamera.get())
    if (auto* c = camera->GetComponent<engine::Camera>()) baseCameraSize_ = c->orthographicSize;
}

void InteractiveEpisode01Manager::SetCameraOverrides(float over169, float over43) {
  engine::SceneObject* camera = mainCamera.get();
  auto* c = camera ? camera->GetComponent<engine::Camera>() : nullptr;
  if (!c) return;
  // A screen that is not classed as 16:9 takes the 4:3 value.
  float size = ScreenHelper::GetAspectRatio() == ScreenHelper::_16_over_9 ? over169 : over43;
  c->orthographicSize = size != 0 ? size : baseCameraSize_;
}

void InteractiveEpisode01Manager::OnSceneLoading(int i, bool) {
  // Indices count from 0, so 9 and 10 are scenes 10 and 11. The other branch matters when moving
  // on from index 10 to 11: it takes the zoom away again.
  if (i == 9 || i == 10)
    SetCameraOverrides(kZoom169, kZoom43);
  else
    SetCameraOverrides(0, 0);
}

// Unloading without a following scene does not pass through OnSceneLoading, so the zoom is taken
// back here.
void InteractiveEpisode01Manager::UnloadSceneCleanup() {
  SetCameraOverrides(0, 0);
}

// For example, "InteractiveEpisode01Package/Episode01_Forest" gives "Forest".
std::string InteractiveEpisode01Manager::TemplateName(int, const std::string& key) const {
  std::string name = key;
  ReplaceAll(name, "InteractiveEpisode01Package/Episode01_");
  return name;
}

void InteractiveEpisode01Manager::SendStartEvent(int, const std::string& key) const {
  std::string part = key;
  ReplaceAll(part, "Episode1");
  AnalyticsHelper::RegisterDesignEvent({std::string("Episode01"), std::string("Start"), part});
}

// Built from the index alone: 0 gives "Ep02_Scene01" and 9 gives "Ep02_Scene10".
std::string InteractiveEpisode02Manager::TemplateName(int i, const std::string&) const {
  return "Ep02_Scene" + TwoDigits(i + 1);
}

// Uses the same scene name and numbering as the Complete event in LoadNextScene, so the two can be
// paired.
void InteractiveEpisode02Manager::SendStartEvent(int i, const std::string&) const {
  AnalyticsHelper::RegisterDesignEvent(
      {SceneName(), std::string("Start"), "Scene" + TwoDigits(i + 1)});
}
