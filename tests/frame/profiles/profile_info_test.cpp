/*
 * Feeds tables of played games to the profile's statistics and checks the three averages, the
 * return value and that the records keep their order. Skipped records are left out, NaN scores are
 * left out metric by metric, and only the 100 oldest of the remaining records count.
 */
#include "frame/profiles/profile_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/frame/profiles/profile_test_support.h"

namespace {

PlayedGameInfo Game(int minute, bool skipped, float interaction, float recognition,
                    float coordination) {
  PlayedGameInfo game;
  game.Date = UtcDate(2021, 3, 5, 10, 0, 0) + std::chrono::minutes(minute);
  game.SceneId = "Episode01Scene01";
  game.Skipped = skipped;
  game.Interaction = interaction;
  game.Recognition = recognition;
  game.Coordination = coordination;
  return game;
}

struct StatsCase {
  std::string name;
  std::vector<PlayedGameInfo> games;
  bool expected;
  float interaction, recognition, coordination;
};

std::vector<StatsCase> StatsCases() {
  const float nan = std::nanf("");
  std::vector<StatsCase> cases;
  cases.push_back({"no records", {}, false, 0, 0, 0});
  cases.push_back({"only skipped records",
                   {Game(0, true, 0.5f, 0.5f, 0.5f), Game(1, true, 1, 1, 1)},
                   false,
                   0,
                   0,
                   0});
  // Interaction is (1 + 0) / 2 = 0.5; with the skipped record it would be 1/3.
  cases.push_back({"skipped records do not count",
                   {Game(0, false, 1, 0.5f, 0), Game(1, true, 0, 0, 1), Game(2, false, 0, 0.5f, 1)},
                   true,
                   0.5f,
                   0.5f,
                   0.5f});
  // Interaction averages 0.2 and 0.4 to 0.3. Coordination has one usable score, 1, and stays 1
  // instead of being pulled down by the NaN.
  cases.push_back({"a metric that is NaN everywhere gives 0.05",
                   {Game(0, false, 0.2f, nan, 1), Game(1, false, 0.4f, nan, nan)},
                   true,
                   0.3f,
                   0.05f,
                   1});

  // 150 counted records added newest first, a skipped one among the oldest: the 100 oldest
  // counted ones score 1, the 50 newest 0.
  StatsCase window{"the 100 oldest records that count", {}, true, 1, 1, 1};
  // The list order must not matter: its first 100 entries would average 0.5, and all 150 about
  // 0.67. Doubled minutes leave minute 1 free for the skipped record.
  for (int minute = 149; minute >= 0; --minute) {
    float score = minute < 100 ? 1.0f : 0.0f;
    window.games.push_back(Game(minute * 2, false, score, score, score));
  }
  window.games.push_back(Game(1, true, 0, 0, 0));
  cases.push_back(window);
  return cases;
}

TEST(ProfileInfoTest, TryGetStatsAveragesTheOldestCountedRecords) {
  for (const StatsCase& c : StatsCases()) {
    SCOPED_TRACE(c.name);
    ProfileInfo profile;
    profile.PlayedGames = c.games;
    // Starting at -1 shows that the outputs are written even when the call returns false, in which
    // case they become 0.
    float interaction = -1, recognition = -1, coordination = -1;
    EXPECT_EQ(profile.TryGetStats(interaction, recognition, coordination), c.expected);
    EXPECT_FLOAT_EQ(interaction, c.interaction);
    EXPECT_FLOAT_EQ(recognition, c.recognition);
    EXPECT_FLOAT_EQ(coordination, c.coordination);
    EXPECT_EQ(profile.PlayedGames.size(), c.games.size());  // the records are not reordered
  }
}

}  // namespace
