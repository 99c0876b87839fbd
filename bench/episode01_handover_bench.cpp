// Episode 1's scene hand-overs: for each scene package, the wall time from the host's
// unload step (the old scene destroyed after the leaves' 1.5 s cover, not counted) to the
// first frame of the new scene's manager, and the longest frame inside it. Packages come
// from the content builder, served from a folder and cached by a first pass; the measured
// pass loads them from the cache, as a second play of the episode does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/register_types.h"
#include "content/bundles_manager.h"
#include "demo_content/builder/content_builder.h"
#include "engine/assets/data_asset.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/platform/paths.h"
#include "engine/render/camera.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "frame/plugin/file_system_plugin.h"
#include "frame/profiles/profile_manager.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "scene_engine/scene_manager_base.h"

namespace {

constexpr double kHandOverTargetMs = 300;
constexpr double kFrameTargetMs = 50;
constexpr const char* kPrefix = "InteractiveEpisode01Package/Episode01_";
using Clock = std::chrono::steady_clock;

// Says why the run stopped (the engine's log is off while measuring).
int Fail(const std::string& why) {
  std::fprintf(stderr, "episode01_handover_bench: %s\n", why.c_str());
  return 1;
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct HandOver {
  std::string key;
  double wallMs = 0;
  double longestFrameMs = 0;
};

}  // namespace

int main() {
  const std::string root = ZIBBO_SOURCE_ROOT;
  engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  RegisterAllTypes(registry);
  RegisterAllLoaders();
  engine::testing::World world;
  engine::Log::SetEnabled(false);
  Tollivar::IO::FileSystemPlugin::SetBasePath("");
  // The scene templates name the hint and miss-tap templates of the packed resources.
  engine::Paths::SetResourcesPath(root + "/app/resources");
  BundlesManager::ResetForTests();

  // The episode's scene packages, in play order, as far as they are built.
  auto config = nlohmann::json::parse(
      *engine::Files::ReadText(root + "/app/resources/Episodes/InteractiveEpisode01Config.json"));
  auto recipes = demo_content::ContentBuilder::ReadRecipes(root + "/demo_content");
  if (!recipes) return Fail("the recipes could not be read");
  const std::string served = world.dataDir() + "/server";
  std::vector<demo_content::PackageRecipe> built;
  std::vector<std::string> keys, templates;
  for (const std::string& key : config["components"][0]["SceneBundles"]) {
    auto it = std::find_if(recipes->begin(), recipes->end(),
                           [&](const auto& r) { return r.key == key; });
    if (it == recipes->end()) break;
    if (!demo_content::ContentBuilder::BuildPackage(*it, served)) return Fail("no package " + key);
    built.push_back(*it);
    keys.push_back(key);
    templates.push_back(key.substr(std::string(kPrefix).size()));
  }
  if (keys.size() < 2) return Fail("fewer than two scene packages");
  engine::Files::WriteText(served + "/BundlesVersions.txt",
                           demo_content::ContentBuilder::CatalogueText(built));
  BundlesManager::Instance().SetBaseUrl("file://" + served + "/");
  ProfileManager::Instance()->Initialize();

  auto* cameraObject = world.Create("Main Camera");
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 405.9959f;
  nlohmann::json episode = {{"name", "Episode"},
                            {"components",
                             {{{"type", "StreamedSceneEpisodeConfig"},
                               {"ScenesPrefab", templates},
                               {"SceneBundles", keys}}}}};
  auto* host = world.CreateWith<InteractiveEpisode01Manager>("Host");
  host->sceneConfiguration = engine::DataAsset::FromJson(episode, "Episode", "episode.json");
  host->tmpCurrentConfiguration.sceneName = "InteractiveEpisode01";
  world.Step();

  auto waitForScene = [&](int index) {
    return world.RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          return !host->loading() && host->content() && host->sceneIndex() == index &&
                 SceneManagerBase::CurrentSceneManager();
        },
        20000);
  };
  // First pass: every package fetched into the cache.
  host->PlayOnClick(false);
  if (!waitForScene(0)) return Fail("the first scene did not come up");
  for (int i = 1; i < static_cast<int>(keys.size()); ++i) {
    host->GoNext();
    if (!waitForScene(i)) return Fail("scene " + std::to_string(i + 1) + " did not come up");
  }

  // Measured pass, from the last scene round to the first and on through every scene.
  std::vector<HandOver> figures;
  for (int n = 0; n < static_cast<int>(keys.size()); ++n) {
    const int next = n;
    SceneManagerBase* old = SceneManagerBase::CurrentSceneManager();
    if (n == 0) {
      // Back to the first scene with the previous button's load.
      while (host->sceneIndex() > 1) {
        host->GoPrev();
        if (!waitForScene(host->sceneIndex() - 1)) return Fail("the way back did not come up");
      }
      host->GoPrev();
    } else {
      host->GoNext();
    }
    (void)old;
    HandOver h{keys[next]};
    // Frames of the cover: the old scene stays until the unload step.
    engine::SceneObject* content = host->content();
    int guard = 0;
    while (host->content() == content && content && guard++ < 2000) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Clock::time_point start = Clock::now();
    // The unload step ran in the last frame; the scene is up once its manager has run a
    // frame (its start comes in the frame after its instantiation).
    bool up = false;
    for (int frames = 0; frames < 2000 && !up; ++frames) {
      Clock::time_point frameStart = Clock::now();
      world.Step();
      h.longestFrameMs = std::max(h.longestFrameMs, MsSince(frameStart));
      SceneManagerBase* manager = SceneManagerBase::CurrentSceneManager();
      up = manager && host->content() && host->sceneIndex() == next && !host->loading();
      if (!up) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    h.wallMs = MsSince(start);
    if (!up) return Fail("the hand-over to " + h.key + " did not end");
    figures.push_back(h);
  }

  const HandOver* worst = &figures[0];
  bool ok = true;
  for (const HandOver& h : figures) {
    const bool fine = h.wallMs <= kHandOverTargetMs && h.longestFrameMs <= kFrameTargetMs;
    ok = ok && fine;
    std::printf("episode 1 hand-over to %s: %.1f ms (target <= %.0f ms), longest frame %.1f ms"
                " (target <= %.0f ms) %s\n",
                h.key.c_str(), h.wallMs, kHandOverTargetMs, h.longestFrameMs, kFrameTargetMs,
                fine ? "OK" : "OVER");
    if (h.wallMs > worst->wallMs) worst = &h;
  }
  std::printf("episode 1 hand-overs, worst %s: %.1f ms, longest frame %.1f ms, %zu packages %s\n",
              worst->key.c_str(), worst->wallMs, worst->longestFrameMs, figures.size(),
              ok ? "OK" : "OVER");
  BundlesManager::ResetForTests();
  return 0;
}
