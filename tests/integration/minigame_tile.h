// The road into a minigame as a child takes it: the home screen, a tap on the game's tile
// (its packages download), a second tap (its host scene behind the leaves). Waits are
// bounded by wall-clock seconds, since downloads run on threads of their own and the machine
// may be loaded.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "content/bundles_manager.h"
#include "content/home_screen_config.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_script.h"
#include "engine/storage/files.h"
#include "engine/platform/paths.h"
#include "frame/profiles/profile_manager.h"
#include "tests/integration/app_run.h"

namespace minigame_test {

// Steps frames until the condition holds or `seconds` of wall time have gone by.
inline bool WaitFor(app_test::AppRun& app, const std::function<bool()>& condition,
                    double seconds = 60) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds));
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    app.Step();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// Loads the profiles and selects the first one, aged three, as a child who has created it.
inline void SelectFirstProfileAgedThree() {
  ProfileManager* profiles = ProfileManager::Instance();
  profiles->Initialize();
  profiles->GetProfiles()[0].Age = 3;
  profiles->SetSelectedProfile(profiles->GetProfiles()[0]);
}

// Whether a package of that key sits unpacked in the data folder's cache.
inline bool Cached(const std::string& key) {
  return engine::Files::FileExists(engine::Paths::PersistentDataPath() + "/Bundles/" + key +
                                   "/info.txt");
}

// From the home screen: taps the tile of `internalId`, waits for its packages, taps again
// and waits for the host scene `hostScene`.
inline void OpenFromHome(app_test::AppRun& app, const std::string& internalId,
                         const std::vector<std::string>& packages, const std::string& hostScene) {
  const std::string tile = "Tile_" + internalId;
  ASSERT_TRUE(app.world().LoadScene("HomeScreen"));
  ASSERT_TRUE(WaitFor(app, [&] { return engine::SceneObject::Find(tile) != nullptr; }));
  app.Step(30);
  for (const std::string& key : packages) ASSERT_FALSE(Cached(key)) << key;
  ASSERT_TRUE(engine::InputScript::TapAt(tile)) << tile;
  ASSERT_TRUE(WaitFor(app, [&] { return BundleInfoMemoryCache::Get(internalId).IsDownloaded(); }))
      << "the tile's packages download";
  for (const std::string& key : packages) EXPECT_TRUE(Cached(key)) << key;
  app.Step(10);
  ASSERT_TRUE(engine::InputScript::TapAt(tile)) << tile;
  ASSERT_TRUE(WaitFor(app, [&] { return app.scene() == hostScene; })) << hostScene;
  app.Step();
}

}  // namespace minigame_test
