#include "toolkit/widgets/leaf_movement_ui.h"

#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/platform/screen.h"
#include "engine/time/time.h"
#include "frame/screen_helper.h"
#include "toolkit/widgets/leaf_motion.h"

float LeafMovementUI::SweepLength() {
  return static_cast<float>(engine::Screen::width()) * (ScreenHelper::Is_19_over_9() ? 1.6f : 2.0f);
}

void LeafMovementUI::Start() {
  BeginSweepIn();
}

void LeafMovementUI::BeginSweepIn() {
  if (begun_) return;
  begun_ = true;
  xDestroy = SweepLength();
  transf = GetComponent<engine::ui::RectTransform>();
  startPosition = transform().position();
  endPosition = startPosition + engine::Vector3(invert ? xDestroy : -xDestroy, 0, 0);
  tStart = engine::Time::time();
  randomOffset = engine::Random::value();
  introDuration = 2 * introDuration;
}

void LeafMovementUI::Update() {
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

void LeafMovementUI::EndAnimation() {
  // A stop can reach a leaf before its first frame: its sweep in is set up first.
  BeginSweepIn();
  tStart = engine::Time::time();
  exit = true;
  introDuration = 0.5f * introDuration;
  startPosition = transform().position();
  endPosition = startPosition + engine::Vector3(invert ? xDestroy : -xDestroy, 0, 0);
}
