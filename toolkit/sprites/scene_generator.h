// SceneGenerator: an authoring aid that, when `generate` is set, builds a test scene with
// one looping strip renderer per strip of a sprite database.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class SpriteDatabaseComponent;

class SceneGenerator : public engine::Behaviour {
 public:
  bool generate = false;
  engine::Ref<SpriteDatabaseComponent> databaseComponent;

  void Update() override;
  void Generate();
};
