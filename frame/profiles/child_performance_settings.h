// What counts as a good result at each age for one scene or game: the four tables its
// scorers evaluate at the child's age, and a switch that records a skipped play instead.
#pragma once

#include "frame/profiles/switch_table.h"

class ChildPerformanceSettings {
 public:
  bool SkipCollection = false;
  SwitchTable InteractivityBonus{0.0f};
  SwitchTable RecognitionBonus{0.0f};
  // Duration bounds of the coordination score, in seconds.
  SwitchTable CoordinationMinDuration{0.0f};
  SwitchTable CoordinationMaxDuration{0.0f};
};
