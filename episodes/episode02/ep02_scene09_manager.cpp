/*
 * Leads from two story taps to a drag puzzle with three pieces and on to the next scene, as a
 * chain of named actions with delays between them. Each piece has its own drag, snap, restore and
 * check actions. The snap's callback writes a flag into an array that the lambdas share, and one
 * condition waits for all three flags before it starts the closing clips. Actions are armed by
 * name when a reaction runs, so a name can appear before its action is registered.
 */
#include "episodes/episode02/ep02_scene09_manager.h"

#include <array>
#include <memory>
#include <vector>

#include "engine/core/scene_object.h"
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

constexpr const char* kClips = "InteractiveEpisode02{ldBundlePrefix}Package/sc_09/{ldPrefix}";
// The snap and the restore must use the same limit, so that a piece is either close enough to snap
// or sent back.
constexpr float kMinimumDist = 80;

std::shared_ptr<SceneReactionBase> SetShown(Ref<SceneObject> object, bool shown) {
  return std::make_shared<SimpleLambda>([object, shown] {
    if (SceneObject* o = object.get()) o->SetActive(shown);
  });
}

// The two switches separate the kinds of tap here: the story taps start inactive and fire once,
// the character taps can repeat. PennothTap is the one built active.
std::shared_ptr<TapAction> Tap(Ref<SceneObject> target, const char* name, bool active,
                               bool oneTime) {
  auto tap = std::make_shared<TapAction>(target);
  tap->SetName(name);
  tap->SetIsActive(active);
  tap->SetIsOneTime(oneTime);
  return tap;
}

}  // namespace

// The duration range must stay in order in both sets: 20 to 40 by default, 35 to 55 for index 2.
void Ep02_Scene09_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.InteractivityBonus.SetDefaultValue(0);
  s.InteractivityBonus.MapIndex(2, 3);
  s.RecognitionBonus.SetDefaultValue(0);
  s.RecognitionBonus.MapIndex(2, 1);
  s.CoordinationMinDuration.SetDefaultValue(20);
  s.CoordinationMinDuration.MapIndex(2, 35);
  s.CoordinationMaxDuration.SetDefaultValue(40);
  s.CoordinationMaxDuration.MapIndex(2, 55);
}

// References are copied into the reactions as these are built, so the lookups have to come first.
// Action names are resolved later, which lets EnableDragAndDropDelayed list the DragStart actions
// that the last loop creates.
void Ep02_Scene09_Manager::RegisterActions() {
  Ref<SceneObject> dragStartSound(SceneObject::Find("DragStartSound"));
  Ref<SceneObject> dropSuccessSound(SceneObject::Find("DropSuccessSound"));
  Ref<SceneObject> dropSound(SceneObject::Find("DropSound"));
  Ref<SceneObject> movie(SceneObject::Find("MovieRenderer"));
  // The three looping clips hold until an action plays another state. From TrundoCompleta the
  // video runs on through Outro to OutroSc10 by itself.
  if (auto* machine = movie ? movie->GetComponent<VideoClipStateMachine>() : nullptr) {
    const std::string f = kClips;
    machine->RegisterStates(
        true, {ClipState("IntroLoop", f + "sc_09_01_introloop.mp4", true),
               ClipState("ZibboBalloon", f + "sc_09_02_nuvolazibbo.mp4", "BrannockTapLoop"),
               ClipState("BrannockTapLoop", f + "sc_09_03_loop_attesatap.mp4", true),
               ClipState("BrannockIdea", f + "sc_09_04_minatore_indica.mp4", "LoopDragTrundo"),
               ClipState("LoopDragTrundo", f + "sc_09_05_loop_dragdrop.mp4", true),
               ClipState("TrundoCompleta", f + "sc_09_05_02_motoape_completa.mp4", "Outro"),
               ClipState("Outro", f + "sc_09_06_arrivo_motoape.mp4", "OutroSc10"),
               ClipState("OutroSc10", f + "sc_10_01_uscita_finale.mp4")});
  }

  Ref<SceneObject> brannock(SceneObject::Find("BrannockTapCollider"));
  Ref<SceneObject> zibbo(SceneObject::Find("ZibboTapCollider"));
  Ref<SceneObject> sivetta(SceneObject::Find("SivettaTapCollider"));
  Ref<SceneObject> motoretta(SceneObject::Find("MotorettaTapCollider"));
  Ref<SceneObject> kelo(SceneObject::Find("KeloTapCollider"));
  Ref<SceneObject> pennoth(SceneObject::Find("PennothTap"));
  // Each name is also the stem of the _target mark and the prefix of the piece's action names, so
  // changing one affects all three.
  const char* pieceNames[] = {"01_parafango", "02_ruota_dx", "03_ruota_sx"};
  std::array<Ref<SceneObject>, 3> trundoPieces, trundoPiecesTarget;
  for (int i = 0; i < 3; ++i) {
    trundoPieces[i] = Ref<SceneObject>(SceneObject::Find(pieceNames[i]));
    trundoPiecesTarget[i] = Ref<SceneObject>(SceneObject::Find(std::string(pieceNames[i]) + "_target"));
  }
  // Held by a shared pointer, since callbacks and conditions use the flags after this function has
  // ended. Nothing here resets a flag once its piece is placed.
  auto trundoPiecesDropCorrect = std::make_shared<std::array<bool, 3>>();
  trundoPiecesDropCorrect->fill(false);
  for (int i = 0; i < 3; ++i) {
    if (trundoPieces[i]) trundoPieces[i]->SetActive(false);
    if (trundoPiecesTarget[i]) trundoPiecesTarget[i]->SetActive(false);
  }

  RegisterAction(Tap(sivetta, "SivettaTap", false, false),
                 {std::make_shared<PlaySoundClip>(sivetta, 0.0f)});
  RegisterAction(Tap(kelo, "KeloTap", false, false), {std::make_shared<PlaySoundClip>(kelo, 0.0f)});
  RegisterAction(Tap(motoretta, "MotorettaTap", false, false),
                 {std::make_shared<PlaySoundClip>(motoretta, 0.0f)});
  RegisterAction(Tap(pennoth, "PennothTap", true, false),
                 {std::make_shared<PlaySoundClip>(pennoth, 0.0f)});
  // Starts the chain without being armed by another action. With the delays of 7 s and 5 s further
  // on, the pieces appear at the earliest 12.5 s after this delay starts, plus the time the child
  // takes for the two taps.
  RegisterAction(std::make_shared<DelayedAction>(0.5f),
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit, 0.0f),
                  std::make_shared<ActivateActions>(std::vector<ActionProvider>{ByName("ZibboTap")})});

  // Arms a delay instead of BrannockTap itself, so that tap gets no answer until 7 s after this
  // one.
  auto zibboTap = Tap(zibbo, "ZibboTap", false, true);
  zibboTap->SetIsMainAction(true);
  zibboTap->SetAidConfiguration(std::make_shared<AidConfiguration>(zibbo, 5, true));
  RegisterAction(zibboTap, {std::make_shared<PlayVideoClipState>(movie, "ZibboBalloon", 0.0f),
                            std::make_shared<PlaySoundClip>(zibbo, 0.0f),
                            std::make_shared<ActivateActions>(
                                std::vector<ActionProvider>{ByName("BrannockTapDelay")})});

  auto brannockDelay = std::make_shared<DelayedAction>(7.0f);
  brannockDelay->SetName("BrannockTapDelay");
  brannockDelay->SetIsActive(false);
  RegisterAction(brannockDelay, {std::make_shared<ActivateActions>(
                                    std::vector<ActionProvider>{ByName("BrannockTap")})});

  // Turns PennothTap off for the rest of the scene; the pieces follow 5 s later.
  auto brannockTap = Tap(brannock, "BrannockTap", false, true);
  brannockTap->SetIsMainAction(true);
  brannockTap->SetAidConfiguration(std::make_shared<AidConfiguration>(brannock, 3, true));
  RegisterAction(brannockTap,
                 {std::make_shared<PlayVideoClipState>(movie, "BrannockIdea", 0.0f),
                  std::make_shared<PlaySoundClip>(brannock, 0.0f),
                  std::make_shared<ActivateActions>(
                      std::vector<ActionProvider>{ByName("EnableDragAndDropDelayed")}),
                  std::make_shared<DeactivateActions>(
                      std::vector<ActionProvider>{ByName("PennothTap")})});

  // The pieces were deactivated during setup, so they are shown before their fade starts. Arming
  // comes last, when the pieces and their marks are already in view.
  std::vector<std::shared_ptr<SceneReactionBase>> enable;
  for (int i = 0; i < 3; ++i) enable.push_back(SetShown(trundoPieces[i], true));
  for (int i = 0; i < 3; ++i)
    enable.push_back(std::make_shared<FadeSpriteRenderer>(trundoPieces[i], FadeMode::In, 0.3f));
  for (int i = 0; i < 3; ++i) enable.push_back(SetShown(trundoPiecesTarget[i], true));
  // Ends up with seven names: three character taps, three drag starts such as
  // 01_parafangoDragStart, and the completion check.
  std::vector<ActionProvider> armed = {ByName("SivettaTap"), ByName("KeloTap"),
                                       ByName("MotorettaTap")};
  for (const char* p : pieceNames) armed.push_back(ByName(std::string(p) + "DragStart"));
  armed.push_back(ByName("CheckDropCondition"));
  enable.push_back(std::make_shared<ActivateActions>(armed));
  auto enableDrag = std::make_shared<DelayedAction>(5.0f);
  enableDrag->SetName("EnableDragAndDropDelayed");
  enableDrag->SetIsActive(false);
  RegisterAction(enableDrag, enable);

  // Reads the flags and not the positions, so the pieces can be placed in any order.
  auto allPlaced = std::make_shared<ConditionAction>([trundoPiecesDropCorrect] {
    return (*trundoPiecesDropCorrect)[0] && (*trundoPiecesDropCorrect)[1] &&
           (*trundoPiecesDropCorrect)[2];
  });
  allPlaced->SetName("CheckDropCondition");
  allPlaced->SetIsActive(false);
  // The character taps go off so that they do not sound over the ending. The 8 s of GoToNextScene
  // also count from here.
  std::vector<std::shared_ptr<SceneReactionBase>> completed;
  for (int i = 0; i < 3; ++i)
    completed.push_back(std::make_shared<FadeSpriteRenderer>(trundoPieces[i], FadeMode::Out, 0.3f));
  for (int i = 0; i < 3; ++i) completed.push_back(SetShown(trundoPiecesTarget[i], false));
  completed.push_back(std::make_shared<PlayVideoClipState>(movie, "TrundoCompleta", 0.0f));
  completed.push_back(std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter, 0.0f));
  completed.push_back(std::make_shared<PlayEndSceneSoundClip>(0.0f));
  completed.push_back(std::make_shared<PlaySoundClip>(movie, 0.0f));
  completed.push_back(std::make_shared<DeactivateActions>(std::vector<ActionProvider>{
      ByName("SivettaTap"), ByName("KeloTap"), ByName("MotorettaTap")}));
  completed.push_back(
      std::make_shared<ActivateActions>(std::vector<ActionProvider>{ByName("GoToNextScene")}));
  RegisterAction(allPlaced, completed);

  for (int i = 0; i < 3; ++i) {
    SceneObject* piece = trundoPieces[i].get();
    Ref<SceneObject> ref = trundoPieces[i], target = trundoPiecesTarget[i];
    const std::string p = pieceNames[i];

    // A pick-up arms the move and end actions for this drag. It turns the drop check off, which
    // may still be armed from an earlier miss.
    auto start = std::make_shared<DragStartAction>(ref);
    start->SetName(p + "DragStart");
    start->SetIsActive(false);
    start->SetIsMainAction(true);
    // Not switched off by a drag: a piece not yet placed shows its hint again.
    start->SetAidConfiguration(std::make_shared<AidConfiguration>(ref, 10, false));
    RegisterAction(start,
                   {std::make_shared<PlaySoundClip>(dragStartSound, 0.0f),
                    std::make_shared<ActivateActions>(
                        std::vector<ActionProvider>{ByName(p + "DragMove"), ByName(p + "DragEnd")}),
                    std::make_shared<DeactivateActions>(
                        std::vector<ActionProvider>{ByName(p + "DropCheckCondition")}),
                    std::make_shared<ComponentLambda<engine::Transform, bool>>(
                        piece,
                        [](engine::Transform* t, bool) {
                          if (t) t->SetPosition(t->position() + Vector3(0, 0, -1));
                        },
                        true)});

    // One drag brings many moves, so this action repeats until DragEnd turns it off. FollowDrag
    // needs the start action, which must therefore exist first.
    auto move = std::make_shared<DragMoveAction>();
    move->SetName(p + "DragMove");
    move->SetIsActive(false);
    move->SetIsOneTime(false);
    RegisterAction(move, {std::make_shared<FollowDrag>(piece, start, 0.0f)});

    auto end = std::make_shared<DragEndAction>();
    end->SetName(p + "DragEnd");
    end->SetIsActive(false);
    // The snap comes before the arming, so the restore and the drop check see the position and the
    // flag it leaves behind. DragStart is armed again after a hit as well as a miss; the drop
    // check corrects that for a hit.
    RegisterAction(
        end, {std::make_shared<DeactivateActions>(std::vector<ActionProvider>{ByName(p + "DragMove")}),
              std::make_shared<PlaySoundClip>(dropSound, 0.0f),
              std::make_shared<SnapOnDragEnd>(
                  piece, target.get(), kMinimumDist,
                  [trundoPiecesDropCorrect, i] { (*trundoPiecesDropCorrect)[i] = true; }),
              std::make_shared<ActivateActions>(std::vector<ActionProvider>{
                  ByName(p + "DragStart"), ByName(p + "DropCheckCondition"),
                  ByName(p + "RestorePosition")})});

    // A piece left 100 from its mark goes back over 0.3 s, one at exactly 80 does not. If the
    // piece or its mark is missing the condition is false and nothing moves. Differences in z
    // count too.
    auto restore = std::make_shared<ConditionAction>([ref, target] {
      if (!ref || !target) return false;
      return (ref->transform().position() - target->transform().position()).magnitude() >
             kMinimumDist;
    });
    restore->SetName(p + "RestorePosition");
    restore->SetIsActive(false);
    RegisterAction(restore, {std::make_shared<RestoreOriginalTransform>(
                                piece, 0.3f, Ref<engine::Behaviour>(this))});

    // Waits on the flag, so after a miss it can stay armed without firing. After a hit it turns
    // off the DragStart that DragEnd has just armed, and the piece can no longer be picked up.
    auto check = std::make_shared<ConditionAction>(
        [trundoPiecesDropCorrect, i] { return (*trundoPiecesDropCorrect)[i]; });
    check->SetName(p + "DropCheckCondition");
    check->SetIsActive(false);
    RegisterAction(check, {std::make_shared<PlaySoundClip>(dropSuccessSound, 0.0f),
                           std::make_shared<DeactivateActions>(
                               std::vector<ActionProvider>{ByName(p + "DragStart")})});
  }

  // Armed by CheckDropCondition, so the wait runs alongside the closing clips that start with
  // TrundoCompleta.
  auto next = std::make_shared<DelayedAction>(8.0f);
  next->SetName("GoToNextScene");
  next->SetIsActive(false);
  RegisterAction(next, {std::make_shared<GoToNextScene>("Ep02_Scene02NoPrefab",
                                                        GoToNextScene::Targets{brannock})});
}
