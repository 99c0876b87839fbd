// One kid profile: the name and age the child chose and the played-game records, kept in
// the order they were added.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frame/profiles/played_game_info.h"

struct ProfileInfo {
  // The key of the profile, one of the five fixed names; screens match profiles by it.
  std::optional<std::string> UniqueName;
  int Index = 0;
  std::optional<std::string> Name;
  // -1 while the child has not chosen one (the default profiles); a stored profile without
  // an age reads as 0.
  int Age = 0;
  // True once the profile has been created on the profile screen.
  bool IsActive = false;
  std::vector<PlayedGameInfo> PlayedGames;

  // Mean scores over the 100 oldest records that were not skipped, each metric leaving out
  // its NaN values; a metric without any value gives 0.05. False, with all three 0, when no
  // record counts. The window is deliberately the oldest records: the parental chart stops
  // changing after 100 plays.
  bool TryGetStats(float& interaction, float& recognition, float& coordination) const;
};
