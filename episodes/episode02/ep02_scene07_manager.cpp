/*
 * Registers the video clips and a chain of named actions that leads from the miner tap to the
 * battery, the cable puzzle, the button and the next scene. Later steps start inactive and are
 * armed by name, often before the named action has been registered, so a renamed action must
 * change in those lists too. The plugs are shuffled once, during registration. Their connectors
 * report through callbacks that raise the manager's tap counters, and a polled condition ends the
 * puzzle.
 */
#include "episodes/episode02/ep02_scene07_manager.h"

#include <memory>
#include <utility>

#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "episodes/episode02/cable_connect_manager.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "toolkit/video/video_clip_state_machine.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

namespace {

constexpr const char* kClips = "InteractiveEpisode02{ldBundlePrefix}Package/";
// Both lists share one colour order, and the same index numbers the entries of inputs and the
// actions Input0 to Input2, so index 0 is blue throughout.
const char* const kInputs[] = {"blue_input", "red_input", "yellow_input"};
const char* const kOutputs[] = {"blue_output", "red_output", "yellow_output"};

std::shared_ptr<SceneReactionBase> Show(Ref<SceneObject> object, bool shown) {
  return std::make_shared<SimpleLambda>([object, shown] {
    if (SceneObject* o = object.get()) o->SetActive(shown);
  });
}

// The offset is added to the position at the time the reaction runs, so running it twice moves the
// object twice as far.
std::shared_ptr<SceneReactionBase> MoveRight(Ref<SceneObject> object, float by) {
  return std::make_shared<SimpleLambda>([object, by] {
    if (SceneObject* o = object.get())
      o->transform().SetPosition(o->transform().position() + Vector3(by, 0, 0));
  });
}

}  // namespace

// Positions change but the list does not, so the caller can go on using the index as the colour.
// Three plugs get two rounds: draws of 0 and 2, then 1 and 1, exchange the first and third
// positions and nothing else. An empty list or a single object gets no round.
void Ep02_Scene07_Manager::ShuffleSceneObjectPositions(const std::vector<SceneObject*>& objects) {
  const int n = static_cast<int>(objects.size());
  for (int i = 0; i < n - 1; ++i) {
    const int a = engine::Random::Range(0, n);
    const int b = engine::Random::Range(0, n);
    // A round with equal indexes or a null entry is used up without a swap; it is not drawn again.
    if (a == b || !objects[a] || !objects[b]) continue;
    const Vector3 at = objects[a]->transform().position();
    objects[a]->transform().SetPosition(objects[b]->transform().position());
    objects[b]->transform().SetPosition(at);
  }
}

// Index 2 has its own value in all four settings. Keep the minimum duration below the maximum in
// both sets: 30 to 60 by default, 50 to 90 for index 2.
void Ep02_Scene07_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.InteractivityBonus.SetDefaultValue(3);
  s.InteractivityBonus.MapIndex(2, 7);
  s.RecognitionBonus.SetDefaultValue(3);
  s.RecognitionBonus.MapIndex(2, 6);
  s.CoordinationMinDuration.SetDefaultValue(30);
  s.CoordinationMinDuration.MapIndex(2, 50);
  s.CoordinationMaxDuration.SetDefaultValue(60);
  s.CoordinationMaxDuration.MapIndex(2, 90);
}

// The order inside matters: plugs are found before they are shuffled, and inputs is filled before
// the completion check can index it.
void Ep02_Scene07_Manager::RegisterActions() {
  // 1. The clips, on the video object that also hosts the completion delay.
  Ref<SceneObject> movie(SceneObject::Find("MovieRenderer"));
  // Stays null when the object or its state machine is missing; the clips are then skipped, but
  // the actions are still registered.
  VideoClipStateMachine* machine = movie ? movie->GetComponent<VideoClipStateMachine>() : nullptr;
  // The looping clips run until an action plays another state, while the others lead on by name.
  // After Happy the video reaches LoopTapButton through ButtonActivation without any further
  // action.
  const std::string folder = std::string(kClips) + "sc_07/{ldPrefix}";
  if (machine)
    machine->RegisterStates(
        true,
        {ClipState("Intro", folder + "sc_07_01_intro.mp4", "LoopTapBrannock"),
         ClipState("LoopTapBrannock", folder + "sc_07_02_loop_tap_Brannock.mp4", true),
         ClipState("OpenDoor", folder + "sc_07_03_apre_portello.mp4", "LoopTapBattery"),
         ClipState("LoopTapBattery", folder + "sc_07_04_loop_tap_batteria.mp4", true),
         ClipState("Happy", std::string(kClips) + "common/{ldPrefix}felicita.mp4",
                   "ButtonActivation"),
         ClipState("ButtonActivation", folder + "sc_07_07_start_bottone.mp4", "LoopTapButton"),
         ClipState("LoopTapButton", folder + "sc_07_08_loop_bottone.mp4", true),
         ClipState("Outro", folder + "sc_07_09_bottone_premuto.mp4")});

  // 2. The tap and sound objects.
  Ref<SceneObject> brannock(SceneObject::Find("BrannockTapCollider"));
  Ref<SceneObject> brannockNormal(SceneObject::Find("BrannockNormalSound"));
  Ref<SceneObject> battery(SceneObject::Find("BatteryTapCollider"));
  Ref<SceneObject> button(SceneObject::Find("ButtonTapCollider"));
  zibbo = SceneObject::Find("ZibboTap");
  kelo = SceneObject::Find("KeloTap");

  // 3. The characters, the opening and the door and battery taps.
  for (const Ref<SceneObject>& character : {zibbo, kelo}) {
    auto tap = std::make_shared<TapAction>(character);
    // The ByName calls for KeloTap and ZibboTap further down depend on the action carrying its
    // object's name. A missing object leaves the name empty, and those calls cannot match it.
    tap->SetName(character ? character->name : "");
    tap->SetIsOneTime(false);
    RegisterAction(tap, {std::make_shared<PlaySoundClip>(character)});
  }
  RegisterAction(std::make_shared<ImmediateAction>(),
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit, 0.0f)});
  RegisterAction(std::make_shared<DelayedAction>(1.5f),
                 {std::make_shared<ActivateActions>(
                     std::vector<ActionProvider>{ByName("BrannockTap")})});

  // Two tap actions share this collider. This one opens the door and arms the battery; it also
  // arms BrannockTapNormal, which answers later taps with a sound alone.
  auto brannockTap = std::make_shared<TapAction>(brannock);
  brannockTap->SetName("BrannockTap");
  brannockTap->SetIsActive(false);
  brannockTap->SetIsMainAction(true);
  brannockTap->SetAidConfiguration(std::make_shared<AidConfiguration>(brannock, 10));
  RegisterAction(brannockTap, {std::make_shared<PlayVideoClipState>(movie, "OpenDoor"),
                               std::make_shared<PlaySoundClip>(brannock),
                               std::make_shared<ActivateActions>(std::vector<ActionProvider>{
                                   ByName("BatteryTap"), ByName("BrannockTapNormal")})});

  auto brannockNormalTap = std::make_shared<TapAction>(brannock);
  brannockNormalTap->SetName("BrannockTapNormal");
  brannockNormalTap->SetIsActive(false);
  brannockNormalTap->SetIsOneTime(false);
  RegisterAction(brannockNormalTap, {std::make_shared<PlaySoundClip>(brannockNormal)});

  // Arms the completion check and the three input taps at once, while the overlay follows through
  // the delayed ActivateMinigame. BrannockTapNormal goes off here and nothing below arms it again.
  auto batteryTap = std::make_shared<TapAction>(battery);
  batteryTap->SetName("BatteryTap");
  batteryTap->SetIsActive(false);
  batteryTap->SetIsMainAction(true);
  batteryTap->SetAidConfiguration(std::make_shared<AidConfiguration>(battery, 10));
  RegisterAction(batteryTap,
                 {std::make_shared<ActivateActions>(std::vector<ActionProvider>{
                      ByName("CheckMinigameCondition"), ByName("Input0"), ByName("Input1"),
                      ByName("Input2")}),
                  std::make_shared<PlaySoundClip>(battery),
                  std::make_shared<DeactivateActions>(
                      std::vector<ActionProvider>{ByName("BrannockTapNormal")}),
                  std::make_shared<ActivateActions>(
                      std::vector<ActionProvider>{ByName("ActivateMinigame")})});

  // The characters' taps stay off while the puzzle is up; ButtonIntro arms them again.
  auto showPuzzle = std::make_shared<DelayedAction>(1.0f);
  showPuzzle->SetName("ActivateMinigame");
  showPuzzle->SetIsActive(false);
  RegisterAction(showPuzzle, {std::make_shared<DeactivateActions>(std::vector<ActionProvider>{
                                  ByName("KeloTap"), ByName("ZibboTap")}),
                              Show(minigame, true)});

  // 4. The plugs change places: inputs among themselves, outputs among themselves. Each
  // connector keeps its own output plug wherever it now stands.
  std::vector<SceneObject*> inputObjects, outputObjects;
  // A name that is not found leaves a null entry, which keeps index i in step with kInputs[i]. The
  // shuffle and the loop below both test for it.
  for (const char* name : kInputs) inputObjects.push_back(SceneObject::Find(name));
  for (const char* name : kOutputs) outputObjects.push_back(SceneObject::Find(name));
  ShuffleSceneObjectPositions(inputObjects);
  ShuffleSceneObjectPositions(outputObjects);

  // 5. The connectors count into the scene's tallies; a tap on an input plug is a tap
  // action of its own.
  inputs.clear();
  for (int i = 0; i < 3; ++i) {
    SceneObject* plug = inputObjects[i];
    CableConnectManager* connector = plug ? plug->GetComponent<CableConnectManager>() : nullptr;
    // Added even when null, because the completion check reads entries 0 to 2. The list is cleared
    // beforehand for the same reason: old entries would come first.
    inputs.emplace_back(connector);
    Ref<Ep02_Scene07_Manager> self(this);
    if (connector) {
      // A right match raises both the main and the good count, a wrong one the missed count alone.
      // The callbacks hold a Ref to the manager and do nothing when it is empty.
      connector->SetGoodAssociation([self] {
        if (Ep02_Scene07_Manager* m = self.get()) {
          ++m->mainTapCount;
          ++m->goodTapsCount;
        }
      });
      connector->SetWrongAssociation([self] {
        if (Ep02_Scene07_Manager* m = self.get()) ++m->missedTapsCount;
      });
    }
    auto tap = std::make_shared<TapAction>(plug);
    tap->SetName("Input" + std::to_string(i));
    tap->SetIsActive(false);
    tap->SetAidConfiguration(std::make_shared<AidConfiguration>(plug, 10));
    // The tap has no effect of its own; cable results arrive through the connector's callbacks.
    RegisterAction(tap, {std::make_shared<SimpleLambda>([] {})});
  }

  // 6. The completion check re-arms each unconnected input's tap every frame and holds
  // once all three are connected.
  auto allConnected = [this] {
    // The loop has no early exit, because all three taps must be updated on each pass. With blue
    // alone connected, Input0 goes off, Input1 and Input2 go on, and the result is false. A
    // missing connector counts as unconnected.
    bool all = true;
    for (int i = 0; i < 3; ++i) {
      const bool connected = inputs[i] && inputs[i]->IsConnected();
      if (std::shared_ptr<SceneActionBase> tap = GetActionByName("Input" + std::to_string(i)))
        tap->SetIsActive(!connected);
      if (!connected) all = false;
    }
    return all;
  };
  auto check = std::make_shared<ConditionAction>(allConnected, 0.5f,
                                                 Ref<engine::Behaviour>(machine));
  check->SetName("CheckMinigameCondition");
  check->SetIsActive(false);
  // ButtonTap is not armed directly: ButtonIntro comes between, so the button stays dead for 0.5 s
  // after this point.
  RegisterAction(check, {std::make_shared<ActivateActions>(
                             std::vector<ActionProvider>{ByName("ButtonIntro")}),
                         std::make_shared<PlaySoundClip>(Ref<SceneObject>(&sceneObject()), 0.6f),
                         std::make_shared<PlayVideoClipState>(movie, "Happy"),
                         std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter, 0.0f)});
  if (SceneObject* puzzle = minigame.get()) puzzle->SetActive(false);

  // 7. The button, then the hand-over.
  auto buttonIntro = std::make_shared<DelayedAction>(0.5f);
  buttonIntro->SetName("ButtonIntro");
  buttonIntro->SetIsActive(false);
  Ref<SceneObject> puzzle = minigame;
  // The characters' tap objects are moved before their taps are armed again, so they answer at the
  // new place.
  RegisterAction(buttonIntro,
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit, 2.0f),
                  std::make_shared<SimpleDelayedLambda>(
                      [puzzle] {
                        if (SceneObject* o = puzzle.get()) o->SetActive(false);
                      },
                      0.3f, Ref<engine::Behaviour>(this)),
                  MoveRight(kelo, 600), MoveRight(zibbo, 600),
                  std::make_shared<ActivateActions>(std::vector<ActionProvider>{
                      ByName("ButtonTap"), ByName("KeloTap"), ByName("ZibboTap")})});

  auto buttonTap = std::make_shared<TapAction>(button);
  buttonTap->SetName("ButtonTap");
  buttonTap->SetIsActive(false);
  buttonTap->SetIsMainAction(true);
  buttonTap->SetAidConfiguration(std::make_shared<AidConfiguration>(button, 10));
  RegisterAction(buttonTap, {std::make_shared<PlayVideoClipState>(movie, "Outro"),
                             std::make_shared<PlaySoundClip>(button),
                             std::make_shared<PlayEndSceneSoundClip>(0.0f),
                             std::make_shared<ActivateActions>(
                                 std::vector<ActionProvider>{ByName("GoToNextScene")})});

  auto next = std::make_shared<DelayedAction>(0.1f);
  next->SetName("GoToNextScene");
  next->SetIsActive(false);
  RegisterAction(next, {std::make_shared<GoToNextScene>("Ep02_Scene08NoPrefab",
                                                        GoToNextScene::Targets{movie})});
}
