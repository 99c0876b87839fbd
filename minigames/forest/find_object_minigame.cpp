/*
 * Runs a hidden-object game as a chain of coroutines that hand over through shared flags. A level
 * package is loaded into a container and its items get random, distinct frames; the tray then
 * slides in and the controls open. Three finds, the skip button or a level that cannot be drawn
 * all lead to onClickSkipLevel, which slides the container to the next level, with a video and
 * scores first if the level was completed. setUpPending_ holds back the intro and the tray until a
 * level is ready, and UI_interactable in the controls admits one level change at a time. After a
 * wait the code fetches objects again from their references, because they can be destroyed
 * meanwhile.
 */
#include "minigames/forest/find_object_minigame.h"

#include <algorithm>

#include "content/bundles_manager.h"
#include "engine/anim/animator.h"
#include "engine/assets/asset_bundle.h"
#include "engine/audio/audio_source.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "frame/audio/audio_extensions.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/localization/analytics_helper.h"
#include "minigames/forest/find_object_controlls.h"
#include "minigames/forest/forest_items.h"
#include "minigames/forest/wallet.h"
#include "minigames/host/minigame_end_tutorial_popup.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/host/host_links.h"
#include "toolkit/sprites/sprite_database_component.h"
#include "toolkit/sprites/sprite_strip_renderer.h"
#include "toolkit/video/video_clip_state_machine.h"

namespace {
constexpr float kIntroSeconds = 13;
constexpr float kHintAfterSeconds = 13;
constexpr float kHandEverySeconds = 4;

// Skips the call when the object is null or already in the wanted state, so SetActive runs only on
// a real change.
void Show(engine::SceneObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void Show(engine::ui::Button* button, bool shown) {
  if (button) Show(&button->sceneObject(), shown);
}

void Trigger(engine::Animator* animator, const char* name) {
  if (animator) animator->SetTrigger(name);
}

engine::Animator* AnimatorOf(engine::SceneObject* object) {
  return object ? object->GetComponent<engine::Animator>() : nullptr;
}

engine::SceneObject* Child(engine::SceneObject& level, const std::string& name) {
  engine::SceneObject* found = nullptr;
  for (const auto& child : level.children())
    if (child->name == name) found = child.get();
  return found;
}

// Does not clamp t. Callers that derive t from the frame time clamp it themselves, since a value
// above 1 would overshoot b.
engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t) {
  return a + (b - a) * t;
}

// The host's hook takes precedence over the game's own panel. With neither present nothing is
// shown, and ErrorOpen then returns false, so LoadFailed moves on without waiting.
void ShowError(const std::string& key) {
  if (HostLinks::showErrorPanel)
    HostLinks::showErrorPanel(key);
  else if (ErrorPanelManager* panel = ErrorPanelManager::Instance())
    panel->ShowErrorPanel(key);
}

bool ErrorOpen() {
  if (HostLinks::isErrorPanelOpen) return HostLinks::isErrorPanelOpen();
  ErrorPanelManager* panel = ErrorPanelManager::Instance();
  return panel && panel->IsOpened();
}
std::string Describe(const engine::Vector3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
}  // namespace

// Tells whether the current state on layer 0 has run past its first pass (normalizedTime 1 is one
// full pass). A missing, disabled or inactive animator counts as finished, because its time would
// not advance and the loops that poll this would never end.
bool FindObjectMinigame::PlayedThrough(engine::Animator* animator) {
  if (!animator || !animator->enabled() || !animator->sceneObject().activeInHierarchy())
    return true;
  engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  return state.name.empty() || state.normalizedTime > 1;
}

void FindObjectMinigame::SetNextBtn(engine::ui::Button* button) {
  nextBtn = button;
  if (!button) return;
  // Removed at destroy: the host's button outlives every game object it is handed to.
  nextBtnListener_ = button->onClick.Add(*this, [this] {
    engine::Log::Info("skipInto true", this);
    skipIntro = true;
  });
}

void FindObjectMinigame::OnDestroy() {
  if (engine::ui::Button* next = nextBtn.get(); next && nextBtnListener_)
    next->onClick.Remove(nextBtnListener_);
  nextBtnListener_ = 0;
  // The game may be destroyed while a video holds the rate at 30, so the normal rate is restored
  // here.
  engine::Time::SetTargetFrameRate(60);
}

void FindObjectMinigame::Start() {
  findObjControlls = GetComponent<FindObjectControlls>();
  if (VideoClipStateMachine* movie = movieStateMachine.get()) {
    const std::string folder = "Minigame04Video{ldBundlePrefix}Package/";
    const std::string happy = folder + "02_felicita/{ldPrefix}";
    // The names must match the "Happy" + number that SceneCompleted builds. happyIndex runs from 1
    // to 6, so each of those numbers needs a state; 2 and 5 share one clip.
    movie->RegisterStates({ClipState("Intro", folder + "01_intro/{ldPrefix}00_Intro.mp4"),
                           ClipState("Happy1", happy + "01_Happy_Mum.mp4"),
                           ClipState("Happy2", happy + "02_Happy_Zibbo.mp4"),
                           ClipState("Happy3", happy + "03_Happy_dad.mp4"),
                           ClipState("Happy4", happy + "04_Happy_bird.mp4"),
                           ClipState("Happy5", happy + "02_Happy_Zibbo.mp4"),
                           ClipState("Happy6", happy + "05_Happy_baby.mp4")});
  }
  if (engine::ui::Button* skip = skipVideoBtn.get())
    skip->onClick.Add(*this, [this] {
      engine::Log::Info("skipInto true", this);
      skipIntro = true;
    });
  // The intro and the first load run side by side. WaitForIntro later waits for currentLevel and
  // setUpPending_, so either may finish first.
  StartRoutine(WaitForIntro());
  if (tutorial) {
    if (FindObjectControlls* controls = findObjControlls.get())
      Show(controls->ExpandButton.get(), false);
    Show(skipItemsBtn.get(), false);
    Show(skipLevelBtn.get(), false);
    // Must be set before InitializeOnStart starts, which loads the package at this index.
    currentIndexLevel = 1;
  }
  StartRoutine(InitializeOnStart());
}

void FindObjectMinigame::enableButtonUI(bool flag) {
  if (engine::SceneObject* skip = skipLevelBtn.get())
    if (auto* button = skip->GetComponent<engine::ui::Button>()) button->interactable = flag;
  if (engine::ui::Button* refresh = skipItemsBtn.get()) refresh->interactable = flag;
}

void FindObjectMinigame::PlaceContainer(float y) {
  if (engine::SceneObject* container = gameTransf.get())
    container->transform().SetPosition(engine::Vector3(0, y, 0));
}

// Reaches only the items of the current randomizer, so nothing is sent before setRandomizer has
// run for a level. Items without a handler for the message are skipped silently.
void FindObjectMinigame::SendToItems(const std::string& message) {
  if (Randomizer* items = randomizer.get())
    for (const auto& ref : items->itemsInGame)
      if (statusItem* item = ref.get())
        engine::SendMessage(item->sceneObject(), message,
                            engine::SendMessageOptions::DontRequireReceiver);
}

// Destroyed items and a missing randomizer count as faded, so the waits in FadeOutIn cannot hang
// on them.
bool FindObjectMinigame::ItemsFaded() const {
  if (Randomizer* items = randomizer.get())
    for (const auto& ref : items->itemsInGame)
      if (statusItem* item = ref.get(); item && !item->fadeFinished) return false;
  return true;
}

void FindObjectMinigame::DestroyIndicator() {
  if (Randomizer* items = randomizer.get())
    if (engine::SceneObject* indicator = items->getCurrentIndicator()) engine::Destroy(indicator);
}

// Sends the message from the first grandchild of the animated object, if there is one, up through
// all its ancestors. The object itself is therefore reached in both cases.
void FindObjectMinigame::fadeForPg(const std::string& message) {
  engine::SceneObject* pg = pg_Animated.get();
  if (!pg) return;
  engine::SceneObject* from = pg;
  if (!pg->children().empty() && !pg->children().front()->children().empty())
    from = pg->children().front()->children().front().get();
  engine::SendMessageUpwards(*from, message, engine::SendMessageOptions::DontRequireReceiver);
}

void FindObjectMinigame::SetMovieRenderVisibility(bool visible) {
  // Video is shown at 30 frames per second and play runs at 60, so each call that shows the movie
  // needs a later one that hides it.
  engine::Time::SetTargetFrameRate(visible ? 30 : 60);
  if (engine::SceneObject* movie = movieRenderer.get())
    for (engine::MeshRenderer* renderer :
         movie->GetComponentsInChildren<engine::MeshRenderer>(true))
      renderer->SetEnabled(visible);
}

// Also moves pg_Animated to this level's object, so later fadeForPg calls act on the new level and
// not on the one being left.
void FindObjectMinigame::enableSprites(engine::SceneObject& level) {
  for (const auto& child : level.children()) {
    if (child->name == "leaves") child->SetActive(true);
    if (child->name == "Animated_Pg") {
      pg_Animated = child.get();
      fadeForPg("FadeIn");
    }
  }
}

void FindObjectMinigame::setRandomizer(engine::SceneObject& level) {
  // Cleared first, so a level without "Spawn_points" ends with no randomizer instead of keeping
  // the one of the level before; generateRandomItems then reports it.
  randomizer.Reset();
  for (const auto& child : level.children())
    if (child->name == "Spawn_points") randomizer = child->GetComponent<Randomizer>();
  if (Randomizer* items = randomizer.get()) items->setInGameAndWallet();
}

// Checks that the level can be drawn, then gives each item a frame no other item in it has.
// Returns false, with levelMalformed_ set, before any item is touched if the check fails.
bool FindObjectMinigame::generateRandomItems(engine::SceneObject& level) {
  Randomizer* items = randomizer.get();
  // Frames are drawn from lo up to but not including hi. At index 4 frame 0 is left out, so a
  // limit of 10 would offer the nine frames 1 to 9 there and ten frames elsewhere.
  const int lo = currentIndexLevel == 4 ? 1 : 0;
  // An index outside the table gives hi = 0, hence no frames, and a level with items is then
  // reported as unplayable.
  const int hi =
      currentIndexLevel >= 0 && currentIndexLevel < static_cast<int>(maxSpriteIndex.size())
          ? maxSpriteIndex[currentIndexLevel]
          : 0;
  // A level that cannot give three collectables with distinct frames would draw forever
  // or run out of candidates: it is reported and left undrawn.
  std::string fault;
  int count = 0;
  for (const auto& child : level.children()) {
    if (child->name != "Spawn_points") continue;
    for (const auto& item : child->children()) {
      ++count;
      if (!item->GetComponent<statusItem>()) fault = "the item \"" + item->name + "\" has no state";
    }
  }
  // The first two cases replace an earlier "has no state" message, while the last one keeps it. As
  // many frames as items is still enough: five items with five frames pass, but with four frames
  // the fifth draw below could never end.
  if (!items)
    fault = "it has no item set";
  else if (count < 3)
    fault = "it holds " + std::to_string(count) + " items, fewer than three";
  else if (hi - lo < count && fault.empty())
    fault = "it offers " + std::to_string(std::max(0, hi - lo)) + " frames for " +
            std::to_string(count) + " items";
  levelMalformed_ = !fault.empty();
  if (levelMalformed_) {
    engine::Log::Error("The forest level " + std::to_string(currentIndexLevel + 1) +
                           " cannot be played: " + fault + "; it is skipped.",
                       this);
    return false;
  }
  items->resetRandomItem();
  std::vector<int> used;
  for (const auto& child : level.children()) {
    if (child->name != "Spawn_points") continue;
    for (const auto& item : child->children()) {
      int n = 0;
      // Draws again until the frame is new. With 2 and 5 already used, a drawn 5 is rejected and a
      // following 3 is kept. The check above guarantees that an unused frame remains.
      do n = engine::Random::Range(lo, hi);
      while (std::find(used.begin(), used.end(), n) != used.end());
      used.push_back(n);
      engine::SendMessage(*item, currentIndexLevel == 4 ? "changeEyesSprite" : "changeSprite",
                          static_cast<float>(n), engine::SendMessageOptions::DontRequireReceiver);
    }
  }
  if (engine::SceneObject* holder = wallet.get())
    if (auto* w = holder->GetComponent<Wallet>())
      if (engine::SceneObject* current = currentLevel.get()) w->updateRandomizer(*current);
  items->setLikeCollectables();
  return true;
}

// Prepares currentLevel in one go, without waiting, so other routines never see it half set up.
// The order matters: generateRandomItems reads the randomizer that setRandomizer finds, and the
// items fade in only after they have their frames.
void FindObjectMinigame::SetUpLevel(bool fadeItemsIn) {
  // Releases the waits in WaitForIntro and showWallet. It is cleared even when there is no level,
  // so the tray does not wait forever.
  setUpPending_ = false;
  engine::SceneObject* level = currentLevel.get();
  if (!level) return;
  enableSprites(*level);
  setRandomizer(*level);
  const bool drawn = generateRandomItems(*level);
  currentDatabase = level->GetComponentInChildren<SpriteDatabaseComponent>(true);
  // False while the intro still runs, because WaitForIntro fades the items in itself once the
  // video is gone.
  if (fadeItemsIn) SendToItems("FadeIn");
  // A level that could not be drawn is passed over once the controls are open: at the end
  // of showWallet, which waits for this set-up (here only if the controls are already open).
  FindObjectControlls* c = findObjControlls.get();
  if (!drawn && c && c->UI_interactable && !levelSkipped) onClickSkipLevel();
}

// Leads from the intro video to the first playable moment: wait or skip, hide the movie, let the
// items be seen, then start the tray and the lens animation. Later starts of a level go through
// InitializeOnStart or dragToNextLevel instead.
engine::Routine FindObjectMinigame::WaitForIntro() {
  ManageCinemaBands(CinemaBandsAnimation::Enter).Execute(nullptr);
  enableButtonUI(false);
  // Locks items and interface for the whole intro; showWallet unlocks them at its end.
  if (FindObjectControlls* c = findObjControlls.get())
    c->itemInteractables = c->UI_interactable = false;
  Show(skipVideoBtn.get(), false);
  Show(nextBtn.get(), true);
  // The skip flag is polled every 0.1 seconds, so a skip takes effect within about that time
  // instead of after the full 13 seconds.
  const float began = engine::Time::time();
  while (engine::Time::time() - began < kIntroSeconds && !skipIntro) co_await engine::Seconds(0.1f);
  ManageCinemaBands(CinemaBandsAnimation::Exit).Execute(nullptr);
  if (engine::SceneObject* sound = introSound.get())
    if (auto* source = sound->GetComponent<engine::AudioSource>()) source->Stop();
  if (LoadingLeaves) LoadingLeaves();
  // A skipped intro may end before the first level has arrived or been set up: it waits
  // for both, so the level's items are there to fade in.
  while (!currentLevel || setUpPending_) co_await engine::NextFrame();
  if (engine::SceneObject* level = currentLevel.get())
    if (engine::Transform* pg = level->transform().Find("Animated_Pg"))
      pg_Animated = &pg->sceneObject();
  // Items and animated object are faded out while the movie still covers the change, so that they
  // can fade in visibly once it is hidden.
  fadeForPg("FadeOut");
  SendToItems("FadeOut");
  skipIntro = false;
  co_await engine::Seconds(3);
  // The tutorial level is shown with the container moved down by shift; the normal first level is
  // shown with it at the origin.
  PlaceContainer(tutorial ? -shift : 0);
  Show(skipItemsBtn.get(), true);
  Show(skipLevelBtn.get(), true);
  if (engine::SceneObject* movie = movieRenderer.get())
    movie->transform().SetPosition(engine::Vector3(0, 0, -4));
  if (VideoClipStateMachine* movie = movieStateMachine.get()) movie->Stop();
  SetMovieRenderVisibility(false);
  if (UnloadingLeaves) UnloadingLeaves();
  Show(nextBtn.get(), false);
  Show(infoBtn.get(), true);
  co_await engine::Seconds(1);
  fadeForPg("FadeIn");
  SendToItems("FadeIn");
  co_await engine::Seconds(secondsToWatch);
  // Not awaited: the tray slides in while the mask animation plays, and showWallet opens the
  // controls on its own schedule.
  StartRoutine(showWallet());
  Trigger(maskAnimator.get(), "restart");
  // The trigger acts at the animator's next update. Without this frame PlayedThrough could read
  // the previous, finished state and end the wait at once.
  co_await engine::NextFrame();
  while (!PlayedThrough(maskAnimator.get())) co_await engine::NextFrame();
  if (FindObjectControlls* c = findObjControlls.get()) c->ResetChildStats();
  // From here on Update may show tutorial help, and InitializeOnStart runs its second half and
  // fades items in itself.
  introFinished = true;
  if (FindObjectControlls* c = findObjControlls.get())
    Trigger(AnimatorOf(c->ExpandButton.get()), "in");
  // Starts the pause before the first tutorial hand, which comes more than four seconds after this
  // moment.
  lastTutorialHelpTime = engine::Time::time();
  co_await engine::Seconds(kHintAfterSeconds);
  if (FindObjectControlls* c = findObjControlls.get()) c->startLuminol();
}

// Loads the package at indexLevel and instantiates its first asset under the container, into
// currentLevel if level is true and into nextLevel otherwise. On failure neither reference
// changes, so callers must expect an empty or old one afterwards.
engine::Routine FindObjectMinigame::LoadBundleLevel(bool level, int indexLevel) {
  if (indexLevel < 0 || indexLevel >= static_cast<int>(levelBundleNames.size())) {
    engine::Log::Error("No forest level package at index " + std::to_string(indexLevel) + ".",
                       this);
    co_return;
  }
  const std::string name = levelBundleNames[indexLevel];
  co_await BundlesManager::LoadAssetBundle(name, this, true);
  std::shared_ptr<engine::AssetBundle> bundle = BundlesManager::Instance().GetAssetBundle(name);
  std::vector<std::string> assets =
      bundle ? bundle->GetAllAssetNames() : std::vector<std::string>{};
  // A bundle that did not load and one without assets end the same way, since bundle is null in
  // the first case and assets is empty in both.
  if (assets.empty()) {
    co_await LoadFailed(name);
    co_return;
  }
  // A level can be loaded again, for example after the last one or after the tutorial, so the name
  // is stored only once.
  if (std::find(loadedKeys_.begin(), loadedKeys_.end(), name) == loadedKeys_.end())
    loadedKeys_.push_back(name);
  engine::Log::Info("loading level asset name:" + assets.front(), this);
  std::shared_ptr<engine::AssetBundleRequest> request =
      bundle->LoadAssetAsync<engine::Template>(assets.front());
  co_await request;
  std::shared_ptr<engine::Template> loaded = request->Get<engine::Template>();
  engine::SceneObject* container = gameTransf.get();
  // The level becomes a child of the container, which is why moving the container in
  // dragToNextLevel moves the current and next level together.
  engine::SceneObject* object =
      loaded && container ? engine::Instantiate(loaded, &container->transform()) : nullptr;
  if (!object) {
    engine::Log::Error("The forest level package \"" + name + "\" holds no level.", this);
    co_await LoadFailed(name);
    co_return;
  }
  (level ? currentLevel : nextLevel) = object;
}

// Shows the error, waits until its panel is closed, clears the package from the cache so that a
// later try does not reuse it, and returns to the home screen. The key is taken by value because
// the routine still needs it after its waits.
engine::Routine FindObjectMinigame::LoadFailed(std::string key) {
  ShowError("ErrorMessage");
  while (ErrorOpen()) co_await engine::NextFrame();
  co_await BundlesManager::ClearAssetBundleCache(key, this);
  engine::SceneManager::LoadScene("HomeScreen");
}

// Serves the first start, when currentLevel is empty, and every restart: a tutorial replay, the
// first level after the tutorial, and the wrap from the last level to the first.
engine::Routine FindObjectMinigame::InitializeOnStart() {
  // Set before the first wait, so that no routine running alongside takes the old or missing level
  // for a finished one.
  setUpPending_ = true;
  engine::Ref<engine::SceneObject> old, oldNext;
  if (!currentLevel) {
    co_await LoadBundleLevel(true, currentIndexLevel);
  } else {
    if (tutorial) currentIndexLevel = 1;
    if (LoadingLeaves) LoadingLeaves();
    co_await engine::Seconds(2);
    // The old levels stay in the scene until the new ones have loaded. Only the references are
    // cleared now, so a failed load does not leave them pointing at levels meant for removal.
    old = currentLevel;
    oldNext = nextLevel;
    currentLevel.Reset();
    nextLevel.Reset();
    PlaceContainer(tutorial ? -shift : 0);
    if (engine::SceneObject* target = targetTransfNL.get())
      target->transform().SetPosition(engine::Vector3(0, -shift, 0));
    co_await LoadBundleLevel(true, currentIndexLevel);
  }
  // The tutorial has a single level and no slide, so no next level is loaded for it.
  if (!tutorial) co_await LoadBundleLevel(false, nextIndexLevel);
  if (UnloadingLeaves) UnloadingLeaves();
  if (engine::SceneObject* o = old.get()) engine::Destroy(o);
  // After the last level both references name the same object, because dragToNextLevel sets
  // currentLevel to nextLevel there. The comparison avoids destroying it twice.
  if (engine::SceneObject* o = oldNext.get(); o && o != old.get()) engine::Destroy(o);
  SetUpLevel(introFinished);
  // In the tutorial no item can be hit at first; Update enables one collider at a time, for the
  // item it points to.
  if (tutorial)
    if (Randomizer* items = randomizer.get())
      for (const auto& ref : items->itemsInGame)
        if (statusItem* item = ref.get())
          if (auto* collider = item->GetComponent<engine::Collider2D>())
            collider->SetEnabled(false);
  // On the first start WaitForIntro does the rest. Going on here as well would open the tray and
  // restart the lens twice.
  if (!introFinished) co_return;
  while (!PlayedThrough(maskAnimator.get())) co_await engine::NextFrame();
  FindObjectControlls* c = findObjControlls.get();
  if (c) Trigger(AnimatorOf(c->ExpandButton.get()), "in");
  // The viewing time, tray and lens restart below are only for a tutorial replay or the first
  // level after the tutorial.
  if (!tutorial && !comeFromTurorial) co_return;
  if (engine::Animator* lens = maskAnimator.get())
    lens->transform().SetPosition(engine::Vector3(0, 0, 0));
  co_await engine::Seconds(secondsToWatch);
  StartRoutine(showWallet());
  Trigger(maskAnimator.get(), "restart");
  co_await engine::NextFrame();
  while (!PlayedThrough(maskAnimator.get())) co_await engine::NextFrame();
  if ((c = findObjControlls.get())) {
    c->ResetChildStats();
    Trigger(AnimatorOf(c->ExpandButton.get()), "in");
  }
  lastTutorialHelpTime = engine::Time::time();
  co_await engine::Seconds(kHintAfterSeconds);
  if ((c = findObjControlls.get())) c->startLuminol();
  comeFromTurorial = false;
}

// Runs after the slide: the level now in view becomes the current one, the one after it is loaded,
// and only then is the old level faded and removed and the new one set up. showWallet stays
// blocked through all of this by setUpPending_.
engine::Routine FindObjectMinigame::InitializeNextLevel() {
  setUpPending_ = true;
  engine::Ref<engine::SceneObject> old = currentLevel;
  currentLevel = nextLevel;
  co_await LoadBundleLevel(false, nextIndexLevel);
  engine::SceneObject* left = old.get();
  if (engine::Transform* leaves = left ? left->transform().Find("leaves") : nullptr)
    co_await LeavesFadeOut(engine::Ref<engine::SceneObject>(&leaves->sceneObject()));
  if (engine::SceneObject* o = old.get()) engine::Destroy(o);
  SetUpLevel(true);
}

// Lowers the alpha by the frame time, so leaves at full opacity vanish in about one second at any
// frame rate. It ends early if the object or its strip is gone.
engine::Routine FindObjectMinigame::LeavesFadeOut(engine::Ref<engine::SceneObject> leaves) {
  while (true) {
    engine::SceneObject* o = leaves.get();
    auto* strip = o ? o->GetComponent<SpriteStripRenderer>() : nullptr;
    if (!strip) co_return;
    strip->tint.a = std::max(0.0f, strip->tint.a - engine::Time::deltaTime());
    if (strip->tint.a <= 0) co_return;
    co_await engine::NextFrame();
  }
}

// hideProcedure is false while the tray moves and true on each way out, including when there is no
// tray.
engine::Routine FindObjectMinigame::hideWallet() {
  hideProcedure = false;
  engine::SceneObject* holder = wallet.get();
  if (!holder) {
    hideProcedure = true;
    co_return;
  }
  engine::Vector3 target(1400, holder->transform().position().y, -5);
  engine::Log::Info("FadeOut position :" + Describe(target), this);
  while ((holder = wallet.get())) {
    engine::Vector3 p = holder->transform().position();
    if ((p - target).magnitude() <= 1) break;
    // Each frame covers a share of the remaining way, deltaTime * 10, about one sixth at 60 frames
    // per second. From x = 510 the 890 units left shrink to about 742 after one frame, and to
    // under 1 after some 38. The clamp makes a very long frame land on the target instead of
    // beyond it.
    holder->transform().SetPosition(
        Lerp(p, target, engine::Mathf::Clamp01(engine::Time::deltaTime() * 10)));
    co_await engine::NextFrame();
  }
  // The loop stops up to one unit short, so the last bit is set directly.
  if ((holder = wallet.get())) holder->transform().SetPosition(target);
  hideProcedure = true;
}

// Slides the tray in, reveals its cards if the level or the view calls for it, and then opens the
// controls in two steps: lens and items first, interface one second later.
engine::Routine FindObjectMinigame::showWallet() {
  FindObjectControlls* c = findObjControlls.get();
  Wallet* tray = wallet ? wallet->GetComponent<Wallet>() : nullptr;
  // Worked out before the first wait and kept, because both flags are cleared further down and may
  // change while the tray moves.
  const bool popCards = (c && !c->magnifyingPressed) || draggedToNL;
  if (popCards && tray)
    for (const auto& card : tray->walletCards)
      if (engine::Animator* animator = Wallet::CardAnimator(card.get()))
        animator->SetBool("collect", true);
  // Picks the resting x by screen shape: 1.6 gives 510, 16:9 (about 1.78) gives 560, 2.0 gives 630
  // and anything wider 645. Without a main camera 1.6 is assumed.
  float aspect = engine::Camera::main() ? engine::Camera::main()->aspect() : 1.6f;
  // "Exactly" compares the float aspect with float constants (1280 / 800 is 1.6f).
  float x = aspect == 1.6f ? 510 : aspect == 2.0f ? 630 : aspect > 2.0f ? 645 : 560;
  engine::SceneObject* holder = wallet.get();
  engine::Vector3 target(x, holder ? holder->transform().position().y : 0, -5);
  engine::Log::Info("FadeIn position :" + Describe(target), this);
  co_await engine::Seconds(1.5f);
  // The cards and the controls belong to the level being set up: they wait for it.
  while (setUpPending_) co_await engine::NextFrame();
  while ((holder = wallet.get())) {
    engine::Vector3 p = holder->transform().position();
    if ((p - target).magnitude() <= 1) break;
    holder->transform().SetPosition(
        Lerp(p, target, engine::Mathf::Clamp01(engine::Time::deltaTime() * 10)));
    co_await engine::NextFrame();
  }
  if ((holder = wallet.get())) holder->transform().SetPosition(target);
  if (popCards) {
    tray = wallet ? wallet->GetComponent<Wallet>() : nullptr;
    // The three cards follow each other at 0, 0.1 and 0.2 seconds. The tray is looked up again
    // each time since it may vanish during a pause.
    const float waits[] = {0, 0.1f, 0.1f};
    for (int i = 0; i < 3; ++i) {
      if (waits[i] > 0) co_await engine::Seconds(waits[i]);
      tray = wallet ? wallet->GetComponent<Wallet>() : nullptr;
      if (tray && i < static_cast<int>(tray->walletCards.size()))
        if (engine::Animator* animator = Wallet::CardAnimator(tray->walletCards[i].get()))
          animator->SetBool("collect", false);
    }
  }
  draggedToNL = false;
  if ((c = findObjControlls.get())) {
    c->magnifyingPressed = false;
    c->lensDraggable = c->itemInteractables = true;
  }
  co_await engine::Seconds(1);
  // Until this point onClickSkipLevel and onClickRefreshItems do nothing, so no level change can
  // begin while the tray is still coming in.
  if ((c = findObjControlls.get())) c->UI_interactable = true;
  // In the tutorial the skip and refresh buttons stay disabled.
  if (!tutorial) enableButtonUI(true);
  // A level that could not be drawn is passed over as soon as it may be.
  if (levelMalformed_ && !levelSkipped) onClickSkipLevel();
}

// Counts the collected items afresh instead of keeping a counter. With two found it logs one left
// and unlocks the items, unless the lens view is pressed; with three it starts the level change.
void FindObjectMinigame::checkFinishLevel() {
  int found = 0;
  if (Randomizer* items = randomizer.get())
    for (const auto& ref : items->itemsInGame)
      if (statusItem* item = ref.get(); item && item->collected) ++found;
  FindObjectControlls* c = findObjControlls.get();
  if (found >= 3) {
    engine::Log::Info("Livello finito", this);
    // Must be set before the call below, because dragToNextLevel reads it to decide whether the
    // video and the scores come first.
    levelCompleted = true;
    onClickSkipLevel();
    return;
  }
  engine::Log::Info("Ci sono ancora: " + std::to_string(3 - found) + " oggetti da trovare", this);
  if (c && c->magnifyingPressed) {
    engine::Log::Info(
        "oggetto collezionato, la lente è stata premuta, non rendo gli oggetti interattivi", this);
  } else {
    engine::Log::Info(
        "oggetto collezionato, la lente non è stata premuta, rendo gli oggetti interattivi", this);
    if (c) c->itemInteractables = true;
  }
}

// The common way out of a level, for the button, the third find and a level that could not be
// drawn. UI_interactable is both checked and cleared here, so a second call during the change has
// no effect.
void FindObjectMinigame::onClickSkipLevel() {
  FindObjectControlls* c = findObjControlls.get();
  if (!c || !c->UI_interactable) return;
  enableButtonUI(false);
  c->itemInteractables = c->UI_interactable = false;
  // The tutorial has no next level to slide to; SceneCompleted plays the video and asks how to go
  // on.
  if (tutorial) {
    StartRoutine(SceneCompleted());
    return;
  }
  // Keeps SetUpLevel and showWallet from starting another skip while this change is running;
  // dragToNextLevel clears it when it ends.
  levelSkipped = true;
  StartRoutine(dragToNextLevel());
}

// Changes the level: closes the lens and the tray, plays the video if the level was completed,
// then slides the container and advances the indices. After the last level it restarts from the
// first one instead.
engine::Routine FindObjectMinigame::dragToNextLevel() {
  // Makes the next showWallet pop the cards even if the lens view was pressed.
  draggedToNL = true;
  if (FindObjectControlls* c = findObjControlls.get()) {
    if (c->magnifyingPressed) {
      engine::Log::Info("InMask called", this);
      c->StartRoutine(c->InMask());
    } else {
      engine::Log::Info("OutInMask called", this);
      c->StartRoutine(c->OutInMask());
    }
  }
  DestroyIndicator();
  StartRoutine(hideWallet());
  enableButtonUI(false);
  // A level that was only skipped has levelCompleted false and so goes on without video or scores.
  if (levelCompleted) co_await SceneCompleted();
  // Advanced after the video has used it, and for skipped levels too: 5 becomes 6, and 6 goes back
  // to 1.
  happyIndex = happyIndex == 6 ? 1 : happyIndex + 1;
  co_await engine::Seconds(1);
  // Set when the last level came into view, so leaving that level lands here. The first level is
  // reloaded only if OnLevelPlayed did not report that something else has opened.
  if (playedAllScenes) {
    playedAllScenes = false;
    currentIndexLevel = 0;
    nextIndexLevel = 1;
    if (!nextEpisodeOpen) co_await InitializeOnStart();
    levelSkipped = false;
    co_return;
  }
  // The container must move by the opposite of the next level's offset to bring it into view: a
  // level at local y = 10 sends the container to y = -10.
  if (engine::SceneObject* next = nextLevel.get())
    if (engine::SceneObject* target = targetTransfNL.get())
      target->transform().SetPosition(engine::Vector3(0, -next->transform().localPosition().y, 0));
  while (true) {
    engine::SceneObject* container = gameTransf.get();
    engine::SceneObject* target = targetTransfNL.get();
    if (!container || !target) break;
    engine::Vector3 p = container->transform().position(), to = target->transform().position();
    if ((p - to).magnitude() <= epsilon) {
      container->transform().SetPosition(to);
      break;
    }
    container->transform().SetPosition(
        Lerp(p, to, engine::Mathf::Clamp01(engine::Time::deltaTime() * speed)));
    co_await engine::NextFrame();
  }
  // With six packages, leaving index 3 gives 4 and 5, so package 5 is loaded. Leaving index 4
  // gives 5 and 6, nothing is left to load, and the last level is set up directly.
  ++currentIndexLevel;
  ++nextIndexLevel;
  if (nextIndexLevel < static_cast<int>(levelBundleNames.size())) {
    StartRoutine(InitializeNextLevel());
  } else {
    if (engine::SceneObject* o = currentLevel.get(); o && o != nextLevel.get()) engine::Destroy(o);
    currentLevel = nextLevel;
    playedAllScenes = true;
    SetUpLevel(true);
  }
  levelSkipped = false;
}

// Records the scores, plays the video for the finished level and then passes control on: to the
// popup in the tutorial, to OnLevelPlayed otherwise. dragToNextLevel awaits it, so the slide
// starts only after the video.
engine::Routine FindObjectMinigame::SceneCompleted() {
  if (engine::SceneObject* pg = pg_Animated.get())
    if (auto* source = pg->GetComponent<engine::AudioSource>()) source->SetEnabled(false);
  int number = happyIndex;
  // The tutorial comes here without dragToNextLevel, so the tray is hidden here. It shows video 2
  // whatever happyIndex is, and records no scores.
  if (tutorial) {
    StartRoutine(hideWallet());
    number = 2;
  } else if (FindObjectControlls* c = findObjControlls.get()) {
    c->RegisterChildStats();
  }
  // Cleared so that skipping the next level does not play a video.
  levelCompleted = false;
  Trigger(maskAnimator.get(), "end");
  engine::Log::Info("Happy" + std::to_string(number), this);
  if (VideoClipStateMachine* movie = movieStateMachine.get())
    movie->PlayState("Happy" + std::to_string(number));
  // The clip is started while its renderers are still hidden; they are shown 0.9 seconds later and
  // for three seconds.
  co_await engine::Seconds(0.9f);
  AudioExtensions::PlaySound(happySound.get(), false);
  SetMovieRenderVisibility(true);
  co_await engine::Seconds(3);
  SetMovieRenderVisibility(false);
  if (tutorial) {
    if (MinigameEndTutorialPopup* popup = tutorialEndPopup.get()) {
      // The popup may answer after the game object is gone, so the callback holds a checked
      // reference instead of this.
      engine::Ref<FindObjectMinigame> self(this);
      popup->OpenPanel([self](bool play) {
        if (FindObjectMinigame* game = self.get()) game->TutorialAnswered(play);
      });
    } else {
      engine::Log::Error("The forest game has no end-of-tutorial popup; it plays on.", this);
      // Without a popup no answer would ever come, so the game goes on as if the player had chosen
      // to play.
      TutorialAnswered(true);
    }
  } else if (OnLevelPlayed) {
    nextEpisodeOpen = OnLevelPlayed();
  }
}

// Both answers end in InitializeOnStart. Choosing to play resets the indices to 0 and 1 and sets
// comeFromTurorial, which makes the viewing sequence run there; otherwise tutorial stays true and
// InitializeOnStart returns to index 1.
void FindObjectMinigame::TutorialAnswered(bool play) {
  if (play) {
    tutorial = false;
    comeFromTurorial = true;
    currentIndexLevel = 0;
    nextIndexLevel = 1;
    if (FindObjectControlls* c = findObjControlls.get()) Show(c->ExpandButton.get(), true);
  } else {
    engine::Log::Info("ripeto il tutorial", this);
    AnalyticsHelper::RegisterDesignEvent(
        {std::string("Minigame04"), std::string("TutorialReplay")});
  }
  StartRoutine(InitializeOnStart());
}

void FindObjectMinigame::onClickRefreshItems() {
  DestroyIndicator();
  FindObjectControlls* c = findObjControlls.get();
  if (!c || !c->UI_interactable) return;
  enableButtonUI(false);
  c->itemInteractables = c->UI_interactable = false;
  // The lens can still be moved during the redraw; only items and buttons are locked.
  c->lensDraggable = true;
  StartRoutine(FadeOutIn());
}

engine::Routine FindObjectMinigame::FadeOutIn() {
  if (engine::ui::Button* refresh = skipItemsBtn.get()) refresh->interactable = false;
  fadeForPg("FadeOut");
  SendToItems("FadeOut");
  // Gives the items a frame to react to the message before fadeFinished is polled, as it may still
  // hold the result of an earlier fade.
  co_await engine::NextFrame();
  while (!ItemsFaded()) co_await engine::NextFrame();
  // Runs only after the fade-out has ended, so the frames change while the items cannot be seen.
  if (engine::SceneObject* level = currentLevel.get()) generateRandomItems(*level);
  fadeForPg("FadeIn");
  SendToItems("FadeIn");
  co_await engine::NextFrame();
  while (!ItemsFaded()) co_await engine::NextFrame();
  if (engine::ui::Button* refresh = skipItemsBtn.get()) refresh->interactable = true;
  FindObjectControlls* c = findObjControlls.get();
  // With the lens view pressed, the interface has to wait until it is released; otherwise
  // everything opens at once.
  if (c && !c->magnifyingPressed) {
    c->itemInteractables = c->UI_interactable = true;
    enableButtonUI(true);
    co_return;
  }
  while ((c = findObjControlls.get()) && c->magnifyingPressed) co_await engine::NextFrame();
  if ((c = findObjControlls.get())) c->UI_interactable = c->lensDraggable = true;
  enableButtonUI(true);
}

// Drives the tutorial help in steps, at most one per frame: choose an uncollected target, drop it
// once it is collected, or else show a hand and an arrow for it.
void FindObjectMinigame::Update() {
  if (!tutorial || !introFinished) return;
  // lastTutorialHelpTime is renewed when a hand appears and again when it is gone, so there are
  // more than four seconds between two hands.
  if (engine::Time::time() - lastTutorialHelpTime <= kHandEverySeconds) return;
  FindObjectControlls* c = findObjControlls.get();
  Randomizer* items = randomizer.get();
  if (!currentItemCollectable && items) {
    if (c && c->itemInteractables)
      for (const auto& ref : items->itemsInGame)
        if (statusItem* item = ref.get(); item && item->collectables && !item->collected) {
          // InitializeOnStart disabled all colliders, so this is what makes the chosen item
          // tappable.
          if (auto* collider = item->GetComponent<engine::Collider2D>()) collider->SetEnabled(true);
          currentItemCollectable = &item->sceneObject();
          break;
        }
    return;
  }
  engine::SceneObject* target = currentItemCollectable.get();
  if (!target) return;
  if (auto* state = target->GetComponent<statusItem>(); state && state->collected) {
    // Frees the slot so that a later frame can choose the next item.
    currentItemCollectable.Reset();
    return;
  }
  // Only one hand and arrow exist at a time, and none appear while the items are locked.
  if (tutorialHand || arrowIndicator || !c || !c->itemInteractables) return;
  engine::Vector3 from =
      maskAnimator ? maskAnimator->transform().position() : engine::Vector3::zero();
  engine::Vector3 at = target->transform().position();
  if (tutorialHandTemplate)
    tutorialHand = engine::Instantiate(tutorialHandTemplate, engine::Vector3(from.x, from.y, -6),
                                       engine::Quaternion::identity());
  if (tutorialArrowTemplate)
    arrowIndicator = engine::Instantiate(tutorialArrowTemplate, engine::Vector3(at.x, at.y, -6),
                                         engine::Quaternion::identity());
  StartRoutine(MoveTutorialHand(engine::Ref<engine::SceneObject>(target)));
  lastTutorialHelpTime = engine::Time::time();
}

// Moves the hand from the lens to the item, fades it out and removes it with its arrow. The
// destination is read once at the start, so it does not follow an item that moves later.
engine::Routine FindObjectMinigame::MoveTutorialHand(engine::Ref<engine::SceneObject> item) {
  engine::SceneObject* target = item.get();
  if (!target || !tutorialHand) co_return;
  engine::Vector3 at = target->transform().position();
  engine::Vector3 destination(at.x, at.y, -6);
  co_await engine::Seconds(0.5f);
  while (engine::SceneObject* hand = tutorialHand.get()) {
    engine::Vector3 p = hand->transform().position();
    FindObjectControlls* c = findObjControlls.get();
    // Locked items, as during a level change, end the movement early; the hand then fades out
    // where it is.
    if ((p - destination).magnitude() <= 0.1f || !c || !c->itemInteractables) break;
    // Covers a tenth of the remaining way per frame, whatever the frame time. A distance of 5
    // units falls below 0.1 after about 38 frames.
    hand->transform().SetPosition(Lerp(p, destination, 0.1f));
    co_await engine::NextFrame();
  }
  engine::SceneObject* hand = tutorialHand.get();
  engine::Animator* animator =
      hand ? hand->GetComponentInChildren<engine::Animator>(true) : nullptr;
  Trigger(animator, "FadeOut");
  co_await engine::NextFrame();
  // If the hand has no animator PlayedThrough returns true, so it is still destroyed below.
  while ((hand = tutorialHand.get()) &&
         !PlayedThrough(hand->GetComponentInChildren<engine::Animator>(true)))
    co_await engine::NextFrame();
  if ((hand = tutorialHand.get())) engine::Destroy(hand);
  if (engine::SceneObject* arrow = arrowIndicator.get()) engine::Destroy(arrow);
  tutorialHand.Reset();
  arrowIndicator.Reset();
  lastTutorialHelpTime = engine::Time::time();
}
