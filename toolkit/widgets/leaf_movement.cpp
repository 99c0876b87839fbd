#include "toolkit/widgets/leaf_movement.h"

#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/time/time.h"
#include "toolkit/widgets/leaf_motion.h"

void LeafMovement::Start() {
  BeginSweepIn();
}

void LeafMovement::BeginSweepIn() {
  if (begun_) return;
  begun_ = true;
  startPosition = transform().position();
  endPosition = startPosition + engine::Vector3(invert ? xDestroy : -xDestroy, 0, 0);
  tStart = engine::Time::time();
  randomOffset = engine::Random::value();
  introDuration = 2 * introDuration;
}

void LeafMovement::Update() {
  const float now = engine::Time::time();
  const float e = LeafMotion::Progress(now - tStart, introDuration);
  bool done = false;
  const engine::Vector3 p =
      LeafMotion::Position(exit, e, now, randomOffset, startPosition, endPosition, &done);
  if (done) {
    engine::Destroy(&sceneObject());
    return;
  }
  transform().SetPosition(p);
}

void LeafMovement::EndAnimation() {
  // A stop can reach a leaf before its first frame: its sweep in is set up first.
  BeginSweepIn();
  tStart = engine::Time::time();
  exit = true;
  introDuration = 0.5f * introDuration;
  startPosition = transform().position();
  endPosition = engine::Vector3(invert ? 1400.0f : -1400.0f, startPosition.y, startPosition.z);
}
