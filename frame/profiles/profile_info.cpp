/*
 * Sorts pointers to the records by date, keeps the first 100 unskipped ones and averages each
 * score over them separately.
 */
#include "frame/profiles/profile_info.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kStatsWindow = 100;
constexpr float kNoValueMean = 0.05f;

// NaN values count in neither sum nor divisor: 0.4, NaN and 0.8 give 1.2 / 2 = 0.6.
template <class Member>
float MeanWithoutNaN(const std::vector<const PlayedGameInfo*>& games, Member member) {
  double sum = 0;
  int count = 0;
  for (const PlayedGameInfo* game : games) {
    float value = game->*member;
    if (std::isnan(value)) continue;
    sum += value;
    ++count;
  }
  return count == 0 ? kNoValueMean : static_cast<float>(sum / count);
}

}  // namespace

bool ProfileInfo::TryGetStats(float& interaction, float& recognition, float& coordination) const {
  interaction = 0;
  recognition = 0;
  coordination = 0;

  std::vector<const PlayedGameInfo*> byDate;
  byDate.reserve(PlayedGames.size());
  for (const PlayedGameInfo& game : PlayedGames) byDate.push_back(&game);
  // Sorting pointers leaves PlayedGames in its stored order; the stable sort keeps records with
  // equal dates in the order they were added.
  std::stable_sort(
      byDate.begin(), byDate.end(),
      [](const PlayedGameInfo* a, const PlayedGameInfo* b) { return a->Date < b->Date; });

  std::vector<const PlayedGameInfo*> counted;
  for (const PlayedGameInfo* game : byDate) {
    // Skipped records are passed over before counting, so they take no place in the window.
    if (game->Skipped) continue;
    counted.push_back(game);
    if (counted.size() == kStatsWindow) break;
  }
  if (counted.empty()) return false;

  interaction = MeanWithoutNaN(counted, &PlayedGameInfo::Interaction);
  recognition = MeanWithoutNaN(counted, &PlayedGameInfo::Recognition);
  coordination = MeanWithoutNaN(counted, &PlayedGameInfo::Coordination);
  return true;
}
