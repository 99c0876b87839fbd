// DemoClipRegistrar: sets up the InteractionDemo's VideoClipStateMachine: gives both of its
// player objects a quad to show the picture on, writes the demo's two test clips under
// "<persistent data>/Bundles/DemoClips/" when they are missing (the demo needs no content
// server), and registers them: "Intro" plays once and is followed by "Loop", which loops.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/video/video_encoder.h"

class VideoClipStateMachine;

class DemoClipRegistrar : public engine::Behaviour {
 public:
  engine::Ref<VideoClipStateMachine> machine;
  // World units of the quads.
  engine::Vector2 quadSize = engine::Vector2(320, 240);

  // Relative to "<persistent data>/Bundles", as clip states take them.
  static constexpr const char* kIntroClip = "DemoClips/demo_intro.mp4";
  static constexpr const char* kLoopClip = "DemoClips/demo_loop.mp4";
  static engine::TestClipSpec IntroSpec();
  static engine::TestClipSpec LoopSpec();
  // Writes the clips that are missing; false when one cannot be written (it logged why).
  static bool EnsureClips();

  void Start() override;
};
