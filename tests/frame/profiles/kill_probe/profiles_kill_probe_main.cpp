// The process the profiles kill test kills: records a played game into the selected profile
// every few milliseconds, far more often than a child could, in the given persistent-data
// folder.
//   profiles_kill_probe <persistent-data folder> <records per profile on a first run>
// On a first run it fills the five profiles first. Each record is numbered by its place in
// the first profile's list ("r<place>" as the scene id); after it is added the probe prints
// "<place> <date in ticks since 1970>" on its own line. It never ends by itself.
// The main exists only in the probe's own build, so the test glob may compile this file.
#ifdef ZIBBO_PROFILES_KILL_PROBE_MAIN

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/platform/paths.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "frame/profiles/profile_manager.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <persistent-data folder> <records per profile>\n", argv[0]);
    return 2;
  }
  engine::testing::WorldOptions options;
  options.quietLog = true;
  engine::testing::World world(options);
  engine::Paths::SetPersistentDataPath(argv[1]);
  engine::Prefs::Close();  // the store of the given folder, not the world's

  ProfileManager& manager = *Singleton<ProfileManager>::Instance();
  std::vector<ProfileInfo>& profiles = manager.GetProfiles();
  if (profiles.empty()) return 1;
  if (!engine::Prefs::HasKey("ProfilesInfo")) {
    const int seeds = std::atoi(argv[2]);
    for (ProfileInfo& profile : profiles) {
      for (int i = 0; i < seeds; ++i) {
        PlayedGameInfo game;
        game.SceneId = "Episode01Scene0" + std::to_string(i % 10);
        game.Interaction = 0.5f;
        profile.PlayedGames.push_back(game);
      }
    }
    for (int i = 0; i < seeds; ++i) profiles[0].PlayedGames[i].SceneId = "r" + std::to_string(i);
  }
  manager.SetSelectedProfile(profiles[0]);
  manager.Save();

  for (;;) {
    const size_t place = profiles[0].PlayedGames.size();
    manager.AddPlayedGame("r" + std::to_string(place), 0.25f, 0.5f, 0.75f);
    char line[64];
    int length = std::snprintf(
        line, sizeof line, "%zu %lld\n", place,
        static_cast<long long>(profiles[0].PlayedGames.back().Date.time_since_epoch().count()));
    if (::write(1, line, static_cast<size_t>(length)) != length) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

#endif
