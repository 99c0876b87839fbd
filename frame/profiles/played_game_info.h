// One played scene or game of a kid profile, with its three scores, as stored in the
// profiles' settings value.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>

struct PlayedGameInfo {
  // An instant in 100-nanosecond ticks, the precision the stored text keeps; it is stored as
  // the local time of the device with its offset.
  using DateTime = std::chrono::time_point<std::chrono::system_clock,
                                           std::chrono::duration<int64_t, std::ratio<1, 10000000>>>;

  DateTime Date{};
  std::optional<std::string> SceneId;
  bool Skipped = false;
  // Scores in 0..1 as the scorers clamp them. NaN means the scene gave no such score and is
  // stored as such; averages leave it out.
  float Coordination = 0;
  float Recognition = 0;
  float Interaction = 0;
};
