/*
 * Runs three drag stages as a chain of named actions. Each mushroom has its own drag, snap,
 * restore and check actions, and its check sets a flag in an array that the lambdas share. A stage
 * waits for the flags of its mushrooms, then puts them away and arms what follows. Alongside this,
 * the update step sets the overlay from the distances of the mushrooms in currentMushIndexes,
 * which the stage reactions fill and clear. A small component at the end passes trigger contacts
 * on to an animator.
 */
#include "episodes/episode02/ep02_scene08_manager.h"

#include <algorithm>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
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

constexpr const char* kClips = "InteractiveEpisode02{ldBundlePrefix}Package/sc_08/{ldPrefix}";
// The snap, the restore and the drop check share this limit and must agree on it: at exactly 80
// the check holds and the restore does not, at 80.5 it is the other way round.
constexpr float kMinimumDist = 80;

using Reactions = std::vector<std::shared_ptr<SceneReactionBase>>;

std::shared_ptr<SceneReactionBase> SetShown(Ref<SceneObject> object, bool shown) {
  return std::make_shared<SimpleLambda>([object, shown] {
    if (SceneObject* o = object.get()) o->SetActive(shown);
  });
}

std::shared_ptr<SceneReactionBase> Activate(std::vector<ActionProvider> actions) {
  return std::make_shared<ActivateActions>(std::move(actions));
}

std::shared_ptr<SceneReactionBase> Deactivate(std::vector<ActionProvider> actions) {
  return std::make_shared<DeactivateActions>(std::move(actions));
}

// A missing object gives 0, the same as a perfect fit, so a caller that must tell the two apart
// has to test the references itself. Differences in z count too.
float Distance(const Ref<SceneObject>& a, const Ref<SceneObject>& b) {
  if (!a || !b) return 0;
  return (a->transform().position() - b->transform().position()).magnitude();
}

}  // namespace

// Each distance turns into a brightness between 1 (50 or nearer) and 0.7 (500 or farther), and the
// alpha is what their mean lacks to 1. One mushroom at 275 gives (225 / -450 + 1) * 0.3 + 0.7 =
// 0.85, so alpha 0.15. Two at 50 and 500 give 1 - 1.7 / 2, also 0.15.
float Ep02_Scene08_Manager::OverlayAlpha(const std::vector<float>& distances) {
  // Without this return an empty list would divide by zero below.
  if (distances.empty()) return 0;
  float sum = 0;
  for (float d : distances) {
    const float c = std::clamp(d, 50.0f, 500.0f);
    sum += ((c - 50) / -450 + 1) * 0.3f + 0.7f;
  }
  return 1 - sum / static_cast<float>(distances.size());
}

// The duration range must stay in order in both sets: 30 to 65 by default, 45 to 85 for index 2.
void Ep02_Scene08_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.InteractivityBonus.SetDefaultValue(1);
  s.InteractivityBonus.MapIndex(2, 4);
  s.RecognitionBonus.SetDefaultValue(1);
  s.RecognitionBonus.MapIndex(2, 2);
  s.CoordinationMinDuration.SetDefaultValue(30);
  s.CoordinationMinDuration.MapIndex(2, 45);
  s.CoordinationMaxDuration.SetDefaultValue(65);
  s.CoordinationMaxDuration.MapIndex(2, 85);
}

// Distances are measured afresh on each call, so the overlay follows a drag, a snap or a return.
// The listed indexes must be valid in both arrays, that is 0 to 3. While the list is empty between
// stages the alpha is 0.
void Ep02_Scene08_Manager::UpdateCore() {
  engine::SpriteRenderer* overlay = lightOverlay.get();
  if (!overlay) return;
  std::vector<float> distances;
  distances.reserve(currentMushIndexes.size());
  for (int i : currentMushIndexes) distances.push_back(Distance(mushrooms[i], mushroomTargets[i]));
  overlay->color.a = OverlayAlpha(distances);
}

void Ep02_Scene08_Manager::RegisterActions() {
  const char* tapNames[] = {"WallMush01Collider", "WallMush02Collider", "WallMush03Collider",
                            "Miner01Collider", "Miner02Collider"};
  Ref<SceneObject> taps[5];
  for (int i = 0; i < 5; ++i) taps[i] = Ref<SceneObject>(SceneObject::Find(tapNames[i]));
  Ref<SceneObject> finalYeahSound(SceneObject::Find("FinalYeahSound"));
  Ref<SceneObject> backgroundSound(SceneObject::Find("BackgroundSound"));
  Ref<SceneObject> dragStartSound(SceneObject::Find("DragStartSound"));
  Ref<SceneObject> dropSuccessSound(SceneObject::Find("DropSuccessSound"));
  Ref<SceneObject> dropSound(SceneObject::Find("DropSound"));
  SceneObject* movie = SceneObject::Find("MovieRenderer");
  // Each transition clip names the loop of the next stage, so a stage's end has to start just the
  // transition.
  if (auto* machine = movie ? movie->GetComponent<VideoClipStateMachine>() : nullptr) {
    const std::string f = kClips;
    machine->RegisterStates(
        true, {ClipState("Intro", f + "sc_08_01_introlungo.mp4", "LoopDragFungo1"),
               ClipState("LoopDragFungo1", f + "sc_08_02_drag_fungo1.mp4", true),
               ClipState("TransToFungo2", f + "sc_08_03_trans_fungo2.mp4", "LoopDragFungo2"),
               ClipState("LoopDragFungo2", f + "sc_08_04_drag_fungo2.mp4", true),
               ClipState("TransToFungo3", f + "sc_08_05_trans_funghi3.mp4", "LoopDragFungo3"),
               ClipState("LoopDragFungo3", f + "sc_08_06_loop_drag_funghi3.mp4", true),
               ClipState("Outro", f + "sc_08_07_fine_funghi3.mp4")});
  }

  // Each name serves as the object to find, the stem of its _target mark and the prefix of its
  // action names. Index 0 belongs to stage one, 1 to stage two, 2 and 3 to stage three.
  const char* mushNames[] = {"01_fungo_verde", "02_fungo_blu", "03_fungo_verde", "03_fungo_blu"};
  for (int i = 0; i < 4; ++i) mushrooms[i] = Ref<SceneObject>(SceneObject::Find(mushNames[i]));
  SceneObject* overlayObject = SceneObject::Find("LightOverlay");
  lightOverlay = Ref<engine::SpriteRenderer>(
      overlayObject ? overlayObject->GetComponent<engine::SpriteRenderer>() : nullptr);
  for (int i = 0; i < 4; ++i)
    mushroomTargets[i] =
        Ref<SceneObject>(SceneObject::Find(std::string(mushNames[i]) + "_target"));
  // Shared ownership, because the lambdas stored in the actions use these flags after this
  // function has returned. Nothing here sets a flag back to false after the start.
  auto mushroomDropCorrect = std::make_shared<std::array<bool, 4>>();
  mushroomDropCorrect->fill(false);
  for (int i = 0; i < 4; ++i) {
    if (mushrooms[i]) mushrooms[i]->SetActive(false);
    if (mushroomTargets[i]) mushroomTargets[i]->SetActive(false);
  }

  RegisterAction(std::make_shared<ImmediateAction>(),
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter, 0.0f)});
  // EnableFirstDrop adds 1 s of its own, so the first mushroom appears 9 s after this delay
  // starts.
  RegisterAction(std::make_shared<DelayedAction>(8.0f),
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit, 0.0f),
                  Activate({ByName("EnableFirstDrop")})});
  // Runs parallel to tapNames, so both lists must keep the same order. The stages arm these taps.
  const char* tapActions[] = {"Mush01Tap", "Mush02Tap", "Mush03Tap", "Miner01Tap", "Miner02Tap"};
  for (int i = 0; i < 5; ++i) {
    auto tap = std::make_shared<TapAction>(taps[i]);
    tap->SetName(tapActions[i]);
    tap->SetIsActive(false);
    tap->SetIsOneTime(false);
    RegisterAction(tap, {std::make_shared<PlaySoundClip>(taps[i], 0.0f)});
  }
  auto background = std::make_shared<DelayedAction>(12.0f);
  background->SetName("BackgroundSound");
  RegisterAction(background, {std::make_shared<PlaySoundClip>(backgroundSound, 0.0f)});

  for (int i = 0; i < 4; ++i) {
    SceneObject* mushroom = mushrooms[i].get();
    Ref<SceneObject> mush = mushrooms[i], target = mushroomTargets[i];
    const std::string m = mushNames[i];

    // A pick-up arms the move and end actions for this drag and turns the drop check off, so that
    // a mushroom still being dragged cannot count as placed.
    auto start = std::make_shared<DragStartAction>(mushroom);
    start->SetName(m + "DragStart");
    start->SetIsActive(false);
    start->SetIsMainAction(true);
    start->SetAidConfiguration(std::make_shared<AidConfiguration>(mush, 10, true));
    RegisterAction(start, {std::make_shared<PlaySoundClip>(dragStartSound, 0.0f),
                           Activate({ByName(m + "DragMove"), ByName(m + "DragEnd")}),
                           Deactivate({ByName(m + "DropCheckCondition")}),
                           std::make_shared<ComponentLambda<engine::Transform, bool>>(
                               mushroom,
                               [](engine::Transform* t, bool) {
                                 if (t) t->SetPosition(t->position() + Vector3(0, 0, -1));
                               },
                               true)});

    auto move = std::make_shared<DragMoveAction>();
    move->SetName(m + "DragMove");
    move->SetIsActive(false);
    move->SetIsOneTime(false);
    RegisterAction(move, {std::make_shared<FollowDrag>(mushroom, start, 0.0f)});

    // The order counts: following stops, the mushroom snaps, and the conditions are armed last so
    // that they measure the position after the snap. DragStart is armed again for another try; the
    // drop check takes that back when the mushroom is in place.
    auto end = std::make_shared<DragEndAction>();
    end->SetName(m + "DragEnd");
    end->SetIsActive(false);
    RegisterAction(end, {Deactivate({ByName(m + "DragMove")}),
                         std::make_shared<PlaySoundClip>(dropSound, 0.0f),
                         std::make_shared<SnapOnDragEnd>(mushroom, target.get(), kMinimumDist),
                         Activate({ByName(m + "DragStart"), ByName(m + "DropCheckCondition"),
                                   ByName(m + "DropCheckConditionDisable"),
                                   ByName(m + "RestorePosition")})});

    // A mushroom left 120 from its mark goes back to its original transform over 0.3 s.
    auto restore = std::make_shared<ConditionAction>(
        [mush, target] { return Distance(mush, target) > kMinimumDist; });
    restore->SetName(m + "RestorePosition");
    restore->SetIsActive(false);
    RegisterAction(restore, {std::make_shared<RestoreOriginalTransform>(
                                mushroom, 0.3f, Ref<engine::Behaviour>(this))});

    // Both references are tested here because the 0 that Distance gives for a missing object would
    // pass as a hit.
    auto check = std::make_shared<ConditionAction>(
        [mush, target] { return mush && target && Distance(mush, target) <= kMinimumDist; });
    check->SetName(m + "DropCheckCondition");
    check->SetIsActive(false);
    // The flag is what the stage conditions wait for. Turning DragStart off keeps the placed
    // mushroom from being picked up again.
    RegisterAction(check, {std::make_shared<PlaySoundClip>(dropSuccessSound, 0.0f),
                           std::make_shared<SimpleLambda>(
                               [mushroomDropCorrect, i] { (*mushroomDropCorrect)[i] = true; }),
                           Deactivate({ByName(m + "DragStart")})});

    // The condition is constantly true, so it fires when first evaluated and ends the drop check's
    // turn. A missed mushroom is thus not left with an armed check that could hold later without a
    // new drop.
    auto disable = std::make_shared<ConditionAction>([] { return true; });
    disable->SetName(m + "DropCheckConditionDisable");
    disable->SetIsActive(false);
    RegisterAction(disable, {Deactivate({ByName(m + "DropCheckCondition")})});
  }

  // Shows mushroom i with its mark and puts it in play.
  auto enterStage = [this](int i, Reactions& out) {
    out.push_back(SetShown(mushrooms[i], true));
    out.push_back(std::make_shared<FadeSpriteRenderer>(mushrooms[i], FadeMode::In, 0.3f));
    out.push_back(SetShown(mushroomTargets[i], true));
  };
  // The indexes are copied because the reaction runs long after the call. It appends, so listClear
  // has to run before the next stage; otherwise the earlier mushroom would still count in the
  // overlay's mean.
  auto listAdd = [this](std::vector<int> indexes) {
    return std::make_shared<SimpleLambda>([this, indexes] {
      for (int i : indexes) currentMushIndexes.push_back(i);
    });
  };
  auto listClear = std::make_shared<SimpleLambda>([this] { currentMushIndexes.clear(); });
  auto fadeOut = [this](int i) {
    return std::make_shared<FadeSpriteRenderer>(mushrooms[i], FadeMode::Out, 0.3f);
  };
  auto dragStart = [&](int i) { return ByName(std::string(mushNames[i]) + "DragStart"); };
  // Builds an inactive condition that the caller names and registers. For {2, 3} it stays false
  // while just one of the two flags is set.
  auto condition = [mushroomDropCorrect](std::vector<int> indexes) {
    auto c = std::make_shared<ConditionAction>([mushroomDropCorrect, indexes] {
      for (int i : indexes)
        if (!(*mushroomDropCorrect)[i]) return false;
      return true;
    });
    c->SetIsActive(false);
    return c;
  };

  Reactions first;
  enterStage(0, first);
  first.push_back(listAdd({0}));
  first.push_back(Activate({dragStart(0), ByName("CheckMushroom1Condition"), ByName("Mush01Tap")}));
  auto enableFirst = std::make_shared<DelayedAction>(1.0f);
  enableFirst->SetName("EnableFirstDrop");
  enableFirst->SetIsActive(false);
  RegisterAction(enableFirst, first);

  // The list is cleared here and refilled by EnableSecondDrop 2.5 s later, so the scene is not
  // dimmed during that part of the transition.
  auto check1 = condition({0});
  check1->SetName("CheckMushroom1Condition");
  RegisterAction(check1, {Activate({ByName("EnableSecondDrop")}), Deactivate({ByName("Mush01Tap")}),
                          listClear, fadeOut(0), SetShown(mushroomTargets[0], false),
                          std::make_shared<PlayVideoClipState>(movie, "TransToFungo2", 0.0f)});

  Reactions second;
  enterStage(1, second);
  second.push_back(listAdd({1}));
  second.push_back(
      Activate({dragStart(1), ByName("CheckMushroom2Condition"), ByName("Mush02Tap")}));
  auto enableSecond = std::make_shared<DelayedAction>(2.5f);
  enableSecond->SetName("EnableSecondDrop");
  enableSecond->SetIsActive(false);
  RegisterAction(enableSecond, second);

  auto check2 = condition({1});
  check2->SetName("CheckMushroom2Condition");
  RegisterAction(check2, {fadeOut(1), SetShown(mushroomTargets[1], false), listClear,
                          Activate({ByName("EnableThirdDrop")}), Deactivate({ByName("Mush02Tap")}),
                          std::make_shared<PlayVideoClipState>(movie, "TransToFungo3", 0.0f)});

  // Two mushrooms come in together, each with its own drag actions. The overlay averages both: one
  // on its mark and one 500 away give 0.15.
  Reactions third = {SetShown(mushrooms[2], true), SetShown(mushrooms[3], true),
                     std::make_shared<FadeSpriteRenderer>(mushrooms[2], FadeMode::In, 0.3f),
                     std::make_shared<FadeSpriteRenderer>(mushrooms[3], FadeMode::In, 0.3f),
                     SetShown(mushroomTargets[2], true), SetShown(mushroomTargets[3], true),
                     listAdd({2, 3}),
                     Activate({dragStart(2), dragStart(3), ByName("CheckMushroom3Condition"),
                               ByName("Mush03Tap"), ByName("Miner01Tap"), ByName("Miner02Tap")})};
  auto enableThird = std::make_shared<DelayedAction>(2.5f);
  enableThird->SetName("EnableThirdDrop");
  enableThird->SetIsActive(false);
  RegisterAction(enableThird, third);

  // The mushrooms can be placed in either order. The 4 s of GoToNextScene count from here.
  auto check3 = condition({2, 3});
  check3->SetName("CheckMushroom3Condition");
  RegisterAction(check3,
                 {fadeOut(2), fadeOut(3), SetShown(mushroomTargets[2], false),
                  SetShown(mushroomTargets[3], false),
                  std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter, 0.0f),
                  std::make_shared<PlayVideoClipState>(movie, "Outro", 0.0f),
                  std::make_shared<PlayEndSceneSoundClip>(0.0f),
                  std::make_shared<PlaySoundClip>(finalYeahSound, 0.0f),
                  Activate({ByName("GoToNextScene")})});

  auto next = std::make_shared<DelayedAction>(4.0f);
  next->SetName("GoToNextScene");
  next->SetIsActive(false);
  RegisterAction(next, {std::make_shared<GoToNextScene>("Ep02_Scene09NoPrefab",
                                                        GoToNextScene::Targets{movie})});
}

// Without an animator the reference stays empty, and trigger contacts then have no effect.
void MushRoomBlink::Awake() {
  animator = Ref<engine::Animator>(sceneObject().GetComponent<engine::Animator>());
}

void MushRoomBlink::OnTriggerEnter2D(engine::Collider2D&) {
  if (engine::Animator* a = animator.get()) a->SetTrigger("On");
}
