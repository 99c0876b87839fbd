// A headless engine for tests: a fixed frame step, a manual clock, a temporary data
// folder, a seeded random source and a quiet log. Create objects or load a scene, then
// step frames or seconds, or run until a condition holds.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/runtime/engine.h"

namespace engine::testing {

struct WorldOptions {
  double frameDelta = 1.0 / 60.0;
  int width = 1280;
  int height = 800;
  unsigned seed = 12345;
  bool quietLog = true;     // keep stderr clean; captures still see every line
  std::string sceneFolder;  // searched by scene name, besides any the test adds
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Engine& engine() { return *engine_; }
  Stage& stage() { return engine_->stage(); }
  // A temporary persistent-data folder, removed with the world.
  const std::string& dataDir() const { return dataDir_; }

  SceneObject* Create(const std::string& name, Transform* parent = nullptr);
  template <class T>
  T* CreateWith(const std::string& name, Transform* parent = nullptr) {
    return Create(name, parent)->AddComponent<T>();
  }

  // Requests the scene and steps one frame; true when it became the current scene.
  bool LoadScene(const std::string& name);

  void Step(int frames = 1);
  // Steps whole frames until at least `seconds` of frame time have passed.
  void StepSeconds(double seconds);
  // Steps until the condition holds (checked before each frame); false after maxFrames.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames = 1000);

 private:
  WorldOptions options_;
  std::string dataDir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine::testing
