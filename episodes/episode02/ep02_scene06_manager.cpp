/*
 * Leads the child through a fixed sequence of taps and then a drag puzzle with one solution.
 * BrannockTap wakes KeyTap, which shows the puzzle and wakes the three key drags. One outline is
 * drawn at random and the others are moved away, so only its key can snap. That snap sets a shared
 * flag, and the condition waiting on it starts three timers that carry the ending. Each stage is
 * inactive until the one before wakes it by name, so a changed name breaks the sequence at that
 * point.
 */
#include "episodes/episode02/ep02_scene06_manager.h"

#include <array>
#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/random.h"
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
constexpr const char* kClips = "InteractiveEpisode02{ldBundlePrefix}Package/";

// An empty reference is ignored, so a missing object needs no test at the call.
void Show(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

// Index 2 gets its own value beside each default: the coordination range is 28 to 55 by default
// and 40 to 90 at index 2.
void Ep02_Scene06_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.InteractivityBonus.SetDefaultValue(0);
  s.InteractivityBonus.MapIndex(2, 2);
  s.RecognitionBonus.SetDefaultValue(1);
  s.RecognitionBonus.MapIndex(2, 3);
  s.CoordinationMinDuration.SetDefaultValue(28);
  s.CoordinationMinDuration.MapIndex(2, 40);
  s.CoordinationMaxDuration.SetDefaultValue(55);
  s.CoordinationMaxDuration.MapIndex(2, 90);
}

void Ep02_Scene06_Manager::RegisterActions() {
  SceneObject* movieRenderer = SceneObject::Find("MovieRenderer");
  const std::string folder = std::string(kClips) + "sc_06/{ldPrefix}";
  if (auto* machine =
          movieRenderer ? movieRenderer->GetComponent<VideoClipStateMachine>() : nullptr) {
    // The two tap loops name no successor and hold until a reaction requests another clip.
    // KeysIntro runs into LoopTapKeys, and Happy into Outro, without further requests.
    machine->RegisterStates(
        true,
        {ClipState("Intro", folder + "Sc_06_01_intro.mp4", "LoopTapBrannock"),
         ClipState("LoopTapBrannock", folder + "Sc_06_02_loop_tap_brannock.mp4", true),
         ClipState("KeysIntro", folder + "Sc_06_03_nuvola.mp4", "LoopTapKeys"),
         ClipState("LoopTapKeys", folder + "Sc_06_04_loop_tap_chiavi.mp4", true),
         ClipState("Happy", std::string(kClips) + "common/{ldPrefix}felicita.mp4", "Outro"),
         ClipState("Outro", folder + "Sc_06_07_fine.mp4")});
  }

  SceneObject* zibboTap = SceneObject::Find("ZibboTap");
  SceneObject* keloTap = SceneObject::Find("KeloTap");
  SceneObject* pennothTap = SceneObject::Find("PennothTap");
  SceneObject* brannockTap = SceneObject::Find("BrannockTapCollider");
  SceneObject* keysTap = SceneObject::Find("KeysTapCollider");
  SceneObject* happySound = SceneObject::Find("HappySound");
  SceneObject* dragStartSound = SceneObject::Find("DragStartSound");
  SceneObject* dropSuccessSound = SceneObject::Find("DropSuccessSound");
  SceneObject* dropSound = SceneObject::Find("DropSound");
  SceneObject* hand = SceneObject::Find("Hand");
  // Keys and outlines are matched by index, so both arrays must list the colours in the same
  // order: viola, gialla, verde.
  std::array<Ref<SceneObject>, 3> keys = {SceneObject::Find("04_chiave_viola"),
                                          SceneObject::Find("02_chiave_gialla"),
                                          SceneObject::Find("03_chiave_verde")};
  std::array<Ref<SceneObject>, 3> outlines = {SceneObject::Find("05_trattini_viola"),
                                              SceneObject::Find("06_trattini_giallo"),
                                              SceneObject::Find("07_trattini_verde")};
  // Stays hidden until KeyTap shows it.
  Show(minigame, false);

  // Only the drawn outline stays where the child can reach it.
  const int chosen = engine::Random::Range(0, 3);
  // The shift of 3000 on both axes puts an outline about 4243 from its old place, far beyond the
  // limit of 90. A wrong key dropped where its outline used to be is therefore sent back by the
  // ordinary restore check, with no special case.
  for (int i = 0; i < 3; ++i)
    if (i != chosen && outlines[i])
      outlines[i]->transform().SetPosition(outlines[i]->transform().position() +
                                           Vector3(3000, 3000, 0));

  // One flag serves all the keys, since only the drawn one can reach its outline. It is shared
  // because the callbacks outlive this method.
  auto snapped = std::make_shared<bool>(false);
  const float minimumDist = 90;
  Ref<engine::Behaviour> self(this);
  Ref<SceneObject> puzzle = minigame;

  for (SceneObject* character : {zibboTap, keloTap, pennothTap}) {
    auto tap = std::make_shared<TapAction>(character);
    // The action takes its name from the object, and KeyTap later switches these taps off by those
    // same names.
    tap->SetName(character ? character->name : "");
    tap->SetIsOneTime(false);
    RegisterAction(tap, {std::make_shared<PlaySoundClip>(character, 0.0f)});
  }

  RegisterAction(std::make_shared<ImmediateAction>(),
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit, 0.0f)});

  // The first step of the sequence opens after 2 s; until then a tap on the miner has no effect.
  RegisterAction(std::make_shared<DelayedAction>(2.0f),
                 {std::make_shared<ActivateActions>(
                     std::vector<ActionProvider>{ByName("BrannockTap")})});

  // Asks for the KeysIntro clip and wakes KeyTap in the same moment, so the keys can be tapped
  // without waiting for the clip to end.
  auto miner = std::make_shared<TapAction>(brannockTap);
  miner->SetName("BrannockTap");
  miner->SetIsActive(false);
  miner->SetIsMainAction(true);
  miner->SetAidConfiguration(std::make_shared<AidConfiguration>(brannockTap, 10));
  RegisterAction(miner,
                 {std::make_shared<PlayVideoClipState>(movieRenderer, "KeysIntro", 0.0f),
                  std::make_shared<PlaySoundClip>(brannockTap, 0.0f),
                  std::make_shared<ActivateActions>(std::vector<ActionProvider>{ByName("KeyTap")})});

  // These names point to actions that are registered only in the loop further down, so the text
  // built here must match the names given there.
  std::vector<ActionProvider> keyStarts;
  for (const auto& key : keys) keyStarts.push_back(ByName((key ? key->name : "") + "DragStart"));
  auto keysTapAction = std::make_shared<TapAction>(keysTap);
  keysTapAction->SetName("KeyTap");
  keysTapAction->SetIsActive(false);
  keysTapAction->SetIsMainAction(true);
  keysTapAction->SetAidConfiguration(std::make_shared<AidConfiguration>(keysTap, 10));
  // The character taps are switched off as the puzzle opens, so they do not compete with the
  // dragging. The key drags are woken here and nowhere earlier.
  RegisterAction(keysTapAction,
                 {std::make_shared<SimpleLambda>([puzzle] { Show(puzzle, true); }),
                  std::make_shared<PlaySoundClip>(keysTap, 0.0f),
                  std::make_shared<PlayLegacyAnimation>(hand, "Enter"),
                  std::make_shared<DeactivateActions>(std::vector<ActionProvider>{
                      ByName("KeloTap"), ByName("ZibboTap"), ByName("PennothTap")}),
                  std::make_shared<ActivateActions>(keyStarts)});

  for (int i = 0; i < 3; ++i) {
    SceneObject* key = keys[i].get();
    SceneObject* outline = outlines[i].get();
    const std::string name = key ? key->name : "";

    auto start = std::make_shared<DragStartAction>(key);
    start->SetName(name + "DragStart");
    start->SetIsActive(false);
    start->SetIsMainAction(true);
    // All three keys are main actions, but only the one that can be solved gets an aid, so the
    // help does not point to a key without a reachable outline.
    if (i == chosen) start->SetAidConfiguration(std::make_shared<AidConfiguration>(key, 10, false));
    RegisterAction(start,
                   {std::make_shared<ActivateActions>(std::vector<ActionProvider>{
                        ByName(name + "DragMove"), ByName(name + "DragEnd")}),
                    std::make_shared<PlaySoundClip>(dragStartSound, 0.0f),
                    std::make_shared<ComponentLambda<engine::Transform, bool>>(
                        key,
                        [](engine::Transform* t, bool) {
                          // Brings the key 1 nearer on z and leaves x and y alone.
                          if (t) t->SetPosition(t->position() + Vector3(0, 0, -1));
                        },
                        true)});

    auto move = std::make_shared<DragMoveAction>();
    move->SetName(name + "DragMove");
    move->SetIsActive(false);
    move->SetIsOneTime(false);
    RegisterAction(move, {std::make_shared<FollowDrag>(key, start, 90.0f)});

    auto end = std::make_shared<DragEndAction>();
    end->SetName(name + "DragEnd");
    end->SetIsActive(false);
    // The snap comes before the restore check is woken, so a key that has snapped is measured at
    // its outline and stays. DragStart is woken again for another try after a miss.
    RegisterAction(end, {std::make_shared<DeactivateActions>(
                             std::vector<ActionProvider>{ByName(name + "DragMove")}),
                         std::make_shared<SnapOnDragEnd>(key, outline, minimumDist,
                                                         [snapped] { *snapped = true; }),
                         std::make_shared<PlaySoundClip>(dropSound, 0.0f),
                         std::make_shared<ActivateActions>(std::vector<ActionProvider>{
                             ByName(name + "DragStart"), ByName(name + "RestorePosition")})});

    Ref<SceneObject> keyRef(key), outlineRef(outline);
    // Strictly greater, so a key at exactly 90 stays. With the key or outline missing it answers
    // false and no return is started.
    auto restore = std::make_shared<ConditionAction>([keyRef, outlineRef, minimumDist] {
      if (!keyRef || !outlineRef) return false;
      return (keyRef->transform().position() - outlineRef->transform().position()).magnitude() >
             minimumDist;
    });
    restore->SetName(name + "RestorePosition");
    restore->SetIsActive(false);
    RegisterAction(restore, {std::make_shared<RestoreOriginalTransform>(key, 0.3f, self)});
  }

  // Unlike the per-key checks, this one is not switched off at the start and no drop has to wake
  // it. It waits on the flag, which nothing here sets back to false.
  auto happy = std::make_shared<ConditionAction>([snapped] { return *snapped; });
  happy->SetName("HappyFeedbackPosition");
  // All three timers are woken together, so their delays count from the same moment: clip and
  // bands at 1 s, door sound at 4 s, next scene at 6 s.
  RegisterAction(happy, {std::make_shared<PlaySoundClip>(dropSuccessSound, 0.0f),
                         std::make_shared<PlayEndSceneSoundClip>(0.0f),
                         std::make_shared<ActivateActions>(std::vector<ActionProvider>{
                             ByName("GoToNextScene"), ByName("DelayedHappy"),
                             ByName("DelayedOpenDoorSound")})});

  auto delayedHappy = std::make_shared<DelayedAction>(1.0f);
  delayedHappy->SetName("DelayedHappy");
  delayedHappy->SetIsActive(false);
  // The puzzle goes 0.3 s after this action fires, about 1.3 s after the success, so the snapped
  // key remains visible for a moment.
  RegisterAction(
      delayedHappy,
      {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter, 0.0f),
       std::make_shared<SimpleDelayedLambda>([puzzle] { Show(puzzle, false); }, 0.3f, self),
       std::make_shared<PlaySoundClip>(happySound, 0.0f),
       std::make_shared<PlayVideoClipState>(movieRenderer, "Happy", 0.0f)});

  // The sound is taken from the movie renderer's own object and is timed by this delay alone, so
  // changing the length of the clips means adjusting the 4 s too.
  auto door = std::make_shared<DelayedAction>(4.0f);
  door->SetName("DelayedOpenDoorSound");
  door->SetIsActive(false);
  RegisterAction(door, {std::make_shared<PlaySoundClip>(movieRenderer, 0.0f)});

  // Must stay longer than the other two timers, or the scene would change before the door is
  // heard.
  auto next = std::make_shared<DelayedAction>(6.0f);
  next->SetName("GoToNextScene");
  next->SetIsActive(false);
  RegisterAction(next, {std::make_shared<GoToNextScene>(
                           "Ep02_Scene07NoPrefab", GoToNextScene::Targets{movieRenderer})});
}
