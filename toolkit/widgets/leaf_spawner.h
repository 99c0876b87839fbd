// LeafSpawner: keeps a menu background alive with leaves that rise from the bottom: every
// 2 or 3 s of scaled time it adds a copy of its next template at a random x.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/behaviour.h"
#include "engine/time/routine.h"

class LeafSpawner : public engine::Behaviour {
 public:
  // Used in turn: 0, 1, 2, 0, ...
  std::vector<std::shared_ptr<engine::Template>> leavesPrefab;

  void Start() override;
  engine::Routine SpawnLeaves();
};
