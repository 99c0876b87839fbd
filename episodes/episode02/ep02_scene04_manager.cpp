/*
 * Builds the scene as a web of named actions that switch each other on and off. Each board has its
 * own chain: a pick-up wakes the move and the release, and the release wakes the checks that judge
 * the drop. The chains share one map of snapped flags, which the snap callback writes and the
 * conditions read. CheckCondition reads all the flags, locks finished boards and starts the
 * ending. Since the links are plain strings made of board name plus suffix, renaming an action
 * means changing each ByName that points to it.
 */
#include "episodes/episode02/ep02_scene04_manager.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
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
constexpr const char* kClips = "InteractiveEpisode02{ldBundlePrefix}Package/";
}  // namespace

// Each setting gets a default first and then a separate value for index 2. The coordination range,
// for example, is 8 to 35 by default and 20 to 70 at index 2.
void Ep02_Scene04_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.InteractivityBonus.SetDefaultValue(0);
  s.InteractivityBonus.MapIndex(2, 2);
  s.RecognitionBonus.SetDefaultValue(1);
  s.RecognitionBonus.MapIndex(2, 3);
  s.CoordinationMinDuration.SetDefaultValue(8);
  s.CoordinationMinDuration.MapIndex(2, 20);
  s.CoordinationMaxDuration.SetDefaultValue(35);
  s.CoordinationMaxDuration.MapIndex(2, 70);
}

void Ep02_Scene04_Manager::RegisterActions() {
  SceneObject* intro = SceneObject::Find("Intro");
  const std::string folder = std::string(kClips) + "sc_04/{ldPrefix}";
  if (auto* machine = intro ? intro->GetComponent<VideoClipStateMachine>() : nullptr) {
    // LoopBad and LoopGood name LoopWait as their successor, so the waiting loop resumes after
    // either answer. Happy leads on to Outro, which has no successor, so the ending needs to
    // request only Happy.
    machine->RegisterStates(
        true, {ClipState("Intro", folder + "sc_04_01_intro.mp4", "LoopWait"),
               ClipState("LoopWait", folder + "sc_04_02_loopattesa.mp4", true),
               ClipState("LoopBad", folder + "sc_04_03_loopno.mp4", "LoopWait"),
               ClipState("LoopGood", folder + "sc_04_04_si.mp4", "LoopWait"),
               ClipState("Happy", std::string(kClips) + "common/{ldPrefix}felicita.mp4", "Outro"),
               ClipState("Outro", folder + "sc_04_06_fine.mp4")});
  }

  // Boards and outlines are paired by index, so both name lists must keep the same colour order:
  // verde, viola, gialla.
  std::vector<Ref<SceneObject>> rails, outlines;
  for (const char* name : {"01_tavola_verde", "02_tavola_viola", "03_tavola_gialla"})
    rails.emplace_back(SceneObject::Find(name));
  for (const char* name : {"04_tratt_verde", "05_tratt_viola", "06_tratt_giallo"})
    outlines.emplace_back(SceneObject::Find(name));
  // The flags live behind a shared pointer because the callbacks that use them run long after this
  // method has returned.
  auto snapped = std::make_shared<std::map<std::string, bool>>();
  // The snap and the restore check share this limit, so that a board is not both accepted and sent
  // back.
  const float minimumDist = 75;
  Ref<SceneObject> dropSuccessSound(SceneObject::Find("DropSuccessSound"));
  SceneObject* dragStartSound = SceneObject::Find("DragStartSound");
  SceneObject* dropSound = SceneObject::Find("DropSound");

  RegisterAction(std::make_shared<ImmediateAction>(),
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit, 0.0f)});
  for (const char* name : {"ZibboTap", "KeloTap", "PennothTap"}) {
    auto tap = std::make_shared<TapAction>(SceneObject::Find(name));
    tap->SetName(name);
    tap->SetIsOneTime(false);
    RegisterAction(tap, {std::make_shared<PlaySoundClip>(SceneObject::Find(name), 0.0f)});
  }

  for (size_t i = 0; i < rails.size(); ++i) {
    SceneObject* currentRail = rails[i].get();
    SceneObject* currentRailOutline = outlines[i].get();
    const std::string railName = currentRail ? currentRail->name : "";
    (*snapped)[railName] = false;

    // The pick-up action starts inactive and is woken here after 3 s, so a board cannot be dragged
    // before then.
    auto wait = std::make_shared<DelayedAction>(3.0f);
    wait->SetName("WaitForIntroAnimation");
    RegisterAction(wait, {std::make_shared<ActivateActions>(
                             std::vector<ActionProvider>{ByName(railName + "DragStart")})});

    auto start = std::make_shared<DragStartAction>(currentRail);
    start->SetName(railName + "DragStart");
    start->SetIsMainAction(true);
    start->SetIsActive(false);
    start->SetAidConfiguration(std::make_shared<AidConfiguration>(currentRail, 15));
    auto nearer = std::make_shared<ComponentLambda<engine::Transform, bool>>(
        currentRail,
        [](engine::Transform* t, bool) {
          // Only z changes, by -1 per pick-up; x and y stay, so the board does not jump sideways.
          if (t) t->SetPosition(t->position() + Vector3(0, 0, -1));
        },
        true);
    // CheckCondition is switched off for as long as a board is held, so the ending cannot begin in
    // the middle of a drag. The release switches it on again.
    RegisterAction(start,
                   {std::make_shared<PlaySoundClip>(dragStartSound, 0.0f),
                    std::make_shared<ActivateActions>(std::vector<ActionProvider>{
                        ByName(railName + "DragMove"), ByName(railName + "DragEnd")}),
                    nearer,
                    std::make_shared<DeactivateActions>(
                        std::vector<ActionProvider>{ByName("CheckCondition")})});

    auto move = std::make_shared<DragMoveAction>();
    move->SetName(railName + "DragMove");
    move->SetIsActive(false);
    move->SetIsOneTime(false);
    RegisterAction(move, {std::make_shared<FollowDrag>(currentRail, start)});

    // The follow action is stopped first, then the snap may move the board and set its flag, and
    // only then are the checks woken, so they judge the final position. DragStart is woken as
    // well, which lets a board that missed be picked up again.
    auto end = std::make_shared<DragEndAction>();
    end->SetName(railName + "DragEnd");
    end->SetIsActive(false);
    RegisterAction(
        end, {std::make_shared<DeactivateActions>(
                  std::vector<ActionProvider>{ByName(railName + "DragMove")}),
              std::make_shared<SnapOnDragEnd>(currentRail, currentRailOutline, minimumDist,
                                              [snapped, railName] { (*snapped)[railName] = true; }),
              std::make_shared<PlaySoundClip>(dropSound, 0.0f),
              std::make_shared<ActivateActions>(std::vector<ActionProvider>{
                  ByName(railName + "DragStart"), ByName(railName + "RestorePosition"),
                  ByName(railName + "HappyFeedbackPosition"), ByName("CheckCondition")})});

    Ref<SceneObject> railRef(currentRail), outlineRef(currentRailOutline);
    // True only beyond the limit: an offset of 60 by 45 with equal depth measures exactly 75 and
    // does not send the board back, while 60 by 46 does. If the board or outline is gone the
    // answer is false and nothing moves.
    auto restore = std::make_shared<ConditionAction>([railRef, outlineRef, minimumDist] {
      if (!railRef || !outlineRef) return false;
      return (railRef->transform().position() - outlineRef->transform().position()).magnitude() >
             minimumDist;
    });
    restore->SetName(railName + "RestorePosition");
    restore->SetIsActive(false);
    RegisterAction(restore, {std::make_shared<PlayVideoClipState>(intro, "LoopBad", 0.0f),
                             std::make_shared<RestoreOriginalTransform>(
                                 currentRail, 0.3f, Ref<engine::Behaviour>(this))});

    // Relies on the flag set by the snap callback and not on distance, so LoopGood is tied to an
    // actual snap.
    auto happy = std::make_shared<ConditionAction>(
        [snapped, railName] { return (*snapped)[railName]; });
    happy->SetName(railName + "HappyFeedbackPosition");
    happy->SetIsActive(false);
    RegisterAction(happy, {std::make_shared<PlayVideoClipState>(intro, "LoopGood", 0.0f)});
  }

  // Each board that has snapped plays the success sound once and is locked; true with all
  // three in place.
  auto allSnapped = [this, rails, snapped, dropSuccessSound] {
    bool all = true;
    for (const auto& rail : rails) {
      const std::string railName = rail ? rail->name : "";
      if (!(*snapped)[railName]) {
        all = false;
        // Goes on to the next board instead of returning, so that boards already in place are
        // still locked while others are missing.
        continue;
      }
      std::shared_ptr<SceneActionBase> start = GetActionByName(railName + "DragStart");
      // The active state of DragStart doubles as the "not yet handled" mark. Switching it off
      // below both locks the board and keeps later passes from repeating the sound.
      if (start && start->IsActive()) {
        if (dropSuccessSound)
          if (auto* source = dropSuccessSound->GetComponent<engine::AudioSource>()) {
            // Stopping first makes the sound start afresh even if it is still playing for the
            // previous board.
            source->Stop();
            source->Play();
          }
        start->SetIsActive(false);
      }
    }
    return all;
  };
  Ref<engine::Behaviour> clipHost(intro ? intro->GetComponent<VideoClipStateMachine>() : nullptr);
  auto check = std::make_shared<ConditionAction>(allSnapped, 0.5f, clipHost);
  check->SetName("CheckCondition");
  // The list starts with the fixed reactions; the loops below then add one fade per board and one
  // hide per outline.
  std::vector<std::shared_ptr<SceneReactionBase>> ending = {
      std::make_shared<PlayVideoClipState>(intro, "Happy", 0.0f),
      std::make_shared<PlaySoundClip>(&sceneObject(), 0.0f),
      std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter, 0.0f)};
  for (const auto& rail : rails)
    ending.push_back(std::make_shared<FadeSpriteRenderer>(rail, FadeMode::Out, 0.4f));
  for (const auto& outline : outlines)
    ending.push_back(std::make_shared<ComponentLambda<engine::Transform, bool>>(
        outline.get(),
        [](engine::Transform* t, bool) {
          if (t) t->sceneObject().SetActive(false);
        },
        true));
  ending.push_back(std::make_shared<ActivateActions>(
      std::vector<ActionProvider>{ByName("GoToNextScene")}));
  ending.push_back(std::make_shared<PlayEndSceneSoundClip>(0.0f));
  RegisterAction(check, ending);

  // Stays inactive until the ending wakes it, so the 6.5 s leave room for the clips and are not
  // counted from the scene's start.
  auto next = std::make_shared<DelayedAction>(6.5f);
  next->SetName("GoToNextScene");
  next->SetIsActive(false);
  RegisterAction(next, {std::make_shared<GoToNextScene>(
                           "Ep02_Scene05NoPrefab", GoToNextScene::Targets{rails[0].get()})});
}
