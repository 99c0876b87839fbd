// VideoGlitchBehavior: a trial of clip changes. It loads the clips of the seventh scene of
// the second episode into the clip machine of the object "Intro" and restarts the door
// clip on every press, to show whether a clip change cuts the picture.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "toolkit/video/clip_state.h"

class VideoClipStateMachine;

class VideoGlitchBehavior : public engine::Behaviour {
 public:
  // The eight chained clips, in registration order.
  static std::vector<ClipState> States();

  void Start() override;
  void Update() override;

 private:
  engine::Ref<VideoClipStateMachine> machine_;
};
