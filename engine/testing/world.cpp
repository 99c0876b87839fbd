/*
 * Sets up process-wide engine state for one test, then drives the engine by a fixed frame delta.
 * Log, data path, preferences and random seed are set before the engine is built, and the engine
 * goes first on the way out, while its data folder still exists. That state is static, so a second
 * world alive at the same time would redirect the first one's data path.
 */
#include "engine/testing/world.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/math/random.h"
#include "engine/platform/paths.h"
#include "engine/storage/prefs.h"

namespace engine::testing {

World::World(WorldOptions options) : options_(std::move(options)) {
  if (options_.quietLog) Log::SetStderr(false);
  Log::SetEnabled(true);
  Log::SetFilter(LogType::Log);
  std::string pattern = (std::filesystem::temp_directory_path() / "zibbo-world-XXXXXX").string();
  if (char* made = mkdtemp(pattern.data())) dataDir_ = made;
  Paths::SetPersistentDataPath(dataDir_);
  Prefs::Close();  // the next use opens the store in this world's folder
  Random::InitState(options_.seed);
  EngineOptions eo;
  eo.headless = true;
  eo.frameDelta = options_.frameDelta;
  eo.width = options_.width;
  eo.height = options_.height;
  engine_ = std::make_unique<Engine>(eo);
  if (!options_.sceneFolder.empty()) SceneManager::AddSceneFolder(options_.sceneFolder);
}

World::~World() {
  engine_.reset();
  Prefs::Close();
  std::error_code ec;
  if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
  Paths::ResetForTests();
  if (options_.quietLog) Log::SetStderr(true);
}

SceneObject* World::Create(const std::string& name, Transform* parent) {
  return SceneObject::Create(name, parent);
}

bool World::LoadScene(const std::string& name) {
  SceneManager::LoadScene(name);
  Step();
  return stage().activeScene().name == name;
}

void World::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Step(options_.frameDelta);
}

void World::StepSeconds(double seconds) {
  double passed = 0;
  // The margin absorbs rounding in the sum: sixty steps of 1/60 may end just below 1, which would
  // otherwise cost a 61st frame.
  while (passed + 1e-9 < seconds) {
    engine_->Step(options_.frameDelta);
    passed += options_.frameDelta;
  }
}

bool World::RunUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    engine_->Step(options_.frameDelta);
  }
  // Checked once more, so a condition met by the last frame still counts.
  return condition();
}

}  // namespace engine::testing
