// AnimationInfo: one named frame animation of a SpriteAnimator, set in the scene description.
#pragma once

#include <string>

struct AnimationInfo {
  // Matched exactly (case-sensitive).
  std::string name;
  int startFrame = 0;
  // A looped animation cycles startFrame .. endFrame - 1; a non-looped one ends on endFrame.
  int endFrame = 0;
  bool looped = false;
  // Started when a non-looped animation has finished; empty for none.
  std::string nextAnimation;
  bool reversed = false;
  // Extra runs of a non-looped animation before it finishes.
  int repeatTime = 0;
};
