/*
 * Runs the scene in two parts, each a set of actions with lists of reactions. Part one is a timed
 * view that ends by clearing its actions, swapping the containers and registering part two. There
 * the drag actions and CheckCondition turn one another on and off by name, so the names given to
 * Configure and ByName must match. Two routines move the bird, one bringing it in and one taking
 * it away after CheckCondition has passed.
 */
#include "episodes/episode01/scene12_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "episodes/episode01/scene_lookup.h"
#include "frame/audio/audio_extensions.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/drag_reactions.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

using engine::Ref;
using engine::SceneObject;
using episode01::Configure;

namespace {
using Providers = std::vector<ActionProvider>;

void Move(SceneObject& o, float dx, float dy) {
  engine::Vector3 p = o.transform().position();
  o.transform().SetPosition(engine::Vector3(p.x + dx, p.y + dy, p.z));
}

// With no bird or no strip renderer, the routine is dropped here without a call to StartRoutine.
void StartOnStrip(const Ref<SceneObject>& bird, engine::Routine routine) {
  if (!bird) return;
  if (auto* strip = bird->GetComponent<SpriteStripRenderer>())
    strip->StartRoutine(std::move(routine));
}
}  // namespace

void Scene12_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  // Index 2 gets interactivity 2 and durations from 10 to 40; the -1 means that recognition gets
  // no entry there.
  episode01::FillTables(s, 0, 0, 5, 35, 2, -1, 10, 40);
}

// The bird is taken by value so that the coroutine frame holds its own handle, which is tested
// again on each pass. From x = 100 the steps give 90, 80, 70 and 60, where the loop ends with y
// lowered by 20.
engine::Routine Scene12_Manager::EnterInScene(Ref<SceneObject> bird) {
  while (bird && bird->transform().position().x > 64) {
    Move(*bird, -10, -5);
    co_await engine::NextFrame();
  }
}

// The flight is counted in frames: from x = 60 it takes 136 steps to reach -1300, so it lasts
// longer at a lower frame rate.
engine::Routine Scene12_Manager::MoveLeft(Ref<SceneObject> bird) {
  while (bird && bird->transform().position().x > -1300) {
    Move(*bird, -10, 0);
    co_await engine::NextFrame();
  }
}

void Scene12_Manager::RegisterActionsP1() {
  Ref<SceneObject> purpleBall =
      episode01::FindNamed(sceneObject(), "scene12_p1ballspurple", GetSceneId());
  episode01::BandsNow(true);
  auto show = [purpleBall](bool on) {
    if (!purpleBall) return;
    if (auto* strip = purpleBall->GetComponent<SpriteStripRenderer>()) strip->SetEnabled(on);
    if (auto* animator = purpleBall->GetComponent<engine::Animator>()) animator->SetEnabled(on);
  };
  // This delay and the next one, 0.1 and 0.7, leave the ball's strip and animator switched off for
  // the time between them.
  RegisterAction(std::make_shared<DelayedAction>(0.1f),
                 {std::make_shared<SimpleLambda>([show] { show(false); })});
  RegisterAction(std::make_shared<DelayedAction>(0.7f),
                 {std::make_shared<SimpleLambda>([show] { show(true); })});
  Ref<SceneObject> current = p1, next = p2;
  // The order matters. ClearActions has to come before RegisterActionsP2 or it would wipe the new
  // actions, and p2 has to be active by then because FindNamed passes over inactive objects.
  RegisterAction(Configure(std::make_shared<DelayedAction>(5.0f), "LoadPart2", true),
                 {std::make_shared<SimpleLambda>([this] { ClearActions(); }),
                  std::make_shared<SimpleLambda>([next] {
                    if (next) next->SetActive(true);
                  }),
                  std::make_shared<SimpleLambda>([current] {
                    if (current) engine::Destroy(current.get());
                  }),
                  std::make_shared<SimpleLambda>([this] { RegisterActionsP2(); })});
}

void Scene12_Manager::RegisterActionsP2() {
  const std::string id = GetSceneId();
  auto find = [&](const char* name) { return episode01::FindNamed(sceneObject(), name, id); };
  SceneObject* purpleBall = find("scene12_p2purpleball");
  SceneObject* greenbird = find("scene12_p2greenbird");
  SceneObject* greenbirdTarget = find("scene12_p2greenbirdTarget");
  SceneObject* dropSuccessSound = find("DropSuccessSound");
  SceneObject* greenbirdOutline = find("scene12_p2birdsgreenbirdplaceholder");
  SceneObject* dragStartSound = find("DragStartSound");
  SceneObject* dropSound = find("DropSound");
  Ref<SceneObject> bird(greenbird), place(greenbirdTarget), success(dropSuccessSound),
      outline(greenbirdOutline);
  Ref<engine::Behaviour> birdStrip(greenbird ? greenbird->GetComponent<SpriteStripRenderer>()
                                             : nullptr);

  RegisterAction(Configure(std::make_shared<DelayedAction>(0.1f), "Enter", true),
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit),
                  std::make_shared<SimpleLambda>([bird] { StartOnStrip(bird, EnterInScene(bird)); })});
  // The snap and CheckCondition share this distance, which keeps the two in agreement about what
  // counts as close enough.
  const float minimumDist = 100;
  auto start = Configure(std::make_shared<DragStartAction>(greenbird), "GreenBirdDragStart", true,
                         true, true);
  auto hint = episode01::Hint(greenbird, 5);
  hint->SetOffset(engine::Vector3(200, 0, 0));
  start->SetAidConfiguration(hint);
  // CheckCondition is turned off for the length of the drag, so carrying the bird across the
  // target does not finish the scene.
  RegisterAction(start, {std::make_shared<ActivateActions>(Providers{
                             ByName("GreenBirdDragMove"), ByName("GreenBirdDragEnd")}),
                         std::make_shared<PlaySoundClip>(dragStartSound),
                         std::make_shared<DeactivateActions>(Providers{ByName("CheckCondition")})});
  RegisterAction(Configure(std::make_shared<DragMoveAction>(), "GreenBirdDragMove", false, false),
                 {std::make_shared<FollowDrag>(greenbird, start)});
  // Following is turned off and the snap is listed before CheckCondition is turned on again, so
  // the test measures where the bird was left.
  RegisterAction(Configure(std::make_shared<DragEndAction>(), "GreenBirdDragEnd", true, false),
                 {std::make_shared<DeactivateActions>(Providers{ByName("GreenBirdDragMove")}),
                  std::make_shared<SnapOnDragEnd>(greenbird, greenbirdTarget, minimumDist),
                  std::make_shared<PlaySoundClip>(dropSound),
                  std::make_shared<ActivateActions>(
                      Providers{ByName("GreenBirdDragStart"), ByName("CheckCondition")})});
  // On success GreenBirdDragStart is turned off, so that no new drag competes with MoveLeft for
  // the bird's position.
  RegisterAction(
      Configure(std::make_shared<ConditionAction>(
                    [bird, place, success, minimumDist] {
                      // A distance of exactly 100 passes: an offset of (60, 80, 0) succeeds, while
                      // (60, 90, 0) is about 108 and fails. A missing bird or target counts as
                      // infinitely far. The sound is played inside the test, ahead of the
                      // reactions.
                      if (episode01::Distance3D(bird, place) > minimumDist) return false;
                      if (success) AudioExtensions::PlaySound(success.get());
                      return true;
                    },
                    0.5f, birdStrip),
                "CheckCondition", true),
      {std::make_shared<PlayEndSceneSoundClip>(),
       std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter),
       std::make_shared<PlaySpriteAnimation>(purpleBall, "default", 0.68f),
       std::make_shared<PlaySpriteAnimation>(greenbird, "fly"),
       std::make_shared<SimpleLambda>([outline] {
         if (outline) engine::Destroy(outline.get());
       }),
       std::make_shared<DeactivateActions>(Providers{ByName("GreenBirdDragStart")}),
       std::make_shared<ActivateActions>(Providers{ByName("GoToNextScene"), ByName("GoLeft")})});
  RegisterAction(Configure(std::make_shared<DelayedAction>(2.5f), "GoLeft", true, false),
                 {std::make_shared<SimpleLambda>([bird] { StartOnStrip(bird, MoveLeft(bird)); })});
  RegisterAction(Configure(std::make_shared<DelayedAction>(3.0f), "GoToNextScene", true, false),
                 {std::make_shared<GoToNextScene>(GoToNextScene::Targets{greenbird})});
}
