/*
 * Builds the scene as a set of named actions that switch each other on and off. Dragging the gear
 * suspends the completion check, and dropping it brings the check back; when the gear is close
 * enough to its target, dragging stops, the happy picture replaces the room and a timer leads to
 * the next scene. Panning the room uses the same start, move and end pattern. Timers hold back the
 * Zibbo and Tamsel taps until the opening is over. Since the actions refer to each other by
 * string, a renamed action must be changed at each place that uses its name.
 */
#include "episodes/episode01/scene09_manager.h"

#include <memory>

#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "episodes/episode01/scene_lookup.h"
#include "episodes/episode01/wide_room.h"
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
}

// Base places for the gear. RegisterActions adds a fixed offset to the chosen one, so these are
// not the final positions.
Scene09_Manager::Scene09_Manager()
    : gearRandomPositions{engine::Vector3(771.1798f, -130.1843f, -2.9f),
                          engine::Vector3(642.4756f, -131.6612f, -2.9f),
                          engine::Vector3(-2.205622f, -147.0108f, -2.9f)} {}

void Scene09_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  episode01::FillTables(s, 3, 7, 25, 90, 8, 10, 60, 180);
}

// Looks up the objects, registers the actions and places the gear. Raw pointers go to the
// reactions, while the lambdas that run later hold references they can test before use.
void Scene09_Manager::RegisterActions() {
  episode01::BandsNow(true);
  const std::string id = GetSceneId();
  auto find = [&](const std::string& name) {
    return episode01::FindNamed(sceneObject(), name, id);
  };
  SceneObject* gear = find("gear");
  SceneObject* gearTarget = find("gearTarget");
  // One distance serves the snap, the success sound and the completion check, so changing it moves
  // all three together.
  const float minimumDist = 40;
  SceneObject* dropSuccessSound = find("DropSuccessSound");
  SceneObject* main = find("Main");
  SceneObject* zibbo = find("zibbo");
  SceneObject* zibboBalloon = find("zibboballoon");
  SceneObject* tamsel = find("tamselmaster");
  SceneObject* tamselBalloon = find("tamselballoon");
  SceneObject* kelowisp = find("kelowisp");
  SceneObject* keloFart = find("kelofart");
  SceneObject* dragStartSound = find("DragStartSound");
  SceneObject* dropSound = find("DropSound");
  Ref<SceneObject> gearRef(gear), targetRef(gearTarget), successRef(dropSuccessSound),
      mainRef(main);

  // Switching CheckCondition off during the drag keeps the scene from ending when the gear is
  // merely carried across its target.
  auto gearStart =
      Configure(std::make_shared<DragStartAction>(gear), "GearDragStart", true, true, true);
  gearStart->SetAidConfiguration(episode01::Hint(gear, 5, false, true));
  RegisterAction(gearStart,
                 {std::make_shared<ActivateActions>(Providers{ByName("GearDragMove"),
                                                              ByName("GearDragEnd")}),
                  std::make_shared<PlaySoundClip>(dragStartSound),
                  std::make_shared<DeactivateActions>(Providers{ByName("CheckCondition")})});
  // Built without an object of its own, so it relies on GearDragStart to switch it on for a gear
  // drag and GearDragEnd to switch it off. It also needs gearStart, which is why that action is
  // created first.
  RegisterAction(Configure(std::make_shared<DragMoveAction>(), "GearDragMove", false, false),
                 {std::make_shared<FollowDrag>(gear, gearStart)});
  // The snap comes before the distance test in the last lambda, so the test sees the gear where
  // the snap left it. A gear dropped 60 units away fails both this test and CheckCondition;
  // GearDragStart is active again, so the child can pick it up for another try.
  RegisterAction(
      Configure(std::make_shared<DragEndAction>(), "GearDragEnd", true, false),
      {std::make_shared<SnapOnDragEnd>(gear, gearTarget, minimumDist),
       std::make_shared<PlaySoundClip>(dropSound),
       std::make_shared<DeactivateActions>(Providers{ByName("GearDragMove")}),
       std::make_shared<ActivateActions>(
           Providers{ByName("GearDragStart"), ByName("CheckCondition")}),
       std::make_shared<SimpleLambda>([gearRef, targetRef, successRef, minimumDist] {
         if (episode01::Distance3D(gearRef, targetRef) < minimumDist && successRef)
           AudioExtensions::PlaySound(successRef.get());
       })});
  Ref<SceneObject> happyRef = happyEnding;
  Ref<engine::Behaviour> self(this);
  // Completion at 40 units or less. Both drag starts are switched off first so that nothing can be
  // moved during the ending. The pictures are exchanged after 0.5 seconds and GoToNextScene waits
  // 3, which leaves the happy picture about 2.5 seconds on screen.
  RegisterAction(
      Configure(std::make_shared<ConditionAction>(
                    [gearRef, targetRef, minimumDist] {
                      return episode01::Distance3D(gearRef, targetRef) <= minimumDist;
                    },
                    0.5f, Ref<engine::Behaviour>(gear ? gear->GetComponent<SpriteStripRenderer>()
                                                      : nullptr)),
                "CheckCondition", true),
      {std::make_shared<DeactivateActions>(Providers{ByName("GearDragStart")}),
       std::make_shared<DeactivateActions>(Providers{ByName("BgDragStart")}),
       std::make_shared<ActivateActions>(Providers{ByName("GoToNextScene")}),
       std::make_shared<SimpleDelayedLambda>(
           [happyRef] {
             if (happyRef) happyRef->SetActive(true);
           },
           0.5f, self),
       std::make_shared<SimpleDelayedLambda>(
           [mainRef] {
             if (mainRef) mainRef->SetActive(false);
           },
           0.5f, self),
       std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter)});
  SceneObject* root = &sceneObject();
  // Targets are looked up inside the lambda, when the scene change asks for them, instead of at
  // registration. If the root is gone by then, the list is empty.
  RegisterAction(
      Configure(std::make_shared<DelayedAction>(3.0f), "GoToNextScene", true, false),
      {std::make_shared<GoToNextScene>([root = Ref<SceneObject>(root), id] {
        GoToNextScene::Targets targets;
        if (!root) return targets;
        for (const char* name : {"tamselhappy", "zibbohappy"})
          targets.push_back(episode01::FindNamed(*root, name, id));
        return targets;
      })});
  // First step of the opening: after 10 seconds the bands leave and Zibbo goes to his chair.
  // ActivateMainInteractions then adds 3 seconds, so the Zibbo and Tamsel taps work from about 13
  // seconds on. Kelowisp and the room objects are not part of this chain.
  RegisterAction(std::make_shared<DelayedAction>(10.0f),
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit),
                  std::make_shared<PlaySpriteAnimation>(zibbo, "gotochair"),
                  std::make_shared<ActivateActions>(Providers{ByName("ActivateMainInteractions")})});
  RegisterAction(
      Configure(std::make_shared<DelayedAction>(3.0f), "ActivateMainInteractions", true, false),
      {std::make_shared<ActivateActions>(Providers{ByName("ZibboTap")}),
       std::make_shared<ActivateActions>(Providers{ByName("TamselTap")})});
  RegisterAction(Configure(std::make_shared<TapAction>(zibbo), "ZibboTap", false, false),
                 {std::make_shared<PlaySpriteAnimation>(zibboBalloon, "default"),
                  std::make_shared<PlaySoundClip>(zibboBalloon)});
  RegisterAction(Configure(std::make_shared<TapAction>(tamsel), "TamselTap", false, false),
                 {std::make_shared<PlaySpriteAnimation>(tamselBalloon, "default"),
                  std::make_shared<PlaySpriteAnimation>(tamsel, "think"),
                  std::make_shared<PlaySoundClip>(tamselBalloon)});
  // The tap is spent once used, and EnableKelowisp arms it again 4 seconds later, so quick
  // repeated taps do not restart the performance.
  RegisterAction(Configure(std::make_shared<TapAction>(kelowisp), "KeloTap", true),
                 {std::make_shared<PlaySpriteAnimation>(kelowisp, "default"),
                  std::make_shared<PlaySoundClip>(kelowisp, 1.5f),
                  std::make_shared<PlaySpriteAnimation>(keloFart, "fart", 4.0f),
                  std::make_shared<PlaySoundClip>(keloFart, 0.5f),
                  std::make_shared<ActivateActions>(Providers{ByName("EnableKelowisp")})});
  RegisterAction(Configure(std::make_shared<DelayedAction>(4.0f), "EnableKelowisp", true, false),
                 {std::make_shared<ActivateActions>(Providers{ByName("KeloTap")})});
  // These taps get an empty name because no other action refers to them. The hook on "rest" ends
  // an object's sound when its animation returns to rest.
  for (const std::string& name : episode01::RoomObjectNames()) {
    SceneObject* o = find(name);
    RegisterAction(Configure(std::make_shared<TapAction>(o), "", false),
                   {std::make_shared<PlaySpriteAnimation>(o, "default"),
                    std::make_shared<StopSoundClipOnAnimation>(o, "rest"),
                    std::make_shared<PlaySoundClip>(o)});
  }

  // The index must stay within 0 to 2, so another place means changing the array size and the
  // range here. Index 2, for example, puts the gear at about (14.79, -196.01, -2.9).
  if (gear) {
    const engine::Vector3 place =
        gearRandomPositions[engine::Random::Range(0, 3)] + engine::Vector3(17, -49, 0);
    gear->transform().SetPosition(place);
  }

  auto bgStart = Configure(std::make_shared<DragStartAction>(main), "BgDragStart", true, true, true);
  RegisterAction(bgStart, {std::make_shared<ActivateActions>(
                              Providers{ByName("BgDragMove"), ByName("BgDragEnd")})});
  // Panning moves Main itself. The x limits come from RoomPanBounds and keep the pan inside the
  // room; scene 10 uses the same helper with a different argument.
  auto follow = std::make_shared<FollowDrag>(main, bgStart);
  follow->VerticalConstraint = true;
  const episode01::PanBounds bounds = episode01::RoomPanBounds(350);
  follow->MinX = bounds.minX;
  follow->MaxX = bounds.maxX;
  RegisterAction(Configure(std::make_shared<DragMoveAction>(), "BgDragMove", false, false),
                 {follow});
  // The end action rearms the start, since the pan would otherwise work only once.
  RegisterAction(Configure(std::make_shared<DragEndAction>(), "BgDragEnd", true, false),
                 {std::make_shared<DeactivateActions>(Providers{ByName("BgDragMove")}),
                  std::make_shared<ActivateActions>(
                      Providers{ByName("BgDragStart"), ByName("CheckCondition")})});
}
