// Tutorial: tap-through slides. The animators on its object and below, ordered by object
// name, are the pages; each press of the primary pointer (at least 0.6 s of game time
// after the last accepted one) sends the shown page "Out" and the next one "In", and
// SlidesEnded is raised 0.8 s after the last page left.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/time/routine.h"

namespace engine {
class Animator;
}

class Tutorial : public engine::Behaviour {
 public:
  engine::Event<engine::Object*> SlidesEnded;
  std::vector<engine::Ref<engine::Animator>> tutorialPages;
  int currentTutorialIndex = 0;
  float lastChange = 0;

  // Back to the first page.
  void StartTutorial();

  void Start() override;
  void Update() override;

 private:
  engine::Routine RaiseEnded();
};

// CubesMoves: moves an object at a constant speed along the axes switched on.
class CubesMoves : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> Objectmoves;
  float speed = 0;
  bool toX = false, toY = false, toZ = false;
  engine::Vector3 directionX, directionY, directionZ;

  void Start() override;
  void Update() override;
};

// RotatingScript: a spinner; half a turn per second of real time, so it keeps turning
// while a popup has stopped game time.
class RotatingScript : public engine::Behaviour {
 public:
  bool rotateLeft = true;
  float loadingRotation = 0;

  void Update() override;
};
