// LoadingLeavesBehaviour: the world-space loading cover. StartSpawning puts a fresh copy of
// its leaves template under it; StopSpawning sends every leaf out at once.
#pragma once

#include <memory>

#include "engine/assets/template.h"
#include "engine/core/behaviour.h"
#include "engine/time/routine.h"

class LoadingLeavesBehaviour : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Template> leavesExit;
  std::shared_ptr<engine::Template> leaves;
  bool invert = false;

  void StartSpawning(bool invert);
  void StopSpawning();

  engine::Routine StartSpawn();
  engine::Routine StopSpawn();
};
