// A constellation change with the next constellation's package already in the cache: every
// frame from the change button to the first blinking pair of the new constellation, headless.
// Printed: the longest frame (target: none over 50 ms) and the median frame (target: at
// most 2 ms), medians over 5 changes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/register_types.h"
#include "content/bundles_manager.h"
#include "demo_content/builder/constellation_recipes.h"
#include "demo_content/builder/content_builder.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "engine/render/sprite.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "frame/plugin/file_system_plugin.h"
#include "minigames/constellation/constellation.h"
#include "minigames/constellation/stars_minigame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kLongestTargetMs = 50;
constexpr double kMedianTargetMs = 2;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

bool Blinking(StarsMinigame* game) {
  Constellation* c = game->current();
  return c && !game->changing() && !c->VisibleStars().empty();
}

}  // namespace

int main() {
  engine::Log::SetStderr(false);
  RegisterAllTypes(engine::TypeRegistry::Global());
  RegisterAllLoaders();
  engine::testing::World world;
  Tollivar::IO::FileSystemPlugin::SetBasePath("");
  BundlesManager::ResetForTests();
  const std::string served = world.dataDir() + "/server";
  auto recipes = demo_content::ConstellationRecipes::Expand(
      {{"count", 6}, {"seed", 2026}, {"keyPrefix", "Minigame02Package/Minigame02_Item"}},
      std::string(ZIBBO_SOURCE_ROOT) + "/demo_content/packages/Minigame02Constellations");
  std::vector<std::string> keys;
  for (const auto& r : recipes) {
    if (!demo_content::ContentBuilder::BuildPackage(r, served)) return 1;
    keys.push_back(r.key);
  }
  engine::Files::WriteText(served + "/BundlesVersions.txt",
                           demo_content::ContentBuilder::CatalogueText(recipes));
  BundlesManager::Instance().SetBaseUrl("file://" + served + "/");

  engine::SceneObject* root = world.Create("StarsGame");
  root->SetActive(false);
  auto* game = root->AddComponent<StarsMinigame>();
  for (int i = 0; i < 2; ++i) {
    game->starSprites.push_back(std::make_shared<engine::Sprite>());
    game->starSprites.back()->name = "shape" + std::to_string(i);
  }
  game->constellationsBundleNames = keys;
  auto* change = world.Create("Change", &root->transform())->AddComponent<engine::ui::Button>();
  game->changeConstellationBtn = change;
  game->skipIntro = true;
  root->SetActive(true);
  auto settle = [&] {
    world.RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          return Blinking(game);
        },
        3000);
  };
  settle();
  // Every package is downloaded once, so each change finds the next one in the cache.
  for (const std::string& key : keys) {
    BundlesManager::Instance().Unload(key, true);
    game->StartRoutine(BundlesManager::LoadAssetBundle(key, game, true));
    world.RunUntil([&] { return BundlesManager::Instance().GetAssetBundle(key) != nullptr; }, 2000);
  }
  // On disk, not in memory: each change reads its package from the cache folder.
  const std::string shown = keys[game->constellationIndex()];
  for (const std::string& key : keys)
    if (key != shown) BundlesManager::Instance().Unload(key, true);
  std::vector<double> longest, median;
  size_t frameCount = 0;
  for (int run = 0; run < 5; ++run) {
    change->Press();
    std::vector<double> frames;
    world.Step();
    while (!Blinking(game) && frames.size() < 2000) {
      // Frames come at about the display's pace, so the workers' loads take their real time.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Clock::time_point start = Clock::now();
      world.Step();
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (frames.size() < 100) {
      std::printf("the change ended after %zu frames: not measured\n", frames.size());
      return 1;
    }
    longest.push_back(*std::max_element(frames.begin(), frames.end()));
    median.push_back(Median(frames));
    frameCount = frames.size();
    settle();
  }
  double worst = Median(longest), typical = Median(median);
  std::printf("constellation change, next package cached (median of 5 changes, %zu frames each)\n",
              frameCount);
  std::printf("  longest frame  %7.2f ms   target <= %.0f ms  %s\n", worst, kLongestTargetMs,
              worst <= kLongestTargetMs ? "ok" : "OVER");
  std::printf("  median frame   %7.3f ms   target <= %.0f ms   %s\n", typical, kMedianTargetMs,
              typical <= kMedianTargetMs ? "ok" : "OVER");
  return 0;
}
