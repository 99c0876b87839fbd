// The forest game's level changes while the next level's package preloads: every frame from
// a skip to the set-up of the level scrolled to (the scroll, the preload of the level after
// it from the cache, its instantiation and the item draw), headless, over four changes.
// Printed: the longest frame (target: none over 33 ms) and the median frame (target: at most
// 2 ms CPU).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/register_types.h"
#include "content/bundles_manager.h"
#include "demo_content/builder/content_builder.h"
#include "demo_content/builder/forest_recipes.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "frame/plugin/file_system_plugin.h"
#include "minigames/forest/find_object_controlls.h"
#include "minigames/forest/find_object_minigame.h"
#include "minigames/forest/forest_items.h"
#include "minigames/forest/wallet.h"

namespace {

using Clock = std::chrono::steady_clock;
// The targets are printed with %.0f but compared in full, so a target of 16.7 would show as 17 and
// still fail a frame of 16.8 ms.
constexpr double kLongestTargetMs = 33;
constexpr double kMedianTargetMs = 2;

// Takes its own copy, so sorting leaves the caller's frame order alone. An even count gives the
// upper of the two middle values: for 4 entries it is index 2, the third smallest. No entries give
// 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// True only when the change has fully ended: input is back on, the skip flag is down, the item
// object hangs under the current level and the level after it exists. The null checks come first
// because this is also asked while the game is still loading.
bool Playing(FindObjectMinigame* game) {
  FindObjectControlls* c = game->findObjControlls.get();
  Randomizer* items = game->randomizer.get();
  return c && c->UI_interactable && !game->levelSkipped && items &&
         items->sceneObject().parent() == game->currentLevel.get() && game->nextLevel;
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
  auto recipes = demo_content::ForestRecipes::Expand(
      {{"seed", 404},
       {"keyPrefix", "minigame04_scene"},
       {"items", {6, 7, 8, 6, 7, 8}},
       {"eyeLevel", 4}},
      std::string(ZIBBO_SOURCE_ROOT) + "/demo_content/packages/ForestLevels");
  std::vector<std::string> keys;
  for (const auto& r : recipes) {
    // Stops at the first package that cannot be built. The keys keep the recipes' order, which
    // becomes the order of levels in levelBundleNames.
    if (!demo_content::ContentBuilder::BuildPackage(r, served)) return 1;
    keys.push_back(r.key);
  }
  engine::Files::WriteText(served + "/BundlesVersions.txt",
                           demo_content::ContentBuilder::CatalogueText(recipes));
  BundlesManager::Instance().SetBaseUrl("file://" + served + "/");

  engine::SceneObject* camera = world.Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition(engine::Vector3(0, 0, -100));
  camera->AddComponent<engine::Camera>()->orthographicSize = 400;
  engine::SceneObject* root = world.Create("ForestGame");
  // The root stays inactive until the last field below is set, so the game does not start half
  // wired.
  root->SetActive(false);
  auto* game = root->AddComponent<FindObjectMinigame>();
  auto* controls = root->AddComponent<FindObjectControlls>();
  engine::SceneObject* lens = world.Create("Mask", &root->transform());
  lens->AddComponent<engine::CircleCollider2D>()->radius = 150;
  controls->mask = lens;
  controls->ExpandButton = world.Create("ExpandButton", &root->transform());
  engine::SceneObject* holder = world.Create("Wallet", &root->transform());
  auto* wallet = holder->AddComponent<Wallet>();
  wallet->minigameLogic = game;
  for (int i = 0; i < 3; ++i)
    wallet->transformSpawn.push_back(world.Create("Slot", &holder->transform()));
  game->wallet = holder;
  game->gameTransf = world.Create("Levels", &root->transform());
  game->targetTransfNL = world.Create("TargetNL", &root->transform());
  game->levelBundleNames = keys;
  // One entry for each of the six item counts given to the recipes, each two higher: 6 goes with
  // 8, 7 with 9, 8 with 10.
  game->maxSpriteIndex = {8, 9, 10, 8, 9, 10};
  game->speed = 2.5f;
  game->skipIntro = true;
  root->SetActive(true);
  // The short sleep in the condition gives loads real time to finish between steps. The result
  // tells whether play was reached before the limit.
  auto settle = [&] {
    return world.RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return Playing(game);
        },
        20000);
  };
  // Every package is fetched once, so each preload reads the cache.
  for (const std::string& key : keys) {
    game->StartRoutine(BundlesManager::LoadAssetBundle(key, game, true));
    world.RunUntil([&] { return BundlesManager::Instance().GetAssetBundle(key) != nullptr; }, 2000);
  }
  if (!settle()) {
    std::printf("the first level never became playable: not measured\n");
    return 1;
  }
  std::vector<double> longest, median;
  size_t frameCount = 0;
  // No settling is needed between runs: a run that does not end in play leaves the program below,
  // so each skip starts from a playable level.
  for (int run = 0; run < 4; ++run) {
    game->onClickSkipLevel();
    std::vector<double> frames;
    // At least 5 frames are stepped before Playing counts, since it may still hold for the old
    // level right after the skip. The upper limit ends a change that never finishes.
    while (frames.size() < 5 || (!Playing(game) && frames.size() < 20000)) {
      // Frames come at about the display's pace, so the loads take their real time.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      // The clock starts after the sleep, so the pause is not part of the frame's time.
      Clock::time_point start = Clock::now();
      world.Step();
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // Rejects a change that hit the limit, and one too short to be real: if Playing held from the
    // start, the loop would end after 5 frames.
    if (frames.size() < 100 || !Playing(game)) {
      std::printf("the level change ended after %zu frames: not measured\n", frames.size());
      return 1;
    }
    longest.push_back(*std::max_element(frames.begin(), frames.end()));
    median.push_back(Median(frames));
    frameCount = frames.size();
  }
  // The longest frame is the worst of all four changes, so one slow frame decides it, while the
  // typical one is the median of the four medians: 1.0, 1.2, 1.6 and 1.9 give 1.6.
  double worst = *std::max_element(longest.begin(), longest.end()), typical = Median(median);
  std::printf(
      "forest level change with the next level preloading (4 changes, about %zu frames each)\n",
      frameCount);
  std::printf("  longest frame  %7.2f ms   target <= %.0f ms  %s\n", worst, kLongestTargetMs,
              worst <= kLongestTargetMs ? "ok" : "OVER");
  std::printf("  median frame   %7.3f ms   target <= %.0f ms   %s\n", typical, kMedianTargetMs,
              typical <= kMedianTargetMs ? "ok" : "OVER");
  // A missed target shows only in the printed text; the exit code is 1 just for a run that could
  // not be set up or measured.
  return 0;
}
