/*
 * Runs the star-finding game from the intro film to the end screen. After the intro,
 * SpawnConstellation loads a package, puts its constellation in the scene and starts the display
 * of the shape to find. HandleTap judges taps against that constellation, which prepares its own
 * next step, until no star remains and ConstellationComplete records the scores and plays a reward
 * film. The child can then replay or change the constellation; in the tutorial a popup asks how to
 * go on. The routines share the current constellation, its index and bundle name, and four tap
 * counters that restart with each spawn.
 */
#include "minigames/constellation/stars_minigame.h"

#include <algorithm>

#include "content/bundles_manager.h"
#include "engine/anim/animator.h"
#include "engine/assets/asset_bundle.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/gestures/tap_recognizer.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frame/audio/audio_extensions.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/localization/analytics_helper.h"
#include "frame/profiles/profile_manager.h"
#include "minigames/constellation/constellation.h"
#include "minigames/host/minigame_end_tutorial_popup.h"
#include "minigames/host/minigame_manager.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/host/host_links.h"
#include "toolkit/video/video_clip_state_machine.h"
#include "toolkit/widgets/stretch_to_positions.h"
#include "toolkit/widgets/ui_window.h"
#include "toolkit/widgets/world_input_gate.h"

namespace {
constexpr float kIntroSeconds = 17;
constexpr float kRepeatTapSeconds = 0.6f;
constexpr float kHandEverySeconds = 4;
const engine::Vector3 kHandOffset(40, -120, -2);

std::string TwoDigits(int n) {
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// Share of good taps, with up to `bonus` wrong ones forgiven: 8 good, 5 wrong and a bonus of 2
// give 8 / (8 + 3), about 0.73. Fewer wrong taps than the bonus count as none, so the score cannot
// rise above 1. With nothing counted the divisor is 0 and the score is a full 1.
float Ratio(int good, int wrong, float bonus) {
  float divisor = good + std::max(0.0f, wrong - bonus);
  return divisor == 0 ? 1.0f : good / divisor;
}

void Trigger(engine::Animator* animator, const char* trigger) {
  if (animator) animator->SetTrigger(trigger);
}

bool InState(engine::Animator* animator, const char* state) {
  return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(state);
}

void ShowButton(engine::ui::Button* button, bool shown) {
  if (button && button->sceneObject().activeSelf() != shown) button->sceneObject().SetActive(shown);
}

// Applies the same test as Constellation::Start, which leaves placeholders out of the stars to
// find. The two have to agree, or a constellation accepted here could begin with an empty list.
bool HasStarToFind(engine::SceneObject& object) {
  for (Star* star : object.GetComponentsInChildren<Star>(true))
    if (!star->isPlaceholder) return true;
  return false;
}

void ShowError(const std::string& key) {
  if (HostLinks::showErrorPanel)
    HostLinks::showErrorPanel(key);
  else if (ErrorPanelManager* panel = ErrorPanelManager::Instance())
    panel->ShowErrorPanel(key);
}

// Asks the host link first and the panel second, in the order ShowError uses, because SpawnFailed
// waits on this answer. With neither of them it reports closed and that wait ends at once.
bool ErrorOpen() {
  if (HostLinks::isErrorPanelOpen) return HostLinks::isErrorPanelOpen();
  ErrorPanelManager* panel = ErrorPanelManager::Instance();
  return panel && panel->IsOpened();
}
}  // namespace

Constellation* StarsMinigame::current() const {
  return currentCostellation.get();
}

void StarsMinigame::SetNextBtn(engine::ui::Button* button) {
  nextBtn = button;
  // Without a button there is no listener to add, and WaitForIntro runs until its time is up.
  if (!button) return;
  // Removed at destroy: the host's button outlives every game object it is handed to.
  nextBtnListener_ = button->onClick.Add(*this, [this] {
    engine::Log::Info("skipInto true", this);
    skipIntro = true;
  });
}

int StarsMinigame::Age() const {
  ProfileInfo* profile =
      ProfileManager::Instance() ? ProfileManager::Instance()->GetSelectedProfile() : nullptr;
  // With no selected profile, the score settings are evaluated for age -1.
  return profile ? profile->Age : -1;
}

void StarsMinigame::Start() {
  auto& s = childPerformanceSettings;
  s.InteractivityBonus.SetDefaultValue(0);
  s.InteractivityBonus.MapIndex(2, 2);
  s.RecognitionBonus.SetDefaultValue(0);
  s.RecognitionBonus.MapIndex(2, 2);
  s.CoordinationMinDuration.SetDefaultValue(15);
  s.CoordinationMinDuration.MapIndex(2, 25);
  s.CoordinationMaxDuration.SetDefaultValue(35);
  s.CoordinationMaxDuration.MapIndex(2, 55);
  if (engine::ui::Text* text = name.get()) text->text.clear();
  if (VideoClipStateMachine* movie = movieStateMachine.get()) {
    const std::string folder = "Minigame02Video{ldBundlePrefix}Package/";
    movie->RegisterStates(
        {ClipState("Intro", folder + "01_intro/{ldPrefix}01_Intro.mp4", "Intro2"),
         ClipState("Intro2", folder + "01_intro/{ldPrefix}02_Intro.mp4"),
         ClipState("Happy1", folder + "02_felicita/{ldPrefix}02_Felicita_Zibbo.mp4"),
         ClipState("Happy2", folder + "02_felicita/{ldPrefix}03_Felicita_Kelowisp.mp4"),
         ClipState("Happy3", folder + "02_felicita/{ldPrefix}04_Felicita_Pennoth.mp4")});
  }
  // The listener holds a bare `this`, so OnDestroy has to take the recognizer out of the
  // dispatcher and drop its listeners.
  if (!tapRecognizer) {
    tapRecognizer = std::make_shared<engine::TapRecognizer>();
    tapRecognizer->gestureRecognizedEvent.Add(*this,
                                              [this](engine::TapRecognizer& r) { OnTap(r); });
    engine::GestureDispatcher::AddGestureRecognizer(tapRecognizer, this);
  }
  if (engine::ui::Button* replay = replayButton.get())
    replay->onClick.Add(*this, [this] {
      StartRoutine(SpawnConstellation(true));
      Trigger(changeConstellationAnimator.get(), "InGame");
    });
  if (engine::ui::Button* change = changeConstellationBtn.get())
    change->onClick.Add(*this, [this] {
      // Ignores further presses while a change is under way; a second routine would spawn over the
      // first.
      if (isChanging) return;
      if (InState(changeConstellationAnimator.get(), "EndGameEnter"))
        Trigger(changeConstellationAnimator.get(), "InGame");
      StartRoutine(ChangeConstellation(0.5f));
    });
  // In the tutorial the way on is the popup that ConstellationComplete opens, so this panel is
  // switched off.
  if (tutorial)
    if (engine::Animator* panel = changeConstellationAnimator.get())
      panel->sceneObject().SetActive(false);
  StartRoutine(WaitForIntro());
}

void StarsMinigame::OnDestroy() {
  if (tapRecognizer) {
    engine::GestureDispatcher::RemoveGestureRecognizer(tapRecognizer.get());
    tapRecognizer->gestureRecognizedEvent.RemoveAll();
    tapRecognizer.reset();
  }
  if (engine::ui::Button* next = nextBtn.get(); next && nextBtnListener_)
    next->onClick.Remove(nextBtnListener_);
  nextBtnListener_ = 0;
  if (engine::SceneObject* loaded = currentConstellationObject.get()) {
    engine::Destroy(loaded);
    BundlesManager::Instance().Unload(currentConstellationBundleName, true);
  }
}

engine::Routine StarsMinigame::WaitForIntro() {
  ManageCinemaBands(CinemaBandsAnimation::Enter).Execute(nullptr);
  ShowButton(skipVideoBtn.get(), false);
  ShowButton(nextBtn.get(), true);
  float began = engine::Time::time();
  // Polled every tenth of a second, so a skip takes effect with a short delay.
  while (engine::Time::time() - began < kIntroSeconds && !skipIntro)
    co_await engine::RealSeconds(0.1f);
  ManageCinemaBands(CinemaBandsAnimation::Exit).Execute(nullptr);
  float alpha = 0;
  // Fades the background in over about two thirds of a second: at 30 frames a second alpha grows
  // by 0.05 a frame and is full after about 20. Alpha is written before the test, so the sprites
  // end at exactly 1.
  while (true) {
    alpha = std::min(alpha + engine::Time::deltaTime() * 1.5f, 1.0f);
    for (const auto& sprite : bgSprites)
      if (engine::SpriteRenderer* r = sprite.get()) r->color = engine::Color(1, 1, 1, alpha);
    if (alpha >= 1) break;
    co_await engine::NextFrame();
  }
  ShowButton(nextBtn.get(), false);
  // Stopped only after the fade, so the film keeps running while the background is still partly
  // transparent.
  if (VideoClipStateMachine* movie = movieStateMachine.get()) movie->Stop();
  skipIntro = false;
  for (const auto& sprite : bgSprites)
    if (engine::SpriteRenderer* r = sprite.get()) {
      engine::Vector3 p = r->transform().position();
      r->transform().SetPosition(engine::Vector3(p.x, p.y, p.z + 3));
    }
  if (engine::SceneObject* movie = movieRenderer.get())
    movie->transform().SetPosition(engine::Vector3(0, 0, -4));
  Trigger(gameButtonsAnimator.get(), "Enter");
  co_await SpawnConstellation(false);
  if (VideoClipStateMachine* movie = movieStateMachine.get())
    movie->SetDisableRendererWhenClipEnd(true);
}

// Deals indexes from a shuffled list. When the list is empty, random picks move every index over
// once, so no constellation comes twice within a pass. With 3 names a pass may be 2, 0, 1, and the
// fourth call shuffles anew. Returns -1 when there are no names.
int StarsMinigame::NextIndex() {
  if (randomizedIndexes.empty()) {
    std::vector<int> left;
    for (int i = 0; i < static_cast<int>(constellationsBundleNames.size()); ++i) left.push_back(i);
    while (!left.empty()) {
      int at = engine::Random::Range(0, static_cast<int>(left.size()));
      randomizedIndexes.push_back(left[at]);
      left.erase(left.begin() + at);
    }
  }
  if (randomizedIndexes.empty()) return -1;
  int next = randomizedIndexes.front();
  randomizedIndexes.erase(randomizedIndexes.begin());
  return next;
}

// Replaces the constellation on show. A repeat keeps the index and the loaded bundle and makes
// just a new instance; a change takes the next index and loads its bundle. The host's callback
// belongs to the second path, so replays are not counted as played. A repeat requested before
// anything was chosen is handled as a change.
engine::Routine StarsMinigame::SpawnConstellation(bool repeatCurrent) {
  wrongStarCount = goodStarCount = goodStarTapCount = wrongStarTapCount = 0;
  startTime = engine::Time::time();
  BundlesManager& bundles = BundlesManager::Instance();
  if (engine::SceneObject* old = currentConstellationObject.get()) {
    // The old instance is destroyed at once, not at some later point, because its bundle may be
    // unloaded a few lines on.
    engine::DestroyImmediate(old);
    currentConstellationObject.Reset();
    currentCostellation.Reset();
    if (!repeatCurrent) bundles.Unload(currentConstellationBundleName, true);
  }
  if (!repeatCurrent || currentConstellationIndex < 0) {
    if (OnConstellationPlayed) OnConstellationPlayed();
    int index = NextIndex();
    if (index < 0) {
      engine::Log::Error("No constellation found", this);
      co_return;
    }
    currentConstellationIndex = index;
    currentConstellationBundleName = constellationsBundleNames[index];
    co_await BundlesManager::LoadAssetBundle(currentConstellationBundleName, this, true);
  }
  // Looked up by name on both paths, since a repeat loads nothing and relies on the bundle kept
  // from before. A missing bundle and an empty one both end in SpawnFailed.
  std::shared_ptr<engine::AssetBundle> bundle =
      BundlesManager::Instance().GetAssetBundle(currentConstellationBundleName);
  std::vector<std::string> assets =
      bundle ? bundle->GetAllAssetNames() : std::vector<std::string>{};
  if (assets.empty()) {
    co_await SpawnFailed(currentConstellationBundleName);
    co_return;
  }
  engine::Log::Info("loading constellation asset name:" + assets.front(), this);
  std::shared_ptr<engine::AssetBundleRequest> request =
      bundle->LoadAssetAsync<engine::Template>(assets.front());
  co_await request;
  std::shared_ptr<engine::Template> loaded = request->Get<engine::Template>();
  engine::SceneObject* object = loaded ? engine::Instantiate(loaded) : nullptr;
  Constellation* constellation = object ? object->GetComponent<Constellation>() : nullptr;
  // A constellation without a star to find could never be completed: its package is as
  // unusable as one without a constellation.
  if (constellation && !HasStarToFind(*object)) {
    engine::Log::Error("The constellation package \"" + currentConstellationBundleName +
                           "\" holds a constellation without a star to find.",
                       this);
    constellation = nullptr;
  } else if (!constellation) {
    engine::Log::Error("The constellation package \"" + currentConstellationBundleName +
                           "\" holds no constellation.",
                       this);
  }
  if (!constellation) {
    // This instance has not become currentConstellationObject yet, so the later clean-up would not
    // find it.
    if (object) engine::DestroyImmediate(object);
    co_await SpawnFailed(currentConstellationBundleName);
    co_return;
  }
  object->transform().SetParent(&transform(), true);
  currentConstellationObject = object;
  currentCostellation = constellation;
  if (engine::ui::Text* text = name.get()) text->text = constellation->constellationName;
  // Set before the object is activated, because Constellation::Start already picks the first shape
  // from these sprites.
  constellation->SetAllSprites(starSprites);
  object->SetActive(true);
  StartRoutine(ChangeCurrentStarShape());
  Trigger(radar.get(), "Enter");
}

// Leaves for the home screen once the error panel is closed and the package is cleared from the
// cache. The key is taken by value because the routine is suspended several times, and a reference
// might not stay valid that long.
engine::Routine StarsMinigame::SpawnFailed(std::string key) {
  ShowError("ErrorMessage");
  co_await engine::While([] { return ErrorOpen(); });
  co_await BundlesManager::ClearAssetBundleCache(key, this);
  engine::SceneManager::LoadScene("HomeScreen");
}

// Shows the new shape half a second into a step, ahead of the stars, which blink only after their
// one-second rest. The delay also leaves a newly spawned constellation time to run its Start and
// pick a shape. After the last star the shape is null, so the picture is cleared and the sound is
// left out.
engine::Routine StarsMinigame::ChangeCurrentStarShape() {
  co_await engine::Seconds(0.5f);
  Constellation* constellation = currentCostellation.get();
  std::shared_ptr<engine::Sprite> shape =
      constellation ? constellation->CurrentStarSprite() : nullptr;
  if (engine::ui::Image* image = currentStarImage.get()) image->sprite = shape;
  if (shape) AudioExtensions::PlaySound(radarAppearSound.get(), false);
  lastTutorialHelpTime = engine::Time::time();
}

void StarsMinigame::OnTap(engine::TapRecognizer& recognizer) {
  engine::Vector2 screen = recognizer.touchLocation();
  if (!WorldInputGate::MayAct(screen)) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  HandleTap(camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0)));
}

void StarsMinigame::HandleTap(const engine::Vector3& p) {
  // Taps under an open window or during a change are dropped uncounted, so they do not lower the
  // scores.
  if (UIWindow::IsWindowOpen() || isChanging) return;
  Constellation* constellation = currentCostellation.get();
  if (!constellation) {
    ShowWrongTap(p);
    return;
  }
  enum class Result { None, Right, Wrong } result = Result::None;
  bool complete = false;
  float now = engine::Time::time();
  std::vector<engine::Ref<Star>> visible = constellation->VisibleStars();
  for (const auto& ref : visible) {
    Star* star = ref.get();
    if (!star) continue;
    auto* collider = star->GetComponent<engine::Collider2D>();
    if (!collider || !collider->OverlapPoint(engine::Vector2(p.x, p.y))) continue;
    // A quick second tap on the same star is not judged again, so a double tap on the decoy adds
    // one wrong star and not two.
    if (lastTappedStar.get() == star && now - lastTapTime < kRepeatTapSeconds) continue;
    lastTappedStar = star;
    lastTapTime = now;
    if (star->sprite() && star->sprite() == constellation->CurrentStarSprite()) {
      // VisibleStars keeps the last pair until the rest is over, so a star just lit can be hit
      // again; it must not reach ActivateStar twice.
      if (star->isActivated) break;
      result = Result::Right;
      bool remaining = constellation->ActivateStar(*star);
      Trigger(radar.get(), "Exit");
      // While stars remain, the radar leaves and comes back for the next shape; on completion it
      // just leaves.
      if (remaining) Trigger(radar.get(), "Enter");
      complete = !remaining;
      break;
    }
    // In the tutorial a decoy is passed over, so it never counts as a wrong star. The loop goes on
    // after a wrong star too: if the target overlaps it, Right replaces Wrong.
    if (star->isActivated || tutorial) continue;
    constellation->WrongTap(*star);
    result = Result::Wrong;
  }
  if (result == Result::None) {
    ++wrongStarTapCount;
    ShowWrongTap(p);
    return;
  }
  // Counts taps that hit a star, right or wrong, for interactivity, while goodStarCount counts the
  // right ones for recognition. After 6 right stars, 2 wrong ones and 3 misses, interactivity
  // works on 8 and 3, recognition on 6 and 2.
  ++goodStarTapCount;
  if (result == Result::Right) {
    ++goodStarCount;
    AudioExtensions::PlaySound(tapOkSound.get(), false);
  } else {
    ++wrongStarCount;
    AudioExtensions::PlaySound(tapWrongSound.get(), false);
  }
  // Counted first, so the tap that lights the last star is part of the scores recorded.
  if (result == Result::Right) {
    if (complete) StartRoutine(ConstellationComplete());
    StartRoutine(ChangeCurrentStarShape());
  }
}

void StarsMinigame::ShowWrongTap(const engine::Vector3& p) {
  // The indicator's template removes itself when its animation ends.
  if (wrongTapIndicator)
    engine::Instantiate(wrongTapIndicator, engine::Vector3(p.x, p.y, -100),
                        engine::Quaternion::identity());
}

void StarsMinigame::Update() {
  if (!tutorial) return;
  Constellation* constellation = currentCostellation.get();
  if (!constellation || !constellation->CurrentStarSprite()) return;
  // ChangeCurrentStarShape restarts the same clock, so the child gets more than 4 seconds with
  // each new shape before the hand helps.
  if (engine::Time::time() - lastTutorialHelpTime <= kHandEverySeconds) return;
  Star* target = nullptr;
  // SelectRandomStars never paints the decoy with the current shape, so comparing shapes is enough
  // to find the target.
  for (const auto& ref : constellation->VisibleStars())
    if (Star* s = ref.get(); s && s->sprite() == constellation->CurrentStarSprite()) target = s;
  if (!target) return;
  // Made on first use, then moved from star to star.
  if (!tutorialHand && tutorialHandTemplate) {
    tutorialHand = engine::Instantiate(tutorialHandTemplate);
    if (tutorialHand) tutorialHand->transform().SetParent(&transform(), true);
  }
  if (engine::SceneObject* hand = tutorialHand.get()) {
    hand->transform().SetPosition(target->transform().position() + kHandOffset);
    if (auto* animator = hand->GetComponent<engine::Animator>()) animator->SetTrigger("Tap");
  }
  lastTutorialHelpTime = engine::Time::time();
}

engine::Routine StarsMinigame::ConstellationComplete() {
  // Recorded before any wait, because CalculateCoordination measures up to the present moment and
  // would otherwise include the celebration.
  RegisterChildStats();
  Trigger(gameButtonsAnimator.get(), "Exit");
  co_await engine::Seconds(4.0f);
  AudioExtensions::PlaySound(happySound.get(), false);
  if (VideoClipStateMachine* movie = movieStateMachine.get())
    movie->PlayState("Happy" + std::to_string(happyIndex));
  co_await engine::Seconds(0.5f);
  // Cycles through the three reward films: 1 leads to 2, 2 to 3, and 3 to 3 % 3 + 1 = 1.
  happyIndex = happyIndex % 3 + 1;
  co_await engine::Seconds(3.0f);
  Trigger(gameButtonsAnimator.get(), "Enter");
  // Removes the stars and lines and leaves the rest of the object on show. A replay therefore
  // cannot reuse this instance, and SpawnConstellation(true) makes a new one.
  if (engine::SceneObject* object = currentConstellationObject.get()) {
    for (Star* star : object->GetComponentsInChildren<Star>(true))
      engine::Destroy(&star->sceneObject());
    for (StretchToPositions* line : object->GetComponentsInChildren<StretchToPositions>(true))
      engine::Destroy(&line->sceneObject());
  }
  co_await engine::Seconds(1.0f);
  Trigger(changeConstellationAnimator.get(), "EndGame");
  if (!tutorial) co_return;
  if (MinigameEndTutorialPopup* popup = tutorialEndPopup.get()) {
    engine::Ref<StarsMinigame> self(this);
    popup->OpenPanel([self](bool play) {
      if (StarsMinigame* game = self.get()) game->EndTutorialAnswered(play);
    });
  } else {
    engine::Log::Error("The constellation game has no end-of-tutorial popup; it plays on.", this);
    EndTutorialAnswered(true);
  }
}

// A true answer ends the tutorial and starts the game again without it. A false one leaves
// `tutorial` set, so the same constellation comes back with the pointing hand.
void StarsMinigame::EndTutorialAnswered(bool play) {
  if (play) {
    tutorial = false;
    MinigameManager::PlayAgainWithoutTutorial();
    return;
  }
  AnalyticsHelper::RegisterDesignEvent({std::string("Minigame02"), std::string("TutorialReplay")});
  StartRoutine(SpawnConstellation(true));
  Trigger(changeConstellationAnimator.get(), "InGame");
}

engine::Routine StarsMinigame::ChangeConstellation(float delay) {
  if (engine::ui::Button* replay = replayButton.get()) replay->interactable = false;
  // Set before the first wait, so that taps and further change presses are ignored until the next
  // constellation is in place.
  isChanging = true;
  if (delay > 0) co_await engine::Seconds(delay);
  Trigger(gameButtonsAnimator.get(), "Exit");
  // The radar has already left if the constellation was completed, and is not sent off again.
  if (!InState(radar.get(), "Exit")) Trigger(radar.get(), "Exit");
  if (engine::SceneObject* object = currentConstellationObject.get()) object->SetActive(false);
  if (engine::ui::Text* text = name.get()) text->text.clear();
  if (engine::SceneObject* bg = background.get())
    if (auto* animator = bg->GetComponent<engine::Animator>()) animator->SetTrigger("Pan");
  co_await engine::Seconds(2.0f);
  Trigger(gameButtonsAnimator.get(), "Enter");
  co_await SpawnConstellation(false);
  isChanging = false;
  if (engine::ui::Button* replay = replayButton.get()) replay->interactable = true;
}

float StarsMinigame::CalculateInteractivity() {
  return Ratio(goodStarTapCount, wrongStarTapCount,
               childPerformanceSettings.InteractivityBonus.Evaluate(Age()));
}

float StarsMinigame::CalculateRecognition() {
  return Ratio(goodStarCount, wrongStarCount,
               childPerformanceSettings.RecognitionBonus.Evaluate(Age()));
}

// Gives 1 up to the minimum duration, 0 from the maximum on and a straight line between: with 15
// and 35, 20 seconds score 1 - 5 / 20 = 0.75. If the maximum is not above the minimum the score is
// a plain step, which avoids a division by zero.
float StarsMinigame::CalculateCoordination() {
  float min = childPerformanceSettings.CoordinationMinDuration.Evaluate(Age());
  float max = childPerformanceSettings.CoordinationMaxDuration.Evaluate(Age());
  float elapsed = engine::Time::time() - startTime;
  if (max <= min) return elapsed <= min ? 1.0f : 0.0f;
  return 1 - engine::Mathf::Clamp01((elapsed - min) / (max - min));
}

// Stores the three scores, each limited to 0 to 1, under a name that counts from 1 in two digits:
// index 6 becomes "StarGameConstellation07". Without a profile manager nothing is recorded.
void StarsMinigame::RegisterChildStats() {
  float interactivity = engine::Mathf::Clamp01(CalculateInteractivity());
  float coordination = engine::Mathf::Clamp01(CalculateCoordination());
  float recognition = engine::Mathf::Clamp01(CalculateRecognition());
  if (ProfileManager* profiles = ProfileManager::Instance())
    profiles->AddPlayedGame("StarGameConstellation" + TwoDigits(currentConstellationIndex + 1),
                            interactivity, coordination, recognition);
}
