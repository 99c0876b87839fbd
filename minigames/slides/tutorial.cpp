/*
 * Steps through slide pages on presses, and holds two small behaviours that shift or spin an
 * object each frame. Start gathers and orders the page animators and shows the first; Update then
 * swaps pages through their "Out" and "In" triggers, and the press that sends out the last page
 * starts RaiseEnded. currentTutorialIndex ties them together: once it equals the page count,
 * presses change nothing until StartTutorial sets it back to 0.
 */
#include "minigames/slides/tutorial.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/time/time.h"
#include "toolkit/real_time.h"

namespace {
constexpr float kMinPressInterval = 0.6f;
constexpr float kEndDelay = 0.8f;

bool PrimaryPressed() {
  if (engine::Input::GetMouseButtonDown(0)) return true;
  for (const engine::Touch& t : engine::Input::touches())
    if (t.phase == engine::TouchPhase::Began) return true;
  return false;
}
}  // namespace

void Tutorial::Start() {
  std::vector<engine::Animator*> pages = GetComponentsInChildren<engine::Animator>(false);
  // Names compare as text, so "Page10" comes before "Page2"; pages with equal names keep the order
  // in which they were found.
  std::stable_sort(pages.begin(), pages.end(), [](engine::Animator* a, engine::Animator* b) {
    return a->sceneObject().name < b->sceneObject().name;
  });
  tutorialPages.assign(pages.begin(), pages.end());
  currentTutorialIndex = 0;
  if (!tutorialPages.empty() && tutorialPages[0]) tutorialPages[0]->SetTrigger("In");
  engine::Log::Info("TUT START", this);
}

void Tutorial::StartTutorial() {
  if (tutorialPages.empty()) return;
  currentTutorialIndex = 0;
  if (engine::Animator* first = tutorialPages[0].get()) first->SetTrigger("In");
}

void Tutorial::Update() {
  if (!PrimaryPressed()) return;
  float now = engine::Time::time();
  // Dropped presses do not move lastChange: after one accepted at 2.0 s, a press at 2.5 s is
  // ignored and one at 2.7 s passes.
  if (now - lastChange <= kMinPressInterval) return;
  lastChange = now;
  int count = static_cast<int>(tutorialPages.size());
  if (currentTutorialIndex >= count) return;
  if (engine::Animator* page = tutorialPages[currentTutorialIndex].get()) page->SetTrigger("Out");
  ++currentTutorialIndex;
  if (currentTutorialIndex < count) {
    if (engine::Animator* next = tutorialPages[currentTutorialIndex].get()) next->SetTrigger("In");
  } else {
    StartRoutine(RaiseEnded());
  }
}

engine::Routine Tutorial::RaiseEnded() {
  co_await engine::Seconds(kEndDelay);
  SlidesEnded.Invoke(this);
}

void CubesMoves::Start() {
  directionX = engine::Vector3(1, 0, 0);
  directionY = engine::Vector3(0, 1, 0);
  directionZ = engine::Vector3(0, 0, 1);
}

void CubesMoves::Update() {
  engine::SceneObject* target = Objectmoves.get();
  if (!target) return;
  float step = speed * engine::Time::deltaTime();
  engine::Vector3 p = target->transform().position();
  if (toX) p = p + directionX * step;
  if (toY) p = p + directionY * step;
  if (toZ) p = p + directionZ * step;
  target->transform().SetPosition(p);
}

void RotatingScript::Update() {
  // The angle is applied before it advances, so the first frame shows the starting value.
  sceneObject().transform().SetRotation(engine::Quaternion::Euler(0, 0, loadingRotation));
  float step = 180 * RealTime::deltaTime();
  loadingRotation += rotateLeft ? -step : step;
}
