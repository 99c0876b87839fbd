/*
 * Sets up the film opening and its test variant: each registers its clips on "MovieRenderer", then
 * adds the actions that run beside them. A clip state may name the one that follows it, so the
 * film moves on without a further action here. The real scene leaves after a fixed delay, not on a
 * signal from the video, while the test scene only reacts to taps.
 */
#include "episodes/episode02/ep02_scene01_manager.h"

#include <memory>

#include "engine/core/scene_object.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "toolkit/video/video_clip_state_machine.h"

namespace {
constexpr const char* kClips = "InteractiveEpisode02{ldBundlePrefix}Package/";

// Without the movie object or its state machine nothing is registered, and the other actions are
// still set up.
void RegisterClips(const std::vector<ClipState>& states) {
  engine::SceneObject* movie = engine::SceneObject::Find("MovieRenderer");
  auto* machine = movie ? movie->GetComponent<VideoClipStateMachine>() : nullptr;
  if (machine) machine->RegisterStates(true, states);
}
}  // namespace

void Ep02_Scene01_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.SkipCollection = true;
}

void Ep02_Scene01_Manager::RegisterActions() {
  const std::string folder = std::string(kClips) + "sc_00/{ldPrefix}";
  // The third argument names the next state: Intro leads to Intro2 and that to Tunnel, which names
  // none and so ends the chain. A renamed state must be renamed in the link to it as well.
  RegisterClips({ClipState("Intro", folder + "sc_00_Intro.mp4", "Intro2"),
                 ClipState("Intro2", folder + "sc_00.mp4", "Tunnel"),
                 ClipState("Tunnel", folder + "sc_00_01_tunnel.mp4")});

  RegisterAction(std::make_shared<ImmediateAction>(),
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter, 0.0f)});
  // Thirteen seconds cover the whole chain, so longer clips need a longer delay here.
  auto change = std::make_shared<DelayedAction>(13.0f);
  change->SetName("ChangeScene");
  RegisterAction(change, {std::make_shared<GoToNextScene>(
                             "Ep02_Scene02NoPrefab",
                             GoToNextScene::Targets{engine::SceneObject::Find("MovieRenderer")})});
}

void Ep02_Scene01_Manager_Test::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  // Index 2 overrides the default for that age: it gets bonuses of 3 and 1 and durations from 12
  // to 45, where an age without its own entry gets 0, 0, 30 and 35.
  s.InteractivityBonus.SetDefaultValue(0);
  s.InteractivityBonus.MapIndex(2, 3);
  s.RecognitionBonus.SetDefaultValue(0);
  s.RecognitionBonus.MapIndex(2, 1);
  s.CoordinationMinDuration.SetDefaultValue(30);
  s.CoordinationMinDuration.MapIndex(2, 12);
  s.CoordinationMinDuration.MapRange(3, 4, 10);
  s.CoordinationMaxDuration.SetDefaultValue(35);
  s.CoordinationMaxDuration.MapIndex(2, 45);
}

void Ep02_Scene01_Manager_Test::RegisterActions() {
  const std::string folder = std::string(kClips) + "Video_colorati/{ldPrefix}";
  RegisterClips({ClipState("Intro", folder + "sc_blu.mp4", "Intro2"),
                 ClipState("Intro2", folder + "sc_magenta.mp4"),
                 ClipState("Tunnel", folder + "sc_verde.mp4")});

  engine::SceneObject* movie = engine::SceneObject::Find("MovieRenderer");
  auto tap = std::make_shared<TapAction>(engine::SceneObject::Find("TapTarget"));
  // Lets the tap restart the clip again and again instead of once.
  tap->SetIsOneTime(false);
  RegisterAction(tap, {std::make_shared<PlayVideoClipState>(movie, "Intro2", 0.0f)});
}
