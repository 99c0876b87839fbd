// GrowingText: appends the next word of `words` to the label on its object after every
// `interval` seconds of game time, and starts again from `start` once all are used, so
// the label's overflow rule (shrinking, resizing) can be watched at work.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/time/routine.h"

class GrowingText : public engine::Behaviour {
 public:
  std::string start;
  std::vector<std::string> words;
  float interval = 0.5f;

  void Start() override;

 private:
  engine::Routine Grow();
};
