/*
 * Runs a game of joining stars: a constellation is shown briefly, then the player drags from star
 * to star until all its links are drawn. ChangeConstellation clears the old figure, picks the next
 * and builds it; drags mark links as matched, and the last one leads through Victory back to
 * ChangeConstellation. isAnimating is the shared lock: while it is set, taps and new drags are
 * ignored, so each routine that sets it must clear it or hand over to one that does.
 * currentCostellationInfo points into costellationInfo, which therefore has to stay unchanged
 * during play.
 */
#include "minigames/galaxy/galaxy_minigame.h"

#include <algorithm>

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
#include "engine/math/random.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/time/time.h"
#include "frame/audio/audio_extensions.h"
#include "frame/audio/audio_manager.h"
#include "frame/localization/analytics_helper.h"
#include "toolkit/gestures/hold_drag_recognizer.h"
#include "toolkit/interpolate.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_database_component.h"
#include "toolkit/sprites/sprite_strip_renderer.h"
#include "toolkit/widgets/ui_window.h"
#include "toolkit/widgets/world_input_gate.h"

namespace {
// Links, preview line and drag positions share this depth, so only x and y differ between them.
constexpr float kLineZ = -2;
constexpr float kShrinkSeconds = 0.85f;

// Both the name and the component type must match. A missing part is logged and returned as null,
// so the game goes on without it and users of the part have to test for it.
template <class T>
T* Child(engine::SceneObject& root, const std::string& name) {
  for (T* c : root.GetComponentsInChildren<T>(true))
    if (c->sceneObject().name == name) return c;
  engine::Log::Error("The galaxy game has no part \"" + name + "\".", &root);
  return nullptr;
}

// An object that is gone or has no collider counts as not hit.
bool Contains(engine::SceneObject* object, const engine::Vector3& p) {
  if (!object) return false;
  auto* collider = object->GetComponent<engine::Collider2D>();
  return collider && collider->OverlapPoint(engine::Vector2(p.x, p.y));
}

void Play(SpriteAnimator* animator, const char* name) {
  if (animator) animator->PlayAnimation(name, false);
}

// Without a main camera the screen coordinates are passed on unchanged.
engine::Vector3 WorldPoint(const engine::Vector2& screen) {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0))
                : engine::Vector3(screen.x, screen.y, 0);
}
}  // namespace

// A decal lives for one run of its animation, so the code that spawns it keeps no reference.
void DecalBehaviour::OnAnimationEnded() {
  engine::Destroy(&sceneObject());
}

// Links name stars by id, not by position in the list. The ids have gaps, as Aquila uses 1, 2, 3,
// 5, 7, 8 and 9, so a star must be looked up with Point and never by index. Calling this again
// would clear the list that currentCostellationInfo points into.
void GalaxyMinigame::InitCostellationInfo() {
  using P = CostellationPointInfo;
  using L = CostellationLinkInfo;
  costellationInfo.clear();
  costellationInfo.emplace_back(
      "Aquila", 0,
      std::vector<P>{P(1, {-153, -30}, 0), P(2, {-87, 65}, 1), P(3, {139, 182}, 0),
                     P(5, {38, -124}, 0), P(7, {-236, -230}, 1), P(8, {155, -234}, 1),
                     P(9, {-155, 52}, 0)},
      std::vector<L>{L(1, 2), L(9, 5), L(5, 7), L(5, 3), L(5, 8)});
  costellationInfo.emplace_back(
      "Granchio", 1,
      std::vector<P>{P(1, {-134, 2}, 0), P(2, {174, -49}, 1), P(3, {-23, -68}, 0),
                     P(4, {54, -74}, 1), P(5, {157, -222}, 0), P(6, {-164, -190}, 0)},
      std::vector<L>{L(1, 3), L(3, 4), L(4, 2), L(4, 5), L(3, 6)});
}

void GalaxyMinigame::Start() {
  InitCostellationInfo();
  engine::SceneObject& root = sceneObject();
  happySparkles = Child<engine::ParticleSystem>(root, "happyParticles");
  if (happySparkles) happySparkles->SetEnabled(false);
  resetButton = Child<SpriteAnimator>(root, "resetButton");
  hintButton = Child<SpriteAnimator>(root, "hintButton");
  costellationFigure = Child<SpriteStripRenderer>(root, "costellationFigure");
  correctSound = Child<engine::AudioSource>(root, "CorrectSound");
  wrongSound = Child<engine::AudioSource>(root, "WrongSound");
  cardColorAppear = Child<engine::AudioSource>(root, "CardColorAppear");
  hintFilterAnimator = Child<engine::Animator>(root, "HintLayer");
  tutorialHand = Child<engine::Animator>(root, "hand");
  previewLine = GetComponentInChildren<engine::LineRenderer>(true);
  if (!previewLine) engine::Log::Error("The galaxy game has no preview line.", this);
  // Started after the lookups and the table, because the routine uses the buttons, the figure and
  // the constellation data.
  StartRoutine(ChangeConstellation());
  // The recognizers are created only when there are none yet, so a repeated Start does not
  // register the gestures twice.
  if (!tapRecognizer) {
    tapRecognizer = std::make_shared<engine::TapRecognizer>();
    tapRecognizer->gestureRecognizedEvent.Add(*this,
                                              [this](engine::TapRecognizer& r) { OnTap(r); });
    engine::GestureDispatcher::AddGestureRecognizer(tapRecognizer, this);
  }
  if (!dragRecognizer) {
    dragRecognizer = std::make_shared<HoldDragRecognizer>(0.1f);
    dragRecognizer->gestureRecognizedEvent.Add(
        *this, [this](HoldDragRecognizer& r) { OnDragStartContinue(r); });
    dragRecognizer->gestureCompleteEvent.Add(*this,
                                             [this](HoldDragRecognizer& r) { OnDragEnded(r); });
    engine::GestureDispatcher::AddGestureRecognizer(dragRecognizer, this);
  }
}

// The handlers capture this object, so they are taken off the recognizers, and the recognizers out
// of the dispatcher, before the references are dropped. Otherwise a later touch could call into a
// destroyed game.
void GalaxyMinigame::OnDestroy() {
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

// The lock is taken before the first wait, so nobody can start a drag on stars about to be
// destroyed. Disposal must come before the pick: it resets the links of the constellation that
// currentCostellationInfo still points to.
engine::Routine GalaxyMinigame::ChangeConstellation() {
  isAnimating = true;
  co_await engine::Seconds(0.8f);
  DisposePreviousCostellation();
  PickRandomCostellation();
  co_await SetupCurrentCostellationUI();
  Play(resetButton.get(), "disabled");
  Play(resetButton.get(), "enabled");
  Play(hintButton.get(), "enabled");
  isAnimating = false;
}

void GalaxyMinigame::DisposePreviousCostellation() {
  if (SpriteStripRenderer* figure = costellationFigure.get()) figure->spriteIndex = -1;
  // The links belong to the table and come back when the same constellation is drawn again.
  // Without this reset they would count as matched from the start.
  if (currentCostellationInfo)
    for (auto& link : currentCostellationInfo->Links) {
      link.Matched = false;
      link.actualLinkObject.Reset();
    }
  for (auto* list : {&currentCostellationStarsObjects, &currentCostellationLinkObjects,
                     &currentCostellationActiveLinkObjects})
    for (const auto& o : *list)
      if (engine::SceneObject* object = o.get()) engine::Destroy(object);
  currentCostellationActiveLinkObjects.clear();
  // After a match the preview line still lies over the link it drew. Putting both ends on one
  // point leaves it without length.
  if (engine::LineRenderer* line = previewLine.get()) {
    line->SetPositionCount(2);
    line->SetPosition(0, engine::Vector3(0, 0, 0));
    line->SetPosition(1, engine::Vector3(0, 0, 0));
  }
  currentCostellationStarsObjects.clear();
  currentCostellationLinkObjects.clear();
}

// The tutorial always gets constellation 0 and leaves the queue alone. Otherwise the queue is used
// from the front and refilled when empty: with 1, 0 queued, 1 is shown, then 0, then a new order
// is drawn. The same constellation can thus follow itself only where two rounds meet.
void GalaxyMinigame::PickRandomCostellation() {
  int index = 0;
  if (!tutorial) {
    if (randomizedIndexes.empty()) GenerateRandomIndexes();
    index = randomizedIndexes.front();
    randomizedIndexes.erase(randomizedIndexes.begin());
  }
  currentCostellationIndex = index;
  currentCostellationInfo = &costellationInfo[index];
}

// Queues the first two table entries at most, each once and in random order.
// PickRandomCostellation takes the front right after this, so the table must not be empty.
void GalaxyMinigame::GenerateRandomIndexes() {
  std::vector<int> left;
  for (int i = 0; i < std::min(2, static_cast<int>(costellationInfo.size())); ++i)
    left.push_back(i);
  while (!left.empty()) {
    int at = engine::Random::Range(0, static_cast<int>(left.size()));
    randomizedIndexes.push_back(left[at]);
    left.erase(left.begin() + at);
  }
}

// Stars appear one after another, since each fade is awaited before the next star is made; links
// follow without a wait. The closing ShowHint presents the finished figure to the player.
engine::Routine GalaxyMinigame::SetupCurrentCostellationUI() {
  CostellationInfo* info = currentCostellationInfo;
  for (auto& point : info->Stars) {
    // A shape without a template is logged and its star left out, so the rest of the constellation
    // is still built.
    if (point.ShapeIndex < 0 || point.ShapeIndex >= static_cast<int>(starTemplates.size())) {
      engine::Log::Error("The galaxy game has no star template for shape " +
                             std::to_string(point.ShapeIndex) + ".",
                         this);
      continue;
    }
    engine::SceneObject* star = engine::Instantiate(starTemplates[point.ShapeIndex]);
    if (!star) continue;
    // Only x and y come from the table; the depth is the template's own.
    float z = star->transform().position().z;
    star->transform().SetPosition(engine::Vector3(point.Position.x, point.Position.y, z));
    star->transform().SetLocalScale(engine::Vector3(1.8f, 1.8f, 1));
    auto* strip = star->GetComponent<SpriteStripRenderer>();
    if (strip) strip->spriteDatabaseComponent = mainDatabase;
    currentCostellationStarsObjects.emplace_back(star);
    // IdOf uses this reference to get from a touched object back to its star id.
    point.actualStarObject = star;
    if (strip) co_await AnimateAlpha(strip, 1, 0.2f);
  }
  for (auto& link : info->Links) {
    const CostellationPointInfo* a = Point(link.FirstId);
    const CostellationPointInfo* b = Point(link.SecondId);
    engine::SceneObject* line = engine::Instantiate(linkTemplate);
    if (!line || !a || !b) continue;
    if (auto* renderer = line->GetComponent<engine::LineRenderer>()) {
      renderer->SetPositionCount(2);
      // The ends come from the table and not from the star objects, so a link is placed even if
      // one of its stars could not be created.
      renderer->SetPosition(0, engine::Vector3(a->Position.x, a->Position.y, kLineZ));
      renderer->SetPosition(1, engine::Vector3(b->Position.x, b->Position.y, kLineZ));
    }
    currentCostellationLinkObjects.emplace_back(line);
    link.actualLinkObject = line;
  }
  if (SpriteStripRenderer* figure = costellationFigure.get())
    figure->spriteIndex = static_cast<float>(info->SpriteIndex);
  co_await ShowHint();
}

// Fades in the links one by one and then the figure, holds for two seconds and takes everything
// away again. It serves both a new constellation and a tap on the hint button. With five links the
// fixed waits and fades add up to about 6.5 seconds: 4.5 plus twice five times 0.2.
engine::Routine GalaxyMinigame::ShowHint() {
  if (engine::Animator* filter = hintFilterAnimator.get()) filter->Play("FilterIn");
  co_await engine::Seconds(0.8f);
  // A copy is walked because the routine waits inside the loops, and a change to the member list
  // would upset the iteration.
  std::vector<engine::Ref<engine::SceneObject>> lines = currentCostellationLinkObjects;
  for (const auto& l : lines)
    if (engine::SceneObject* o = l.get())
      co_await AnimateLineAlpha(o->GetComponent<engine::LineRenderer>(), 0, 0.6f, 0.2f);
  co_await AnimateAlpha(costellationFigure, 0.6f, 0.2f);
  co_await engine::Seconds(2.0f);
  co_await AnimateAlpha(costellationFigure, 0, 0.2f);
  co_await engine::Seconds(0.5f);
  for (const auto& l : lines)
    if (engine::SceneObject* o = l.get())
      co_await AnimateLineAlpha(o->GetComponent<engine::LineRenderer>(), 0.6f, 0, 0.2f);
  if (engine::Animator* filter = hintFilterAnimator.get()) filter->Play("FilterOut");
  co_await engine::Seconds(0.8f);
  // OnHintTap disables the reset button, sets the lock and leaves it to these lines to undo both.
  Play(hintButton.get(), "enabled");
  Play(resetButton.get(), "enabled");
  isAnimating = false;
}

// Starts from the alpha the sprite has now and follows the clock rather than counting frames: from
// 0 to 0.6 over 0.2 seconds, it stands at 0.3 after 0.1. A duration of zero goes straight to the
// target.
engine::Routine GalaxyMinigame::AnimateAlpha(engine::Ref<SpriteStripRenderer> target, float to,
                                             float duration) {
  if (!target) co_return;
  float from = target->tint.a;
  float start = engine::Time::time();
  while (target && target->tint.a != to) {
    float k = duration > 0 ? (engine::Time::time() - start) / duration : 1;
    target->tint.a = engine::Mathf::Clamp01(from + (to - from) * engine::Mathf::Clamp01(k));
    if (target->tint.a == to) break;
    co_await engine::NextFrame();
  }
}

// Unlike AnimateAlpha, the starting value is given by the caller and is applied before the first
// wait. Both line ends are set to white, so only the alpha varies.
engine::Routine GalaxyMinigame::AnimateLineAlpha(engine::Ref<engine::LineRenderer> line, float from,
                                                 float to, float duration) {
  float start = engine::Time::time();
  float alpha = from;
  while (line) {
    line->startColor = line->endColor = engine::Color(1, 1, 1, alpha);
    if (alpha == to) break;
    co_await engine::NextFrame();
    float k = duration > 0 ? (engine::Time::time() - start) / duration : 1;
    alpha = engine::Mathf::Clamp01(from + (to - from) * engine::Mathf::Clamp01(k));
  }
  if (line) line->startColor = line->endColor = engine::Color(1, 1, 1, to);
}

// Returns null for an unknown id or before a constellation is picked. The pointer leads into the
// table entry.
const GalaxyMinigame::CostellationPointInfo* GalaxyMinigame::Point(int id) const {
  if (!currentCostellationInfo) return nullptr;
  for (const auto& p : currentCostellationInfo->Stars)
    if (p.Id == id) return &p;
  return nullptr;
}

// Where colliders overlap, the star created first wins.
engine::SceneObject* GalaxyMinigame::StarAt(const engine::Vector3& p) const {
  for (const auto& s : currentCostellationStarsObjects)
    if (Contains(s.get(), p)) return s.get();
  return nullptr;
}

// -1 stands for no star; OnDragEnded reads the same value in draggedStarId as no drag to finish.
int GalaxyMinigame::IdOf(const engine::SceneObject* star) const {
  if (!currentCostellationInfo || !star) return -1;
  for (const auto& p : currentCostellationInfo->Stars)
    if (p.actualStarObject.get() == star) return p.Id;
  return -1;
}

// Touches are dropped while a window is open, where the input gate refuses them, or during an
// animation or drag. An accepted tap leaves a decal even on empty sky, but the two buttons do not
// react in the tutorial.
void GalaxyMinigame::OnTap(engine::TapRecognizer& recognizer) {
  if (AudioManager::SettingsWindowOpen() || AudioManager::ExitEpisodeOpen()) return;
  if (UIWindow* helper = colorMixHelper.get(); helper && helper->IsOpened()) return;
  engine::Vector2 screen = recognizer.touchLocation();
  if (!WorldInputGate::MayAct(screen)) return;
  engine::Vector3 p = WorldPoint(screen);
  if (isAnimating || isDragging) return;
  SpawnDecal(p, 2, engine::Random::Range(0.5f, 0.8f));
  if (resetButton && Contains(&resetButton->sceneObject(), p) && !tutorial) OnResetTap();
  if (hintButton && Contains(&hintButton->sceneObject(), p) && !tutorial) OnHintTap();
}

void GalaxyMinigame::OnResetTap() {
  SpriteAnimator* reset = resetButton.get();
  // The name of the running animation serves as the button's state, so a second tap during "press"
  // does nothing.
  if (!reset || reset->CurrentAnimationName() != "enabled") return;
  Play(reset, "press");
  AudioExtensions::PlaySound(&reset->sceneObject(), false);
  isAnimating = true;
  // The event counts from one with two digits: index 0 is sent as "Costellation01".
  int n = currentCostellationIndex + 1;
  AnalyticsHelper::RegisterDesignEvent(
      {std::string("Minigame02"), std::string("CostellationSkipped"),
       "Costellation" + std::string(n < 10 ? "0" : "") + std::to_string(n)});
  StartRoutine(ChangeConstellation());
}

void GalaxyMinigame::OnHintTap() {
  SpriteAnimator* hint = hintButton.get();
  if (!hint || hint->CurrentAnimationName() != "enabled") return;
  // Takes the reset button out of its "enabled" state, so OnResetTap refuses it until the hint is
  // over.
  Play(resetButton.get(), "disabled");
  Play(hint, "press");
  AudioExtensions::PlaySound(&hint->sceneObject(), false);
  isAnimating = true;
  StartRoutine(ShowHint());
}

// Handles both the start of a drag and its later moves. The start must hit a star and sets
// isDragging; moves only pull the free end of the preview line, and without that flag they are
// ignored. A gesture begun on empty sky thus never draws a line.
void GalaxyMinigame::OnDragStartContinue(HoldDragRecognizer& recognizer) {
  if (currentCostellationStarsObjects.empty() || isAnimating) return;
  engine::Vector2 screen = recognizer.touchLocation();
  engine::Vector3 p = WorldPoint(screen);
  engine::LineRenderer* line = previewLine.get();
  if (recognizer.state() == engine::GestureRecognizerState::RecognizedAndStillRecognizing &&
      isDragging) {
    currentDragPosition = engine::Vector3(p.x, p.y, kLineZ);
    if (line) line->SetPosition(1, currentDragPosition);
    return;
  }
  if (recognizer.state() != engine::GestureRecognizerState::Began) return;
  // The gate is asked only at the start, so a drag already under way is not cut off by what it
  // passes over.
  if (!WorldInputGate::MayAct(screen)) return;
  engine::SceneObject* star = StarAt(p);
  if (!star) return;
  isDragging = true;
  engine::Vector3 at = star->transform().position();
  startDragPosition = engine::Vector3(at.x, at.y, kLineZ);
  currentDragPosition = engine::Vector3(p.x, p.y, kLineZ);
  draggedStarId = IdOf(star);
  engine::Log::Info("Dragged Star:" + std::to_string(draggedStarId), this);
  if (line) {
    line->SetPositionCount(2);
    // Both ends start on the star, which gives the line no length until the first move.
    line->SetPosition(0, startDragPosition);
    line->SetPosition(1, startDragPosition);
  }
  const CostellationPointInfo* point = Point(draggedStarId);
  // The decal is larger for stars of shape 0, at 0.9 instead of 0.6.
  SpawnDecal(startDragPosition, 0, point && point->ShapeIndex == 0 ? 0.9f : 0.6f);
  AudioExtensions::PlaySound(cardColorAppear.get(), false);
}

// Works from the last drag position, not from the recognizer. A link that exists and is still open
// is kept and checked for victory; anything else lets the preview line shrink back.
void GalaxyMinigame::OnDragEnded(HoldDragRecognizer&) {
  isDragging = false;
  if (draggedStarId < 0) return;
  engine::SceneObject* star = StarAt(currentDragPosition);
  int dropped = IdOf(star);
  if (star) engine::Log::Info("Dropped on star: " + std::to_string(dropped), this);
  CostellationLinkInfo* link = nullptr;
  if (star && currentCostellationInfo)
    for (auto& l : currentCostellationInfo->Links)
      if (l.Matches(draggedStarId, dropped)) {
        link = &l;
        break;
      }
  engine::LineRenderer* line = previewLine.get();
  if (link && !link->Matched && line) {
    const CostellationPointInfo* end = Point(dropped);
    engine::Vector3 endAt(end->Position.x, end->Position.y, kLineZ);
    // A copy of the preview line stays behind as the drawn link, while the original is reused for
    // the next drag. The copy is listed so that DisposePreviousCostellation can remove it.
    engine::SceneObject* copy = engine::Instantiate(line->sceneObject());
    if (auto* drawn = copy ? copy->GetComponent<engine::LineRenderer>() : nullptr)
      drawn->SetPosition(1, endAt);
    line->SetPosition(1, endAt);
    if (copy) currentCostellationActiveLinkObjects.emplace_back(copy);
    // Must be set before CheckVictory, which would otherwise still find this link open.
    link->Matched = true;
    SpawnDecal(currentDragPosition, 0, 0.75f);
    AudioExtensions::PlaySound(correctSound.get(), false);
    CheckVictory();
    draggedStarId = -1;
    return;
  }
  StartRoutine(ShrinkPreviewLine(currentDragPosition, startDragPosition));
  // Letting go on the star where the drag began counts as a change of mind: the line shrinks
  // without the red decal or the sound. On empty sky dropped is -1, which differs from the star's
  // id and so counts as wrong, as does a link already drawn.
  if (dropped != draggedStarId) {
    SpawnDecal(currentDragPosition, 1, 0.75f);
    AudioExtensions::PlaySound(wrongSound.get(), false);
  }
  draggedStarId = -1;
}

// Holds the lock for its 0.85 seconds, because a new drag would move the same preview line.
engine::Routine GalaxyMinigame::ShrinkPreviewLine(engine::Vector3 from, engine::Vector3 to) {
  isAnimating = true;
  float start = engine::Time::time();
  while (true) {
    float t = engine::Time::time() - start;
    if (t >= kShrinkSeconds) break;
    if (engine::LineRenderer* line = previewLine.get())
      line->SetPosition(
          1, engine::Vector3(
                 static_cast<float>(Interpolate::ElasticEaseIn(t, from.x, to.x, kShrinkSeconds)),
                 static_cast<float>(Interpolate::ElasticEaseIn(t, from.y, to.y, kShrinkSeconds)),
                 to.z));
    co_await engine::NextFrame();
  }
  isAnimating = false;
}

// Stops at the first open link, so with four of five matched nothing happens yet.
void GalaxyMinigame::CheckVictory() {
  if (!currentCostellationInfo) return;
  for (const auto& l : currentCostellationInfo->Links)
    if (!l.Matched) return;
  StartRoutine(Victory());
}

// Shows the full figure for two seconds before moving on. Awaiting ChangeConstellation keeps the
// lock until the next constellation is ready.
engine::Routine GalaxyMinigame::Victory() {
  isAnimating = true;
  co_await AnimateAlpha(costellationFigure, 1, 0.2f);
  co_await engine::Seconds(2.0f);
  co_await AnimateAlpha(costellationFigure, 0, 0.2f);
  co_await ChangeConstellation();
  isAnimating = false;
}

// Type 0 is green, for a drag start or a right link, 1 is red for a wrong one, and other values
// are blue, as used for taps.
void GalaxyMinigame::SpawnDecal(const engine::Vector3& position, int type, float scale) {
  engine::SceneObject* decal = engine::Instantiate(touchDecalTemplate);
  if (!decal) return;
  if (auto* strip = decal->GetComponentInChildren<SpriteStripRenderer>(true)) {
    strip->spriteDatabaseComponent = mainDatabase;
    strip->tint = type == 0   ? engine::Color(0, 1, 0, 1)
                  : type == 1 ? engine::Color(1, 0, 0, 1)
                              : engine::Color(0, 0, 1, 1);
  }
  decal->transform().SetPosition(engine::Vector3(position.x, position.y, -10));
  decal->transform().SetLocalScale(engine::Vector3(scale, scale, 1));
}

// Phase 1 is set on each call, but the hand routine starts at most once. The hand is looked up in
// Start, so a call before that finds none. To get constellation 0 first, the flag must be set
// before ChangeConstellation makes its pick, 0.8 seconds after it starts.
void GalaxyMinigame::StartTutorial() {
  tutorialPhase = 1;
  if (tutorial) return;
  tutorial = true;
  if (tutorialHand) StartRoutine(Tutorial());
}

// The counter runs from 0 to 8 in steps of a second, so the hand is triggered after 5, 14 and 23
// seconds and so on. The phase is read at each trigger, so a change shows at the next round.
engine::Routine GalaxyMinigame::Tutorial() {
  co_await engine::Seconds(5.0f);
  int c = 0;
  while (true) {
    if (c == 0)
      if (engine::Animator* hand = tutorialHand.get())
        hand->SetTrigger("TutorialP" + std::to_string(tutorialPhase));
    c = (c + 1) % 9;
    co_await engine::Seconds(1.0f);
  }
}
