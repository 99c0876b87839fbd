// The falling props of the download scene: SpawnerLoader keeps up to maxChildren props
// falling below it, PropFalling moves one prop and brings it back above the screen once it
// has fallen out, with a new frame of its sprite strip, tappable again.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

namespace engine {
class Template;
}

class SpawnerLoader : public engine::Behaviour {
 public:
  float minX = 0;
  float maxX = 0;
  std::shared_ptr<engine::Template> propToSpawn;
  int maxChildren = 7;

  static constexpr float kSpawnHeight = 500;

  // One new prop a frame while the object has fewer than maxChildren children.
  void Update() override;
};

class PropFalling : public engine::Behaviour {
 public:
  // Units a second; the scene sets a falling value.
  engine::Vector3 velocity{-5, 15, 0};
  int maxIndexSprite = 1;
  // The height of the last restart.
  float y_start = 0;

  static constexpr float kBottom = -700;

  void Start() override;
  void Update() override;
  // Back above the screen at 700, 900 or 1100 with a new frame, "Hidle" and its collider on.
  void RestartProps();

 private:
  void PickFrame();
};
