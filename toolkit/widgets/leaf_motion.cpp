#include "toolkit/widgets/leaf_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/time/time.h"
#include "toolkit/interpolate.h"

namespace {

// The eased progress of a sweep, in single precision: it reaches exactly 1 only at 1.0 or
// from about 1.7 times the duration on, and the leaf hovers (or goes) only then.
float Progress(float elapsed, float duration) {
  return static_cast<float>(Interpolate::ExpoEaseInOut(elapsed / duration, 0, 1, 1));
}

// The position for this frame; `done` is set when an exiting leaf has arrived.
engine::Vector3 Position(bool exit, float e, float time, float randomOffset,
                         const engine::Vector3& start, const engine::Vector3& end, bool* done) {
  *done = false;
  const float f = std::clamp(e, 0.0f, 1.0f);
  const float wobble = std::sin(4 * (time + randomOffset));
  if (exit) {
    if (e >= 1) {
      *done = true;
      return end;
    }
    return start + (end - start) * f;
  }
  if (e >= 1) return engine::Vector3(end.x + 30 * wobble, end.y + 3 * wobble, end.z);
  return start + (end - start) * f + engine::Vector3(30 * wobble, 0, 0);
}

}  // namespace

void LeafMotion::Start() {
  BeginSweepIn();
}

void LeafMotion::BeginSweepIn() {
  if (begun_) return;
  begun_ = true;
  PrepareSweepIn();
  startPosition = transform().position();
  endPosition = startPosition + engine::Vector3(invert ? xDestroy : -xDestroy, 0, 0);
  tStart = engine::Time::time();
  randomOffset = engine::EffectsRandom::value();
  introDuration = 2 * introDuration;
}

void LeafMotion::Update() {
  const float now = engine::Time::time();
  const float e = Progress(now - tStart, introDuration);
  bool done = false;
  const engine::Vector3 p = Position(exit, e, now, randomOffset, startPosition, endPosition, &done);
  if (done) {
    engine::Destroy(&sceneObject());
    return;
  }
  transform().SetPosition(p);
}

void LeafMotion::EndAnimation() {
  // A stop can reach a leaf before its first frame: its sweep in is set up first.
  BeginSweepIn();
  tStart = engine::Time::time();
  exit = true;
  introDuration = 0.5f * introDuration;
  startPosition = transform().position();
  endPosition = ExitEnd(startPosition);
}
