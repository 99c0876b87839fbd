// CoroutineProxy: an empty component that other code starts its routines on, so that they
// run on (and stop with) the object carrying it.
#pragma once

#include "engine/core/behaviour.h"

class CoroutineProxy : public engine::Behaviour {
 public:
  void Start() override {}
  void Update() override {}
};
