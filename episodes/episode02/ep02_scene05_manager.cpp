/*
 * Builds a drag puzzle in which one loop sets up the same chain of named actions for the food and
 * the decoys, with the target and the food flag making the difference. A release wakes two
 * opposite distance checks, one that sends the object back and one that ends the scene. Timed
 * actions frame the puzzle: it appears at 3 s together with the face taps, and success hides it
 * and starts the way to the next scene. Links between actions are strings, so names and ByName
 * calls must be changed together.
 */
#include "episodes/episode02/ep02_scene05_manager.h"

#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/drag_reactions.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "toolkit/video/video_clip_state_machine.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

namespace {
constexpr const char* kClips = "InteractiveEpisode02{ldBundlePrefix}Package/sc_05/{ldPrefix}";

// Does nothing for an empty reference, so callers need not test for a missing object.
void Show(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

// Defaults come first, then a separate value for index 2: the coordination range is 12 to 39 by
// default and 24 to 74 at index 2.
void Ep02_Scene05_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.InteractivityBonus.SetDefaultValue(0);
  s.InteractivityBonus.MapIndex(2, 2);
  s.RecognitionBonus.SetDefaultValue(1);
  s.RecognitionBonus.MapIndex(2, 3);
  s.CoordinationMinDuration.SetDefaultValue(12);
  s.CoordinationMinDuration.MapIndex(2, 24);
  s.CoordinationMaxDuration.SetDefaultValue(39);
  s.CoordinationMaxDuration.MapIndex(2, 74);
}

void Ep02_Scene05_Manager::RegisterActions() {
  SceneObject* intro = SceneObject::Find("Intro");
  if (auto* machine = intro ? intro->GetComponent<VideoClipStateMachine>() : nullptr) {
    machine->RegisterStates(true, {ClipState("Intro", std::string(kClips) + "sc_05_01.mp4"),
                                   ClipState("Outro", std::string(kClips) + "sc_05_03.mp4")});
  }

  // Everything is looked up while the puzzle is still shown: the things live inside it.
  const float minimumDist = 100;
  Ref<SceneObject> redLight(SceneObject::Find("10_luce_rossa"));
  SceneObject* pennoth = SceneObject::Find("09_pennoth");
  SceneObject* fakeTarget = SceneObject::Find("FakeTarget");
  SceneObject* zibboFace = SceneObject::Find("ZibboFace");
  SceneObject* dragStartSound = SceneObject::Find("DragStartSound");
  SceneObject* dropSuccessSound = SceneObject::Find("DropSuccessSound");
  SceneObject* dropSound = SceneObject::Find("DropSound");
  // The pointers are borrowed from the scene and own nothing. The food flag decides which object
  // is the main action, gets an aid and goes back without the red light.
  struct Thing {
    SceneObject* object;
    SceneObject* target;
    bool food;
  };
  std::vector<Thing> things;
  // Decoys are measured against FakeTarget and run through the same checks as the food. They are
  // refused only because that object lies more than 100 from where they are dropped, so moving it
  // into reach would let a decoy end the scene.
  for (const char* name : {"03_corda", "05_forbici", "06_acqua", "07_fagotto", "08_muschio"})
    things.push_back({SceneObject::Find(name), fakeTarget, false});
  things.push_back({SceneObject::Find("04_cibo_pennoth"), pennoth, true});

  Show(redLight, false);
  // The puzzle is hidden here and shown again by EnableMinigame.
  Show(minigame, false);

  Ref<engine::Behaviour> self(this);
  for (const Thing& thing : things) {
    SceneObject* currentObject = thing.object;
    SceneObject* currentObjectTarget = thing.target;
    const std::string objectName = currentObject ? currentObject->name : "";

    auto start = std::make_shared<DragStartAction>(currentObject);
    start->SetName(objectName + "DragStart");
    start->SetIsMainAction(thing.food);
    if (thing.food)
      start->SetAidConfiguration(std::make_shared<AidConfiguration>(currentObject, 15, false));
    // HappyFeedbackPosition may still be waiting from an earlier failed drop. It is switched off
    // on pick-up, since otherwise merely carrying the food past Pennoth could count as success
    // before the release.
    RegisterAction(
        start,
        {std::make_shared<PlaySoundClip>(dragStartSound, 0.0f),
         std::make_shared<DeactivateActions>(
             std::vector<ActionProvider>{ByName(objectName + "HappyFeedbackPosition")}),
         std::make_shared<ActivateActions>(std::vector<ActionProvider>{
             ByName(objectName + "DragMove"), ByName(objectName + "DragEnd")}),
         std::make_shared<ComponentLambda<engine::Transform, bool>>(
             currentObject,
             [](engine::Transform* t, bool) {
               if (t) t->SetPosition(t->position() + Vector3(0, 0, -1));
             },
             true)});

    auto move = std::make_shared<DragMoveAction>();
    move->SetName(objectName + "DragMove");
    move->SetIsActive(false);
    move->SetIsOneTime(false);
    RegisterAction(move, {std::make_shared<FollowDrag>(currentObject, start, -30.0f)});

    auto end = std::make_shared<DragEndAction>();
    end->SetName(objectName + "DragEnd");
    end->SetIsActive(false);
    // Following stops before the snap, and the checks are woken last, so they measure where the
    // object came to rest. DragStart is woken too, so that a returned object can be tried again.
    RegisterAction(end, {std::make_shared<DeactivateActions>(
                             std::vector<ActionProvider>{ByName(objectName + "DragMove")}),
                         std::make_shared<SnapOnDragEnd>(currentObject, currentObjectTarget, 60),
                         std::make_shared<PlaySoundClip>(dropSound, 0.0f),
                         std::make_shared<ActivateActions>(std::vector<ActionProvider>{
                             ByName(objectName + "DragStart"),
                             ByName(objectName + "RestorePosition"),
                             ByName(objectName + "HappyFeedbackPosition")})});

    Ref<SceneObject> objectRef(currentObject), targetRef(currentObjectTarget);
    // Returns -1 when either object is missing. That value fails both checks below, as it is
    // neither above 100 nor at least 0, so nothing happens.
    auto distance = [objectRef, targetRef]() -> float {
      if (!objectRef || !targetRef) return -1;
      return (objectRef->transform().position() - targetRef->transform().position()).magnitude();
    };

    auto restore = std::make_shared<ConditionAction>(
        [distance, minimumDist] { return distance() > minimumDist; });
    restore->SetName(objectName + "RestorePosition");
    restore->SetIsActive(false);
    std::vector<std::shared_ptr<SceneReactionBase>> back = {
        std::make_shared<RestoreOriginalTransform>(currentObject, 0.3f, self)};
    // Only decoys get the light. Its timer is woken along with it, and the light is shown before
    // the sound that is taken from the same object.
    if (!thing.food) {
      back.push_back(std::make_shared<ActivateActions>(
          std::vector<ActionProvider>{ByName("DisableRedLight")}));
      back.push_back(std::make_shared<SimpleLambda>([redLight] { Show(redLight, true); }));
      back.push_back(std::make_shared<PlaySoundClip>(redLight.get(), 0.0f));
    }
    RegisterAction(restore, back);

    // The exact complement of the restore check for valid distances: 80 or 100 succeeds, 120 goes
    // back.
    auto happy = std::make_shared<ConditionAction>([distance, minimumDist] {
      const float d = distance();
      return d >= 0 && d <= minimumDist;
    });
    happy->SetName(objectName + "HappyFeedbackPosition");
    happy->SetIsActive(false);
    Ref<SceneObject> puzzle = minigame;
    // The puzzle disappears 0.3 s after the other reactions begin, and the face taps are switched
    // off so that they cannot sound over the outro.
    RegisterAction(
        happy,
        {std::make_shared<PlaySoundClip>(dropSuccessSound, 0.0f),
         std::make_shared<PlayVideoClipState>(intro, "Outro", 0.0f),
         std::make_shared<ActivateActions>(std::vector<ActionProvider>{ByName("GoToNextScene")}),
         std::make_shared<PlayEndSceneSoundClip>(0.0f),
         std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter, 0.0f),
         std::make_shared<SimpleDelayedLambda>([puzzle] { Show(puzzle, false); }, 0.3f, self),
         std::make_shared<DeactivateActions>(
             std::vector<ActionProvider>{ByName("ZibboFaceTap"), ByName("PennothFaceTap")})});
  }

  // The bands come in at 0.1 s for the intro, leave at 3 s when the puzzle opens, and return on
  // success.
  auto startBands = std::make_shared<DelayedAction>(0.1f);
  startBands->SetName("Start");
  RegisterAction(startBands,
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter, 0.0f)});

  Ref<SceneObject> puzzle = minigame;
  auto enable = std::make_shared<DelayedAction>(3.0f);
  enable->SetName("EnableMinigame");
  RegisterAction(enable,
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit, 0.0f),
                  std::make_shared<SimpleLambda>([puzzle] { Show(puzzle, true); }),
                  std::make_shared<ActivateActions>(std::vector<ActionProvider>{
                      ByName("ZibboFaceTap"), ByName("PennothFaceTap")})});

  // Both face taps start inactive because the puzzle is hidden at first. They are not one-time, so
  // every tap while they are active can play the sound.
  auto zibboTap = std::make_shared<TapAction>(zibboFace);
  zibboTap->SetName("ZibboFaceTap");
  zibboTap->SetIsActive(false);
  zibboTap->SetIsOneTime(false);
  RegisterAction(zibboTap, {std::make_shared<PlaySoundClip>(zibboFace, 0.0f)});

  auto pennothTap = std::make_shared<TapAction>(pennoth);
  pennothTap->SetName("PennothFaceTap");
  pennothTap->SetIsActive(false);
  pennothTap->SetIsOneTime(false);
  RegisterAction(pennothTap, {std::make_shared<PlaySoundClip>(pennoth, 0.0f)});

  // Woken by a refused decoy, this puts the light out 1.5 s later.
  auto lightOff = std::make_shared<DelayedAction>(1.5f);
  lightOff->SetName("DisableRedLight");
  lightOff->SetIsActive(false);
  RegisterAction(lightOff, {std::make_shared<SimpleLambda>([redLight] { Show(redLight, false); })});

  // Inactive until the food is accepted, so the 3 s run from the success.
  auto next = std::make_shared<DelayedAction>(3.0f);
  next->SetName("GoToNextScene");
  next->SetIsActive(false);
  RegisterAction(next, {std::make_shared<GoToNextScene>("Ep02_Scene06NoPrefab",
                                                        GoToNextScene::Targets{redLight})});
}
