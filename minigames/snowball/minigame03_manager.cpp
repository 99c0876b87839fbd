/*
 * Runs a visit to the snowball game as a chain of coroutines. LoadScene swaps the scene object and
 * its content package, the battle reports throws and hits through the interop methods, and the end
 * of a session or tutorial plays the happy clip before another play or an unload. isLoading turns
 * away a second load, except during the intro, when loadGeneration_ decides which load goes on.
 * The counters and startTime describe one session and are turned into three scores from 0 to 1
 * when it ends. Both the load and the cleanup drop the scene object before unloading its package.
 */
#include "minigames/snowball/minigame03_manager.h"

#include <algorithm>

#include "content/bundles_manager.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "frame/audio/audio_item.h"
#include "frame/audio/audio_manager.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/localization/analytics_helper.h"
#include "frame/profiles/profile_manager.h"
#include "minigames/host/minigame_end_tutorial_popup.h"
#include "scene_engine/actions/cinema_bands.h"
#include "toolkit/video/video_clip_state_machine.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"
#include "toolkit/widgets/ui_window.h"
#include "toolkit/widgets/world_input_gate.h"

namespace {
constexpr float kBehindZ = 100;
constexpr float kInFrontZ = -10;
constexpr float kIntroSeconds = 11.5f;
constexpr float kIntroStep = 0.2f;

// The host's hook wins over the panel singleton. With neither present the error is dropped
// silently.
void ShowError(const std::string& key) {
  if (HostLinks::showErrorPanel)
    HostLinks::showErrorPanel(key);
  else if (ErrorPanelManager* panel = ErrorPanelManager::Instance())
    panel->ShowErrorPanel(key);
}

// Asks in the same order as ShowError. Without a hook or a panel it answers false, so the wait in
// LoadFailed ends at once instead of hanging.
bool ErrorOpen() {
  if (HostLinks::isErrorPanelOpen) return HostLinks::isErrorPanelOpen();
  ErrorPanelManager* panel = ErrorPanelManager::Instance();
  return panel && panel->IsOpened();
}

engine::AudioSource* SourceOf(AudioItem* item) { return item ? item->source() : nullptr; }

void Bands(CinemaBandsAnimation animation) {
  ManageCinemaBands(animation).Execute(nullptr);
}

// Share of good results after `bonus` bad ones are forgiven. With 6 good, 4 bad and a bonus of 2
// the result is 6 / (6 + 2) = 0.75; with no bonus it is 0.6. The max stops an unused bonus from
// raising the score above 1, and a divisor of zero, as when nothing was thrown, gives full marks.
float Ratio(int good, int bad, float bonus) {
  const float divisor = good + std::max(0.0f, bad - bonus);
  return divisor == 0 ? 1.0f : good / divisor;
}
}  // namespace

// The real host is preferred, and the fake serves a scene that runs without one. With neither, the
// reference is empty, so callers test it before use.
SnowInteropRef FindSnowInterop() {
  if (Minigame03Manager* host = engine::FindObjectOfType<Minigame03Manager>())
    return SnowInteropRef(host);
  if (FakeSnowMinigameInterop* fake = engine::FindObjectOfType<FakeSnowMinigameInterop>())
    return SnowInteropRef(fake);
  return SnowInteropRef();
}

void Minigame03Manager::OnStart() {
  ShouldHandleBackButton = false;
  // Guards against registering a second recognizer, which would leave two marks for each tap.
  if (!tapRecognizer) {
    tapRecognizer = std::make_shared<engine::TapRecognizer>();
    tapRecognizer->gestureRecognizedEvent.Add(*this,
                                              [this](engine::TapRecognizer& r) { OnTap(r); });
    engine::GestureDispatcher::AddGestureRecognizer(tapRecognizer, this);
  }
  useLocalTemplates = false;
  if (VideoClipStateMachine* movie = movieStateMachine.get()) {
    const std::string folder = "Minigame03Video{ldBundlePrefix}Package/";
    const std::string happy = folder + "00_felicita/{ldPrefix}00_Felicita_neve.mp4";
    movie->RegisterStates({ClipState("Intro", folder + "01_intro/{ldPrefix}Intro_natale.mp4"),
                           ClipState("Happy", happy, "Happy2"), ClipState("Happy2", happy)});
  }
  // The two durations bound the coordination score, and the two bonuses are the bad results that
  // Ratio forgives. All four are evaluated with the value from Age().
  auto& s = childPerformanceSettings;
  s.CoordinationMinDuration.SetDefaultValue(15);
  s.CoordinationMinDuration.MapIndex(2, 25);
  s.CoordinationMaxDuration.SetDefaultValue(35);
  s.CoordinationMaxDuration.MapIndex(2, 55);
  s.InteractivityBonus.SetDefaultValue(0);
  s.InteractivityBonus.MapIndex(2, 2);
  s.RecognitionBonus.SetDefaultValue(0);
  s.RecognitionBonus.MapIndex(2, 2);
}

void Minigame03Manager::OnDestroy() {
  // The handler captures `this`, so the recognizer must leave the dispatcher and lose its handlers
  // before the host goes away.
  if (tapRecognizer) {
    engine::GestureDispatcher::RemoveGestureRecognizer(tapRecognizer.get());
    tapRecognizer->gestureRecognizedEvent.RemoveAll();
    tapRecognizer.reset();
  }
}

void Minigame03Manager::AttachEventsListener() {
  MinigameManager::AttachEventsListener();
  // The button only raises a flag. The loop in ShowIntroVideo reads it at its next step and does
  // the closing work itself.
  if (engine::ui::Button* next = nextBtn.get())
    next->onClick.Add(*this, [this] { skipIntro = true; });
}

void Minigame03Manager::OnTap(engine::TapRecognizer& recognizer) {
  const engine::Vector2 screen = recognizer.touchLocation();
  if (!WorldInputGate::MayAct(screen)) return;
  engine::Camera* camera = engine::Camera::main();
  // Marks appear only during the intro: the happy clip does not set isPlayingVideo. The fixed z of
  // -30 puts the mark beyond the container's front position of -10.
  if (!camera || !missTapTemplate || !isPlayingVideo) return;
  const engine::Vector3 p = camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0));
  engine::Instantiate(missTapTemplate, engine::Vector3(p.x, p.y, -30),
                      engine::Quaternion::identity());
}

void Minigame03Manager::PlaceContainer(float z) {
  if (engine::SceneObject* container = videoContainer.get())
    container->transform().SetPosition(engine::Vector3(0, 0, z));
}

engine::Routine Minigame03Manager::LoadScene(int sceneIndex, bool showTutorial) {
  ShouldHandleBackButton = false;
  // A request made while another load holds the flag ends here, before the generation is raised,
  // so the running load is not disturbed.
  if (isLoading) co_return;
  isLoading = true;
  const int generation = ++loadGeneration_;
  if (engine::AudioSource* music = SourceOf(inGameAudio.get()); music && !music->isPlaying())
    music->Play();
  co_await engine::Seconds(0.5f);

  _showTutorial = showTutorial;
  engine::Log::Info("LoadScene index: " + std::to_string(sceneIndex) +
                        " tutorial: " + (showTutorial ? "True" : "False"),
                    this);
  if (engine::ui::Button* prev = prevBtn.get()) SetShown(&prev->sceneObject(), false);
  // The extra leaves and the 2 s pause belong to the first play only; later plays go straight on
  // to the swap.
  if (_firstPlaySession) {
    if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) {
      SetShown(&leaves->sceneObject(), true);
      leaves->StartSpawning(false);
    }
    co_await engine::Seconds(2.0f);
  }
  SetShown(background.get(), false);
  SetShown(menuButtonsLayer.get(), false);
  SetShown(inGameButtonsLayer.get(), true);

  if (_firstPlaySession) {
    // The flag is released and the back button enabled for the length of the intro, so that
    // another load or an unload can take over while the clip runs.
    isLoading = false;
    ShouldHandleBackButton = true;
    co_await ShowIntroVideo(generation);
    // A newer load or an unload took over during the intro: this load ends here and
    // leaves the state to it.
    if (generation != loadGeneration_) co_return;
    ShouldHandleBackButton = false;
    // Still the current load, so it takes the flag back before touching the scene and its package.
    isLoading = true;
  }

  if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) {
    SetShown(&leaves->sceneObject(), true);
    leaves->StartSpawning(false);
  }
  co_await engine::Seconds(1.5f);

  if (engine::ui::Button* next = nextBtn.get()) SetShown(&next->sceneObject(), false);
  // The container goes behind before the happy state starts, so the clip is out of the way while
  // the scene is swapped.
  PlaceContainer(kBehindZ);
  if (VideoClipStateMachine* movie = movieStateMachine.get(); movie && movie->isStarted())
    movie->PlayState("Happy");
  const std::vector<std::string>* keys = sceneBundleKeys();
  if (engine::SceneObject* previous = currentSceneGameObject.get()) {
    // The old object is destroyed at once, not later, because the package it came from is unloaded
    // just below. The range check covers an index that does not belong to the list.
    engine::DestroyImmediate(previous);
    currentSceneGameObject.Reset();
    if (keys && currentBundleSceneIndex >= 0 &&
        currentBundleSceneIndex < static_cast<int>(keys->size()))
      BundlesManager::Instance().Unload((*keys)[currentBundleSceneIndex], true);
  }

  currentBundleSceneIndex = sceneIndex;
  // A missing list or an index outside it gives an empty key. That skips the download, leaves
  // `bundle` null and ends in LoadFailed, like a package that could not be loaded.
  const std::string key =
      keys && sceneIndex >= 0 && sceneIndex < static_cast<int>(keys->size()) ? (*keys)[sceneIndex]
                                                                             : std::string();
  if (!key.empty()) co_await BundlesManager::LoadAssetBundle(key, this, false);
  std::shared_ptr<engine::AssetBundle> bundle =
      key.empty() ? nullptr : BundlesManager::Instance().GetAssetBundle(key);
  if (!bundle) {
    co_await LoadFailed(key);
    EndLoad();
    co_return;
  }
  std::string names;
  for (const std::string& name : bundle->GetAllAssetNames())
    names += (names.empty() ? "" : ",") + name;
  engine::Log::Info("Asset bundles:" + names, this);
  // The scene object is stored in the package under the package's own key, so one string finds
  // both.
  std::shared_ptr<engine::AssetBundleRequest> request =
      bundle->LoadAssetAsync<engine::Template>(key);
  co_await request;
  std::shared_ptr<engine::Template> scene = request->Get<engine::Template>();
  engine::SceneObject* object = scene ? engine::Instantiate(scene) : nullptr;
  // Covers both a package without that template and a template that could not be instantiated.
  if (!object) {
    engine::Log::Error("The package \"" + key + "\" holds no scene object of its name.", this);
    co_await LoadFailed(key);
    EndLoad();
    co_return;
  }
  currentSceneGameObject = object;
  if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) leaves->StopSpawning();
  EndLoad();
}

// Shared end of successful and failed loads. Clearing _firstPlaySession keeps the intro out of the
// next load. A load replaced during the intro does not come here, since the flags then belong to
// its successor.
void Minigame03Manager::EndLoad() {
  if (AudioManager* audio = AudioManager::Instance()) audio->EnableMenuMusic(false);
  if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) leaves->StopSpawning();
  _firstPlaySession = false;
  isLoading = false;
}

// Waits until the error panel is closed, clears the package's cache, unloads and goes to the home
// screen. The key is taken by value so that it lives in the coroutine's own frame across the
// waits. An empty key has no cache to clear.
engine::Routine Minigame03Manager::LoadFailed(std::string key) {
  ShowError("ErrorMessage");
  while (ErrorOpen()) co_await engine::NextFrame();
  if (!key.empty()) co_await BundlesManager::ClearAssetBundleCache(key, this);
  SetShown(background.get(), true);
  isLoading = false;
  co_await UnloadScene(std::nullopt);
  engine::SceneManager::LoadScene("HomeScreen");
}

engine::Routine Minigame03Manager::ShowIntroVideo(int generation) {
  if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) leaves->StopSpawning();
  isPlayingVideo = true;
  Bands(CinemaBandsAnimation::Enter);
  PlaceContainer(kBehindZ);
  SetShown(videoContainer.get(), true);
  // The container is active but still behind for 0.4 s, then comes forward as the sound starts.
  co_await engine::RealSeconds(0.4f);
  if (engine::AudioSource* intro = SourceOf(introAudio.get())) intro->Play();
  PlaceContainer(kInFrontZ);
  SetShown(currentSceneGameObject.get(), false);
  float waited = 0;
  // Ends on a skip, on a newer load or unload, or when the time is up. The lines after the loop
  // run in all three cases, so a replaced intro also stops its sound, takes the bands away and
  // clears isPlayingVideo.
  while (!skipIntro && generation == loadGeneration_) {
    co_await engine::RealSeconds(kIntroStep);
    waited += kIntroStep;
    if (waited >= kIntroSeconds) break;
  }
  if (engine::AudioSource* intro = SourceOf(introAudio.get())) intro->Stop();
  Bands(CinemaBandsAnimation::Exit);
  isPlayingVideo = false;
}

// Takes 8.5 s in all: 2 s with the scene still visible, 0.5 s with the clip started behind it,
// then 6 s in front. The scene is left hidden, because the callers go on to load or unload.
engine::Routine Minigame03Manager::ShowHappinesVideo() {
  co_await engine::RealSeconds(2.0f);
  PlaceContainer(kBehindZ);
  SetShown(videoContainer.get(), true);
  if (VideoClipStateMachine* movie = movieStateMachine.get(); movie && movie->isStarted())
    movie->PlayState("Happy");
  co_await engine::RealSeconds(0.5f);
  PlaceContainer(kInFrontZ);
  SetShown(currentSceneGameObject.get(), false);
  if (engine::SceneObject* container = videoContainer.get())
    if (auto* sound = container->GetComponent<engine::AudioSource>()) sound->Play();
  co_await engine::RealSeconds(6.0f);
}

void Minigame03Manager::GameSessionEnded(bool skipped) {
  // A skipped session is not recorded, but it still counts towards the limit below.
  if (!skipped) RegisterChildStats();
  ++consecutiveSessionsCount;
  StartRoutine(GameSessionEndRoutine());
}

engine::Routine Minigame03Manager::GameSessionEndRoutine() {
  co_await ShowHappinesVideo();
  // The count was raised before this routine began: sessions 1 to 4 lead to another play, and the
  // fifth gives 5 < 5, false, and unloads with the popup requested.
  if (consecutiveSessionsCount < kSessionsBeforePopup) {
    PlayOnClick(false);
  } else {
    shouldShowNextEpisodePopup = true;
    StartRoutine(UnloadScene(std::nullopt));
  }
}

void Minigame03Manager::TutorialEnded() {
  // One end per tutorial: a second ball on the trainer in its last moments is ignored.
  if (tutorialEnding_) return;
  // Stays raised through the clip and the popup until TutorialAnswered lowers it.
  tutorialEnding_ = true;
  StartRoutine(TutorialEndedRoutine());
}

engine::Routine Minigame03Manager::TutorialEndedRoutine() {
  co_await ShowHappinesVideo();
  MinigameEndTutorialPopup* popup = endTutorialPopup.get();
  if (!popup) {
    engine::Log::Error("The snowball host has no end-of-tutorial popup; the game plays on.", this);
    // A missing popup counts as the answer "play", which also lowers tutorialEnding_.
    TutorialAnswered(true);
    co_return;
  }
  // The answer may come long after this coroutine has ended, so the callback holds a reference it
  // can test instead of a bare `this`.
  engine::Ref<Minigame03Manager> self(this);
  popup->OpenPanel([self](bool play) {
    if (Minigame03Manager* host = self.get()) host->TutorialAnswered(play);
  });
}

void Minigame03Manager::TutorialAnswered(bool play) {
  // Lowered before either play starts, or the end of a replayed tutorial would be ignored.
  tutorialEnding_ = false;
  if (play) {
    PlayOnClick(false);
    return;
  }
  AnalyticsHelper::RegisterDesignEvent({std::string("Minigame03"), std::string("TutorialReplay")});
  PlayOnClick(true);
}

bool Minigame03Manager::IsPopupOpened() const { return UIWindow::IsWindowOpen(); }

void Minigame03Manager::ResetStats() {
  wrongTargetCount = 0;
  goodTargetCount = 0;
  goodLaunchCount = 0;
  missedLaunchCount = 0;
  // CalculateCoordination measures the session from this moment, so a reset in mid-session would
  // also shorten the time played.
  startTime = engine::Time::time();
}

// Gives -1 when there is no profile manager or no selected profile, and the settings are then
// evaluated with -1.
int Minigame03Manager::Age() const {
  ProfileManager* profiles = ProfileManager::Instance();
  const ProfileInfo* profile = profiles ? profiles->GetSelectedProfile() : nullptr;
  return profile ? profile->Age : -1;
}

// Compares throws that hit an opponent, right or wrong, with throws that missed.
float Minigame03Manager::CalculateInteractivity() const {
  return Ratio(goodLaunchCount, missedLaunchCount,
               childPerformanceSettings.InteractivityBonus.Evaluate(Age()));
}

// Looks only at hits, comparing those on the right opponent with those on the wrong one.
float Minigame03Manager::CalculateRecognition() const {
  return Ratio(goodTargetCount, wrongTargetCount,
               childPerformanceSettings.RecognitionBonus.Evaluate(Age()));
}

float Minigame03Manager::CalculateCoordination() const {
  const float min = childPerformanceSettings.CoordinationMinDuration.Evaluate(Age());
  const float max = childPerformanceSettings.CoordinationMaxDuration.Evaluate(Age());
  const float played = engine::Time::time() - startTime;
  // Faster play scores higher. With bounds of 15 and 35, a session of 25 s gives 1 - 10/20 = 0.5,
  // 15 s or less gives 1, and 35 s or more gives 0. The two bounds must differ, as their
  // difference is the divisor.
  return 1 - engine::Mathf::Clamp01((played - min) / (max - min));
}

void Minigame03Manager::RegisterChildStats() {
  ProfileManager* profiles = ProfileManager::Instance();
  if (!profiles) return;
  // The order of the scores matters: interactivity, coordination, recognition.
  profiles->AddPlayedGame("SnowballGame", engine::Mathf::Clamp01(CalculateInteractivity()),
                          engine::Mathf::Clamp01(CalculateCoordination()),
                          engine::Mathf::Clamp01(CalculateRecognition()));
}

engine::Routine Minigame03Manager::UnloadScene(std::optional<NextEpisodePanelResult> result) {
  // Raised before the base class starts unloading, so an intro still waiting sees the change at
  // its next step.
  ++loadGeneration_;
  co_await MinigameManager::UnloadScene(result);
}

void Minigame03Manager::UnloadSceneCleanup() {
  const std::vector<std::string>* keys = sceneBundleKeys();
  if (engine::SceneObject* scene = currentSceneGameObject.get()) engine::Destroy(scene);
  currentSceneGameObject.Reset();
  if (keys && currentBundleSceneIndex >= 0 &&
      currentBundleSceneIndex < static_cast<int>(keys->size()))
    BundlesManager::Instance().Unload((*keys)[currentBundleSceneIndex], true);
  if (engine::AudioSource* music = SourceOf(inGameAudio.get())) music->Stop();
  if (engine::SceneObject* container = videoContainer.get()) {
    container->SetActive(false);
    container->transform().SetPosition(engine::Vector3(0, 0, kBehindZ));
  }
  engine::Log::Info("Resetting consecutive counter", this);
  // The count covers one visit, so the next one again has the full number of sessions before the
  // popup.
  consecutiveSessionsCount = 0;
}

void Minigame03Manager::LoadNextScene() {
  if (isLoading) return;
  const std::vector<std::string>* keys = sceneBundleKeys();
  const int next = currentBundleSceneIndex + 1;
  // The cast to int comes before the subtraction, so an empty list gives -1 and not a huge
  // unsigned number. With three keys, index 1 has a next scene and index 2 has none.
  bool hasNext = keys && currentBundleSceneIndex < static_cast<int>(keys->size()) - 1;
  // The scene list ends at the first package that is not an engine package (the clips).
  if (hasNext) {
    auto& catalogue = BundlesManager::Instance().assetBundles;
    auto it = catalogue.find((*keys)[next]);
    // A key that the catalogue does not know still counts as a scene; only a known package of
    // another type ends the list.
    if (it != catalogue.end() && it->second.type != BundlesManager::BundleType::EngineBundle)
      hasNext = false;
  }
  if (hasNext) {
    StartRoutine(LoadScene(next, _showTutorial));
    return;
  }
  shouldShowNextEpisodePopup = true;
  StartRoutine(UnloadScene(std::nullopt));
}

void Minigame03Scene02Logic::Start() { StartRoutine(Run()); }

engine::Routine Minigame03Scene02Logic::Run() {
  co_await engine::Seconds(delay);
  // The host starts the load as its own routine, not as one of this component, whose scene the
  // load destroys.
  if (Minigame03Manager* host = engine::FindObjectOfType<Minigame03Manager>())
    host->LoadNextScene();
  else
    engine::Log::Error("No Minigame03Manager found", this);
}
