/*
 * Turns taps and drags into play on a scene seen through a movable lens, and scores the child on
 * the result. Start registers a tap and a drag recognizer; both convert touches to world points,
 * which move the lens or are tested against the items, the animated pg object and the expand
 * button. Taps feed counters that the three Calculate methods turn into scores, so
 * RegisterChildStats has to run before ResetChildStats clears them. The routines animate the lens
 * and share the flags lensDraggable, itemInteractables and magnifyingPressed with the tap code.
 */
#include "minigames/forest/find_object_controlls.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/gestures/tap_recognizer.h"
#include "engine/math/mathf.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "frame/profiles/profile_manager.h"
#include "minigames/forest/find_object_minigame.h"
#include "minigames/forest/forest_items.h"
#include "minigames/forest/wallet.h"
#include "toolkit/gestures/hold_drag_recognizer.h"
#include "toolkit/widgets/ui_window.h"
#include "toolkit/widgets/world_input_gate.h"

namespace {
// Divides by the good count plus the wrong ones beyond the bonus, so a few mistakes cost nothing:
// 4 good, 3 wrong and a bonus of 2 give 4 / (4 + 1) = 0.8. With nothing to divide by the score is
// a full 1. The result can exceed 1 when the numerator counts more than the good items.
float Ratio(int numerator, int good, int wrong, float bonus) {
  float divisor = good + std::max(0.0f, wrong - bonus);
  return divisor == 0 ? 1.0f : numerator / divisor;
}

engine::Animator* AnimatorOf(engine::SceneObject* object) {
  return object ? object->GetComponent<engine::Animator>() : nullptr;
}

// Tests only x and y, so depth is ignored. A missing object, or a missing or disabled collider,
// counts as not hit; Expand relies on this to block its button.
bool Inside(engine::SceneObject* object, const engine::Vector3& p) {
  auto* collider = object ? object->GetComponent<engine::Collider2D>() : nullptr;
  return collider && collider->enabled() && collider->OverlapPoint(engine::Vector2(p.x, p.y));
}
}  // namespace

// Gives -1 when there is no profile manager or no selected profile, and that value goes on to the
// settings tables.
int FindObjectControlls::Age() const {
  ProfileInfo* profile =
      ProfileManager::Instance() ? ProfileManager::Instance()->GetSelectedProfile() : nullptr;
  return profile ? profile->Age : -1;
}

void FindObjectControlls::Start() {
  // The tables are filled once per instance, even if Start runs again.
  if (!tablesFilled_) {
    tablesFilled_ = true;
    auto& s = childPerformanceSettings;
    s.CoordinationMinDuration.SetDefaultValue(35);
    s.CoordinationMinDuration.MapIndex(2, 25);
    s.CoordinationMaxDuration.SetDefaultValue(50);
    s.CoordinationMaxDuration.MapIndex(2, 55);
    s.InteractivityBonus.SetDefaultValue(0);
    s.InteractivityBonus.MapIndex(2, 2);
    s.RecognitionBonus.SetDefaultValue(0);
    s.RecognitionBonus.MapIndex(2, 2);
  }
  // A minigame that is already assigned is kept; the lookup on this object is only the fallback.
  if (!findObjectMinigame) findObjectMinigame = GetComponent<FindObjectMinigame>();
  if (!tapRecognizer) {
    tapRecognizer = std::make_shared<engine::TapRecognizer>();
    tapRecognizer->gestureRecognizedEvent.Add(*this,
                                              [this](engine::TapRecognizer& r) { OnTap(r); });
    engine::GestureDispatcher::AddGestureRecognizer(tapRecognizer, this);
  }
  if (!dragRecognizer) {
    dragRecognizer = std::make_shared<HoldDragRecognizer>(0.1f);
    dragRecognizer->gestureRecognizedEvent.Add(*this,
                                               [this](HoldDragRecognizer& r) { OnDragStart(r); });
    dragRecognizer->gestureCompleteEvent.Add(*this,
                                             [this](HoldDragRecognizer& r) { OnDragEnd(r); });
    engine::GestureDispatcher::AddGestureRecognizer(dragRecognizer, this);
  }
  if (!mask)
    if (engine::Transform* child = transform().Find("Mask")) mask = &child->sceneObject();
}

void FindObjectControlls::OnDestroy() {
  // The listeners capture this, so the recognizer is taken out of the dispatcher and its listeners
  // dropped before the object goes away.
  if (tapRecognizer) {
    engine::GestureDispatcher::RemoveGestureRecognizer(tapRecognizer.get());
    tapRecognizer->gestureRecognizedEvent.RemoveAll();
    tapRecognizer.reset();
  }
  if (dragRecognizer) {
    engine::GestureDispatcher::RemoveGestureRecognizer(dragRecognizer.get());
    dragRecognizer->gestureRecognizedEvent.RemoveAll();
    dragRecognizer->gestureCompleteEvent.RemoveAll();
    dragRecognizer.reset();
  }
}

void FindObjectControlls::OnDragStart(HoldDragRecognizer& recognizer) {
  OnDragStart(recognizer.touchLocation());
}

// The lens moves only if the touch lands on it while lensDraggable is set. It is then centred on
// the touch at z = 1.
void FindObjectControlls::OnDragStart(const engine::Vector2& touch) {
  if (UIWindow::IsWindowOpen()) return;
  engine::Camera* camera = engine::Camera::main();
  engine::SceneObject* lens = mask.get();
  if (!camera || !lens) return;
  engine::Vector3 p = camera->ScreenToWorldPoint(engine::Vector3(touch.x, touch.y, 0));
  if (lensDraggable && Inside(lens, p)) lens->transform().SetPosition(engine::Vector3(p.x, p.y, 1));
}

void FindObjectControlls::OnDragEnd(HoldDragRecognizer& recognizer) {
  (void)recognizer;
}

void FindObjectControlls::OnTap(engine::TapRecognizer& recognizer) {
  engine::Vector2 screen = recognizer.touchLocation();
  // A tap on a button or popup belongs to that control.
  if (!WorldInputGate::MayAct(screen)) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  TapAt(camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0)));
}

void FindObjectControlls::TapAt(const engine::Vector3& p) {
  if (UIWindow::IsWindowOpen()) return;
  // Set before anything is hit-tested, so even a tap that finds nothing postpones the next help
  // effect.
  lastTapTime = engine::Time::time();
  FindObjectMinigame* game = findObjectMinigame.get();
  Randomizer* items = game ? game->randomizer.get() : nullptr;
  if (!items) return;
  bool hitItem = false, rightHit = false;
  for (const auto& ref : items->itemsInGame) {
    statusItem* item = ref.get();
    if (!item || !itemInteractables) continue;
    // An item reacts only where it lies under the tap and inside the lens; items outside the lens
    // cannot be picked.
    if (!Inside(mask.get(), p) || !Inside(&item->sceneObject(), p)) continue;
    if (auto* sound = item->GetComponent<engine::AudioSource>()) sound->Play();
    if (item->collectables) {
      // Clearing the flag here makes the rest of the loop skip its items, so one tap collects at
      // most one object even where several overlap.
      itemInteractables = false;
      item->pickObject();
      if (game->wallet)
        if (auto* wallet = game->wallet->GetComponent<Wallet>())
          wallet->objectCollected(item->sceneObject().name);
      hitItem = rightHit = true;
    } else {
      if (!game->tutorial) {
        if (auto* animator = item->GetComponent<engine::Animator>()) animator->SetTrigger("wrong");
        rightHit = false;
      }
      hitItem = true;
    }
  }
  bool counted = hitItem;
  // A tap on pg alone raises goodTapCount but neither item counter, because hitItem stays false.
  if (engine::SceneObject* pg = game->pg_Animated.get(); pg && Inside(pg, p)) {
    if (game->introFinished)
      if (auto* sound = pg->GetComponent<engine::AudioSource>()) sound->Play();
    rightHit = counted = true;
  }
  engine::SceneObject* expand = ExpandButton.get();
  // Needs at least one item left to collect. Pressing the button does not set counted, so it
  // leaves the scores alone.
  if (expand && Inside(expand, p) && UI_interactable && items->howManyItemToCollect() >= 1) {
    lensDraggable = itemInteractables = false;
    // Set before the routine starts, because InMask waits for as long as this flag is up.
    magnifyingPressed = true;
    if (auto* sound = expand->GetComponent<engine::AudioSource>()) sound->Play();
    if (engine::Animator* animator = AnimatorOf(expand)) animator->SetTrigger("pressed");
    StartRoutine(Expand());
  }
  if (counted) {
    ++goodTapCount;
    if (hitItem) ++(rightHit ? goodItemCount : wrongItemCount);
  }
  if (missTapTemplate)
    engine::Instantiate(missTapTemplate, engine::Vector3(p.x, p.y, -30),
                        engine::Quaternion::identity());
}

engine::Routine FindObjectControlls::Expand() {
  engine::Log::Info("Expand called", this);
  engine::SceneObject* expand = ExpandButton.get();
  auto* collider = expand ? expand->GetComponent<engine::Collider2D>() : nullptr;
  // With its collider off the button fails the Inside test, so a second tap cannot start another
  // Expand while this one runs.
  if (collider) collider->SetEnabled(false);
  if (engine::Animator* animator = AnimatorOf(mask.get())) animator->SetTrigger("end");
  co_await engine::Seconds(timeToWatch);
  // The lens is fetched again through its reference after the wait instead of keeping a raw
  // pointer across it.
  if (engine::SceneObject* lens = mask.get())
    lens->transform().SetPosition(engine::Vector3(0, 0, 0));
  while (findObjectMinigame && findObjectMinigame->levelSkipped) co_await engine::NextFrame();
  while (!FindObjectMinigame::PlayedThrough(AnimatorOf(mask.get()))) co_await engine::NextFrame();
  co_await engine::Seconds(timeToWatch);
  while (findObjectMinigame && findObjectMinigame->levelSkipped) co_await engine::NextFrame();
  if (engine::Animator* animator = AnimatorOf(mask.get())) animator->SetTrigger("restart");
  if (engine::Animator* animator = AnimatorOf(ExpandButton.get())) animator->SetTrigger("in");
  magnifyingPressed = false;
  // Input and the button's collider come back half a second after the restart and in triggers.
  co_await engine::Seconds(0.5f);
  lensDraggable = itemInteractables = true;
  if (engine::SceneObject* button = ExpandButton.get())
    if (auto* c = button->GetComponent<engine::Collider2D>()) c->SetEnabled(true);
}

// Follows the same opening steps as Expand, but closes the lens only when the next level is ready,
// and ends by starting the wallet routine and a fresh count for that level.
engine::Routine FindObjectControlls::OutInMask() {
  if (engine::Animator* animator = AnimatorOf(mask.get())) animator->SetTrigger("end");
  co_await engine::Seconds(timeToWatch);
  if (engine::SceneObject* lens = mask.get())
    lens->transform().SetPosition(engine::Vector3(0, 0, 0));
  while (findObjectMinigame && findObjectMinigame->levelSkipped) co_await engine::NextFrame();
  while (!FindObjectMinigame::PlayedThrough(AnimatorOf(mask.get()))) co_await engine::NextFrame();
  co_await engine::Seconds(timeToWatch);
  // The lens closes on the next level only once that level is set up.
  while (findObjectMinigame && !findObjectMinigame->levelReady()) co_await engine::NextFrame();
  if (engine::Animator* animator = AnimatorOf(mask.get())) animator->SetTrigger("restart");
  if (engine::Animator* animator = AnimatorOf(ExpandButton.get())) animator->SetTrigger("in");
  while (findObjectMinigame && !findObjectMinigame->hideProcedure) co_await engine::NextFrame();
  // Started on the game and not awaited, so the counters are reset without waiting for the wallet
  // to finish.
  if (FindObjectMinigame* game = findObjectMinigame.get()) game->StartRoutine(game->showWallet());
  ResetChildStats();
}

engine::Routine FindObjectControlls::InMask() {
  while (magnifyingPressed) co_await engine::NextFrame();
  lensDraggable = itemInteractables = false;
  if (FindObjectMinigame* game = findObjectMinigame.get()) game->StartRoutine(game->showWallet());
  ResetChildStats();
}

void FindObjectControlls::startLuminol() {
  StartRoutine(PeriodicHelpIndicator());
}

// Checks every 0.1 seconds whether secondsToHelper have passed since the last tap. With a value of
// 10 and a last tap at 20, help appears at about 30 and, without taps, again at about 40.
engine::Routine FindObjectControlls::PeriodicHelpIndicator() {
  while (true) {
    co_await engine::Seconds(0.1f);
    if (engine::Time::time() - lastTapTime < secondsToHelper) continue;
    FindObjectMinigame* game = findObjectMinigame.get();
    if (Randomizer* items = game ? game->randomizer.get() : nullptr) items->LuminolEffect();
    // Showing help counts as a tap for the timer; otherwise the successor started below would fire
    // again on its first check.
    lastTapTime = engine::Time::time();
    StartRoutine(PeriodicHelpIndicator());
    co_return;
  }
}

void FindObjectControlls::ResetChildStats() {
  wrongItemCount = goodItemCount = goodTapCount = 0;
  // Restarts the clock that CalculateCoordination measures from.
  startTime = engine::Time::time();
  engine::Log::Info("Resetting Stats", this);
}

float FindObjectControlls::CalculateInteractivity() {
  return Ratio(goodTapCount, goodItemCount, wrongItemCount,
               childPerformanceSettings.InteractivityBonus.Evaluate(Age()));
}

// The share of right items among those tapped, less the forgiven mistakes: 4 right and 3 wrong
// give 4 / 7 without a bonus.
float FindObjectControlls::CalculateRecognition() {
  return Ratio(goodItemCount, goodItemCount, wrongItemCount,
               childPerformanceSettings.RecognitionBonus.Evaluate(Age()));
}

// Scores speed: 1 up to the minimum duration, falling evenly to 0 at the maximum. With 35 and 50,
// finishing in 41 seconds gives 1 - 6 / 15 = 0.6.
float FindObjectControlls::CalculateCoordination() {
  float min = childPerformanceSettings.CoordinationMinDuration.Evaluate(Age());
  float max = childPerformanceSettings.CoordinationMaxDuration.Evaluate(Age());
  float elapsed = engine::Time::time() - startTime;
  // An empty or reversed range would divide by zero or flip the slope, so it becomes a plain
  // cut-off at the minimum.
  if (max <= min) return elapsed <= min ? 1.0f : 0.0f;
  return 1 - engine::Mathf::Clamp01((elapsed - min) / (max - min));
}

void FindObjectControlls::RegisterChildStats() {
  FindObjectMinigame* game = findObjectMinigame.get();
  char id[40];
  // Levels count from 0 but ids from 1, so index 0 gives ForestLumpGame01, as does a missing game.
  std::snprintf(id, sizeof id, "ForestLumpGame%02d", (game ? game->getCurrentIndexLevel() : 0) + 1);
  engine::Log::Info(std::string("Recording Child Stats ") + id, this);
  // Clamping matters here because taps on pg can push the ratio above 1.
  float interactivity = engine::Mathf::Clamp01(CalculateInteractivity());
  float coordination = engine::Mathf::Clamp01(CalculateCoordination());
  float recognition = engine::Mathf::Clamp01(CalculateRecognition());
  if (ProfileManager* profiles = ProfileManager::Instance())
    profiles->AddPlayedGame(id, interactivity, coordination, recognition);
}
