/*
 * Registers a fixed table of clip states with the state machine on the scene object "Intro" and
 * afterwards asks it for the "OpenDoor" clip on mouse or touch input. Start does the lookup and
 * stores the machine; Update relies on that stored reference and does nothing without it.
 */
#include "toolkit/video/video_glitch_behavior.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "toolkit/video/video_clip_state_machine.h"

std::vector<ClipState> VideoGlitchBehavior::States() {
  const std::string scene = "InteractiveEpisode02{ldBundlePrefix}Package/sc_07/{ldPrefix}";
  const std::string common = "InteractiveEpisode02{ldBundlePrefix}Package/common/{ldPrefix}";
  // The third argument, where given, names another state of this table, so renaming a state means
  // changing those references and the "OpenDoor" in Update as well.
  return {
      ClipState("Intro", scene + "sc_07_01_intro.mp4", "LoopTapBrannock", false),
      ClipState("LoopTapBrannock", scene + "sc_07_02_loop_tap_Brannock.mp4", std::nullopt, true),
      ClipState("OpenDoor", scene + "sc_07_03_apre_portello.mp4", "LoopTapBattery", false),
      ClipState("LoopTapBattery", scene + "sc_07_04_loop_tap_batteria.mp4", std::nullopt, true),
      ClipState("Happy", common + "felicita.mp4", "ButtonActivation", false),
      ClipState("ButtonActivation", scene + "sc_07_07_start_bottone.mp4", "LoopTapButton", false),
      ClipState("LoopTapButton", scene + "sc_07_08_loop_bottone.mp4", std::nullopt, true),
      ClipState("Outro", scene + "sc_07_09_bottone_premuto.mp4", std::nullopt, false),
  };
}

void VideoGlitchBehavior::Start() {
  engine::SceneObject* intro = engine::SceneObject::Find("Intro");
  auto* machine = intro ? intro->GetComponent<VideoClipStateMachine>() : nullptr;
  if (!machine) {
    engine::Log::Error(
        "VideoGlitchBehavior needs an active object \"Intro\" with a "
        "VideoClipStateMachine",
        this);
    // machine_ stays empty here, which is what turns Update off.
    return;
  }
  machine_ = engine::Ref<VideoClipStateMachine>(machine);
  machine->RegisterStates(States());
}

void VideoGlitchBehavior::Update() {
  if (!machine_) return;
  if (engine::Input::GetMouseButtonDown(0) || engine::Input::touchCount() > 0)
    machine_->PlayState("OpenDoor");
}
