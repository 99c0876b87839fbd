/*
 * Gesture and speech events become calls on the registered actions through one shared walk,
 * ForEachActive, whose visitor picks the action kind by dynamic_cast and returns true to stop
 * early. Start creates the recognizers before the derived manager registers its actions, and
 * OnDestroy takes them down again. Handlers that have a live touch position put the screen point
 * to the input gate first and convert it to world coordinates after that. Taps, drag starts,
 * swipes and spoken words add to the counters, which together with the start time and the per-age
 * tables give the scores that RegisterChildStats hands to the profile manager.
 */
#include "scene_engine/scene_manager_base.h"

#include <algorithm>

#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/gestures/long_press_recognizer.h"
#include "engine/gestures/pan_recognizer.h"
#include "engine/gestures/tap_recognizer.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/text/text_case.h"
#include "engine/time/time.h"
#include "frame/audio/audio_item.h"
#include "frame/audio/audio_manager.h"
#include "frame/plugin/speech_recognition.h"
#include "frame/profiles/profile_manager.h"
#include "scene_engine/actions/trigger_actions.h"
#include "scene_engine/behaviours/indicator_script.h"
#include "toolkit/gestures/hold_drag_recognizer.h"
#include "toolkit/widgets/ui_window.h"
#include "toolkit/widgets/world_input_gate.h"

using engine::GestureRecognizerState;
using engine::Vector2;

namespace {
// Tap markers draw at this depth, in front of the scene's content.
constexpr float kMarkerDepth = -30.0f;
constexpr float kDragHoldSeconds = 0.1f;
}  // namespace

SceneManagerBase::~SceneManagerBase() = default;

// Final, so a derived manager joins in through RegisterActions and
// ConfigureChildPerformanceSettings. The camera and the start time are set first, so both hooks
// can already read them.
void SceneManagerBase::Start() {
  referenceCamera = engine::Camera::main();
  startTime = engine::Time::time();
  currentSceneManager_ = this;
  AttachListeners();
  RegisterActions();
  ConfigureChildPerformanceSettings(childPerformanceSettings);
}

// The visitor returns false so that the walk reaches each active action. While the settings or
// exit flag is set the walk does nothing, so actions stand still but UpdateCore still runs.
void SceneManagerBase::Update() {
  ForEachActive([](const std::shared_ptr<SceneActionBase>& action) {
    action->Update();
    return false;
  });
  UpdateCore();
}

void SceneManagerBase::OnDestroy() {
  for (IndicatorScript* indicator : engine::FindObjectsOfType<IndicatorScript>())
    engine::Destroy(&indicator->sceneObject());
  currentSceneManager_.Reset();
  DetachListeners();
}

// A null action is logged and dropped together with its reactions; RegisterAction then still
// returns the null pointer to its caller.
void SceneManagerBase::RegisterActionBase(
    const std::shared_ptr<SceneActionBase>& action,
    const std::vector<std::shared_ptr<SceneReactionBase>>& reactions) {
  if (!action) {
    engine::Log::Error("RegisterAction was given no action; nothing is registered.", this);
    return;
  }
  // Set before the action enters the registry, so an action met in a walk already has the scene's
  // template, which may be null.
  action->SetAidIndicatorPrefab(helpIndicatorPrefab);
  actions.Add(action);
  for (const auto& reaction : reactions) action->AddReaction(reaction);
}

// Inactive actions are found too, because only the name is compared; empty slots are skipped.
std::shared_ptr<SceneActionBase> SceneManagerBase::GetActionByName(const std::string& name) {
  for (int32_t i = 0; i < actions.size; ++i)
    if (actions[i] && actions[i]->Name() == name) return actions[i];
  engine::Log::Error("Could not find action with name: " + name, this);
  return nullptr;
}

// The provider keeps its own copy of the name and a Ref to the manager. The lookup waits until the
// provider is called, so a reaction may name an action that is registered later. Once the Ref
// gives null, the provider returns null without a log.
ActionProvider SceneManagerBase::ByName(std::string name) {
  engine::Ref<SceneManagerBase> self(this);
  return [self, name]() -> std::shared_ptr<SceneActionBase> {
    SceneManagerBase* manager = self.get();
    return manager ? manager->GetActionByName(name) : nullptr;
  };
}

void SceneManagerBase::ClearActions() {
  actions.Release();
}

// The index only moves forward while the size is read again at each step. With A, B and C
// registered, a D appended while A is visited is reached in the same walk; if A's visit clears the
// registry and then adds D, the index goes on to 1, the size is 1, and D waits for the next walk.
template <class F>
void SceneManagerBase::ForEachActive(F&& visit) {
  if (AudioManager::SettingsWindowOpen() || AudioManager::ExitEpisodeOpen()) return;
  for (int32_t i = 0; i < actions.size; ++i) {
    // Held for the call: a reaction may clear the registry.
    std::shared_ptr<SceneActionBase> action = actions[i];
    // Activity is tested just before the visit, so an action switched off by an earlier one in
    // this walk is already passed over.
    if (action && action->IsActive() && visit(action)) return;
  }
}

// Drops the depth, since actions are tested in the scene's plane. Without a camera the point comes
// back unchanged, still in screen units.
Vector2 SceneManagerBase::ToWorld(const Vector2& screen) const {
  engine::Camera* camera = referenceCamera.get();
  if (!camera) return screen;
  engine::Vector3 world = camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0));
  return Vector2(world.x, world.y);
}

// Expects the screen point, so handlers must pass the touch location itself and not the result of
// ToWorld.
bool SceneManagerBase::WorldInputBlocked(const Vector2& screen) {
  return !WorldInputGate::MayAct(screen);
}

// A main action raises both counters, so this method keeps mainTapCount at or below goodTapsCount:
// three accepted actions, one of them main, give 3 good and 1 main.
void SceneManagerBase::Count(const SceneActionBase& action) {
  ++goodTapsCount;
  if (action.IsMainAction()) ++mainTapCount;
}

void SceneManagerBase::AttachListeners() {
  // The speech event does not belong to this manager, so its handler holds a Ref and checks it
  // instead of capturing a bare pointer.
  speechSubscription_ = Tollivar::SpeechRecognition::SpeechRecognized.Add(
      [self = engine::Ref<SceneManagerBase>(this)](
          engine::Object*, const Tollivar::SpeechRecognizedEventArgs& args) {
        if (SceneManagerBase* manager = self.get()) manager->OnSpeechRecognized(args);
      });
  // The null test here and on the other three recognizers keeps a repeated call from creating and
  // dispatching a second one. Handlers are attached before the dispatcher gets the recognizer, so
  // its first event already has a receiver.
  if (!dragRecognizer) {
    dragRecognizer = std::make_shared<HoldDragRecognizer>(kDragHoldSeconds);
    dragRecognizer->gestureRecognizedEvent.Add(
        *this, [this](HoldDragRecognizer& r) { OnDragStartOrContinue(r); });
    dragRecognizer->gestureCompleteEvent.Add(*this,
                                             [this](HoldDragRecognizer& r) { OnDragEnded(r); });
    engine::GestureDispatcher::AddGestureRecognizer(dragRecognizer, this);
  }
  if (!longPressRecognizer) {
    longPressRecognizer = std::make_shared<engine::LongPressRecognizer>();
    longPressRecognizer->gestureRecognizedEvent.Add(
        *this, [this](engine::LongPressRecognizer& r) { OnLongPressStart(r); });
    longPressRecognizer->gestureCompleteEvent.Add(
        *this, [this](engine::LongPressRecognizer& r) { OnLongPressEnd(r); });
    engine::GestureDispatcher::AddGestureRecognizer(longPressRecognizer, this);
  }
  if (!swipeRecognizer) {
    swipeRecognizer = std::make_shared<engine::PanRecognizer>();
    swipeRecognizer->gestureRecognizedEvent.Add(
        *this, [this](engine::PanRecognizer& r) { OnSwipeStart(r); });
    swipeRecognizer->gestureCompleteEvent.Add(*this,
                                              [this](engine::PanRecognizer& r) { OnSwipeEnd(r); });
    engine::GestureDispatcher::AddGestureRecognizer(swipeRecognizer, this);
  }
  if (!tapRecognizer) {
    tapRecognizer = std::make_shared<engine::TapRecognizer>();
    tapRecognizer->gestureRecognizedEvent.Add(*this,
                                              [this](engine::TapRecognizer& r) { OnTap(r); });
    engine::GestureDispatcher::AddGestureRecognizer(tapRecognizer, this);
  }
}

// Null recognizers and a zero subscription are skipped and both are cleared here, so a second call
// does nothing.
void SceneManagerBase::DetachListeners() {
  if (speechSubscription_)
    Tollivar::SpeechRecognition::SpeechRecognized.Remove(speechSubscription_);
  speechSubscription_ = 0;
  // Generic because the four recognizers have different types. It takes the recognizer from the
  // dispatcher, clears its handlers, which capture this manager, and gives up the pointer last.
  auto drop = [](auto& recognizer) {
    if (!recognizer) return;
    engine::GestureDispatcher::RemoveGestureRecognizer(recognizer.get());
    recognizer->gestureRecognizedEvent.RemoveAll();
    recognizer.reset();
  };
  // Completion handlers are cleared before drop resets the pointers, so removing a recognizer in
  // mid-gesture cannot call the end handlers. The tap recognizer has no completion handler
  // attached.
  if (dragRecognizer) dragRecognizer->gestureCompleteEvent.RemoveAll();
  if (longPressRecognizer) longPressRecognizer->gestureCompleteEvent.RemoveAll();
  if (swipeRecognizer) swipeRecognizer->gestureCompleteEvent.RemoveAll();
  drop(dragRecognizer);
  drop(longPressRecognizer);
  drop(swipeRecognizer);
  drop(tapRecognizer);
}

// A tap goes to the first active TapAction that accepts it, so registration order decides between
// overlapping targets. Each tap that passes the gate raises either the good or the missed counter.
void SceneManagerBase::OnTap(engine::TapRecognizer& recognizer) {
  Vector2 screen = recognizer.touchLocation();
  if (WorldInputBlocked(screen)) return;
  Vector2 p = ToWorld(screen);
  bool taken = false;
  ForEachActive([&](const std::shared_ptr<SceneActionBase>& action) {
    auto* tap = dynamic_cast<TapAction*>(action.get());
    if (!tap || !tap->CheckAction(p)) return false;
    // The pointer is still valid here even if CheckAction cleared the registry, because the walk
    // holds the action for the length of the visit.
    Count(*tap);
    taken = true;
    return true;
  });
  if (!taken) ++missedTapsCount;
  PlaceTapMarker(p, taken);
}

void SceneManagerBase::PlaceTapMarker(const Vector2& p, bool taken) {
  // The marker is optional: without a template taps are scored all the same.
  if (!missTapPrefab) return;
  engine::SceneObject* marker = engine::Instantiate(
      missTapPrefab, engine::Vector3(p.x, p.y, kMarkerDepth), engine::Quaternion::identity());
  if (!marker) return;
  if (engine::Transform* parent = missTapPrefabParent.get())
    marker->transform().SetParent(parent, true);
  // Only a miss sounds: the marker's sound starts at its first frame, so removing its
  // AudioItem now keeps a taken tap silent.
  if (taken)
    if (auto* item = marker->GetComponent<AudioItem>()) engine::DestroyImmediate(item);
}

// The Began state offers the point to DragStartActions until one accepts. While the drag goes on,
// each active DragMoveAction gets the stored start point and the current one, and nothing is
// counted.
void SceneManagerBase::OnDragStartOrContinue(HoldDragRecognizer& recognizer) {
  Vector2 screen = recognizer.touchLocation();
  if (WorldInputBlocked(screen)) return;
  Vector2 p = ToWorld(screen);
  bool taken = false;
  ForEachActive([&](const std::shared_ptr<SceneActionBase>& action) {
    GestureRecognizerState state = recognizer.state();
    if (state == GestureRecognizerState::RecognizedAndStillRecognizing) {
      if (auto* move = dynamic_cast<DragMoveAction*>(action.get()))
        move->CheckAction(dragStartPoint, p);
      return false;
    }
    if (state != GestureRecognizerState::Began) return false;
    auto* start = dynamic_cast<DragStartAction*>(action.get());
    if (!start) return false;
    // Stored before the check, so later DragMoveActions have the start point even when the
    // DragStartAction refuses it.
    dragStartPoint = p;
    if (!start->CheckAction(p)) return false;
    Count(*start);
    taken = true;
    return true;
  });
  // Only the start of a drag can be a miss: one that begins on nothing and then reports 50 moves
  // adds one miss, not 51.
  if (!taken && recognizer.state() == GestureRecognizerState::Began) ++missedTapsCount;
}

// With no usable touch position left, only the window test applies here, not the gate. Each active
// DragEndAction is told, and must not read the point as the place of release.
void SceneManagerBase::OnDragEnded(HoldDragRecognizer& recognizer) {
  if (UIWindow::BlocksInputThisFrame()) return;
  // The recognizer has already reset: this is the world point of the screen origin.
  Vector2 p = ToWorld(recognizer.touchLocation());
  ForEachActive([&](const std::shared_ptr<SceneActionBase>& action) {
    if (auto* end = dynamic_cast<DragEndAction*>(action.get())) end->CheckAction(p);
    return false;
  });
}

// A long press is offered to each active LongTapAction; an acceptance neither stops the walk nor
// changes the counters.
void SceneManagerBase::OnLongPressStart(engine::LongPressRecognizer& recognizer) {
  Vector2 screen = recognizer.touchLocation();
  if (WorldInputBlocked(screen)) return;
  Vector2 p = ToWorld(screen);
  ForEachActive([&](const std::shared_ptr<SceneActionBase>& action) {
    if (auto* press = dynamic_cast<LongTapAction*>(action.get())) press->CheckAction(p);
    return false;
  });
}

void SceneManagerBase::OnLongPressEnd(engine::LongPressRecognizer& recognizer) {
  Vector2 screen = recognizer.touchLocation();
  if (WorldInputBlocked(screen)) return;
  Vector2 p = ToWorld(screen);
  ForEachActive([&](const std::shared_ptr<SceneActionBase>& action) {
    if (auto* release = dynamic_cast<LongTapReleasedAction*>(action.get())) release->CheckAction(p);
    return false;
  });
}

// The first event of a pan only stores the start; later ones move the current point and test the
// whole stretch. Events at (1,0), (2,0) and (3,0) give no check, then (1,0) to (2,0), then (1,0)
// to (3,0).
void SceneManagerBase::OnSwipeStart(engine::PanRecognizer& recognizer) {
  Vector2 screen = recognizer.touchLocation();
  if (WorldInputBlocked(screen)) return;
  Vector2 p = ToWorld(screen);
  if (swipeStartPoint)
    swipeCurrentPoint = p;
  else
    swipeStartPoint = p;
  if (!swipeStartPoint || !swipeCurrentPoint) return;
  int taken = 0;
  Vector2 start = *swipeStartPoint;
  Vector2 current = *swipeCurrentPoint;
  ForEachActive([&](const std::shared_ptr<SceneActionBase>& action) {
    auto* swipe = dynamic_cast<SwipeAction*>(action.get());
    // The last argument is false while the pan is under way and true from OnSwipeEnd. Several
    // swipes may accept the same event, and each is counted.
    if (swipe && swipe->CheckAction(start, current, false)) {
      Count(*swipe);
      ++taken;
    }
    return false;
  });
  if (!taken) ++missedTapsCount;
}

// Tests the last stored point, not the recognizer's position. A pan that gave only one event has
// no current point, so it is neither tested nor counted.
void SceneManagerBase::OnSwipeEnd(engine::PanRecognizer&) {
  if (swipeStartPoint && swipeCurrentPoint && !UIWindow::BlocksInputThisFrame()) {
    int taken = 0;
    Vector2 start = *swipeStartPoint;
    Vector2 current = *swipeCurrentPoint;
    ForEachActive([&](const std::shared_ptr<SceneActionBase>& action) {
      auto* swipe = dynamic_cast<SwipeAction*>(action.get());
      if (swipe && swipe->CheckAction(start, current, true)) {
        Count(*swipe);
        ++taken;
      }
      return false;
    });
    if (!taken) ++missedTapsCount;
  }
  // Cleared even when a window blocked the check; otherwise the next swipe would be measured from
  // this one's start.
  swipeStartPoint.reset();
  swipeCurrentPoint.reset();
}

// Speech has no position, so only the window test applies. Word and keys are both lowered, which
// makes the match ignore case.
void SceneManagerBase::OnSpeechRecognized(const Tollivar::SpeechRecognizedEventArgs& args) {
  if (UIWindow::BlocksInputThisFrame()) return;
  std::string word = engine::ToLowerInvariant(args.Word());
  bool matched = false;
  ForEachActive([&](const std::shared_ptr<SceneActionBase>& action) {
    auto* speech = dynamic_cast<ISpeechRecognizable*>(action.get());
    if (!speech || !speech->SpeechRecognitionKeys()) return false;
    for (const std::string& key : *speech->SpeechRecognitionKeys()) {
      if (engine::ToLowerInvariant(key) != word) continue;
      Count(*action);
      matched = true;
      speech->CheckSpeechRecognitionAction();
      // One word counts once per action, even with the keys "Cat" and "CAT", and the keys are not
      // read again after the action has run. The outer walk goes on, so two actions sharing a word
      // both run and both count.
      break;
    }
    return false;
  });
  if (!matched) ++missedTapsCount;
}

// Gives -1 when there is no profile manager or no selected profile; the scoring tables are then
// evaluated at that age.
int SceneManagerBase::SelectedAge() const {
  ProfileManager* profiles = ProfileManager::Instance();
  ProfileInfo* profile = profiles ? profiles->GetSelectedProfile() : nullptr;
  return profile ? profile->Age : -1;
}

float SceneManagerBase::CalculateInteractivity() {
  float good = static_cast<float>(goodTapsCount);
  float missed = static_cast<float>(missedTapsCount);
  float b = childPerformanceSettings.InteractivityBonus.Evaluate(SelectedAge());
  // The minimum, as the stored records have always been computed.
  float d = std::min(0.0f, missed - b) + good;
  // With 2 good taps, none missed and a bonus of 2, d is -2 + 2 = 0, and the score is 1 instead of
  // a division by zero.
  if (d == 0) return 1;
  return good / d;
}

// The share of good interactions that were main ones, raised by the age's bonus: a bonus of 2, 4
// main and 10 good give 6 / 10 = 0.6. No good interaction gives 1, which also avoids dividing by
// zero.
float SceneManagerBase::CalculateRecognition() {
  if (goodTapsCount == 0) return 1;
  float r = childPerformanceSettings.RecognitionBonus.Evaluate(SelectedAge());
  return std::min(1.0f, (r + static_cast<float>(mainTapCount)) / static_cast<float>(goodTapsCount));
}

// Full marks up to the shorter duration, none from the longer one, and a straight line between:
// with 10 and 30 seconds, a play of 15 gives v = 0.25 and a score of 0.75.
float SceneManagerBase::CalculateCoordination() {
  int age = SelectedAge();
  float lo = childPerformanceSettings.CoordinationMinDuration.Evaluate(age);
  float hi = childPerformanceSettings.CoordinationMaxDuration.Evaluate(age);
  float t = engine::Time::time() - startTime;
  float v = (t - lo) / (hi - lo);
  // Not a number passes unchanged, as the store has always received it.
  if (v < 0) v = 0;
  if (v > 1) v = 1;
  return 1 - v;
}

void SceneManagerBase::RegisterChildStats(bool skipped) {
  ProfileManager* profiles = ProfileManager::Instance();
  if (!profiles) return;
  if (skipped || childPerformanceSettings.SkipCollection) {
    profiles->AddSkippedPlayedGame(GetSceneId());
    return;
  }
  // Needed because CalculateInteractivity can leave the range 0 to 1 and an override may return
  // any float. A NaN fails both comparisons and goes through.
  auto clamp01 = [](float v) { return v < 0 ? 0.0f : v > 1 ? 1.0f : v; };
  float interactivity = clamp01(CalculateInteractivity());
  float coordination = clamp01(CalculateCoordination());
  float recognition = clamp01(CalculateRecognition());
  // The three scores are all floats, so the compiler would not notice if their order were changed.
  profiles->AddPlayedGame(GetSceneId(), interactivity, coordination, recognition);
}
