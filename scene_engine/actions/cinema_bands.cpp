/*
 * Shows the pair of bands that suits the screen and drives their slide animation. The script
 * compares its mode and the screen class with what it last applied at every update, and switches
 * objects only on a change. The reaction finds its target and animator when built, then sends one
 * trigger per execution, at once or after a delay run as a routine on the script.
 */
#include "scene_engine/actions/cinema_bands.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"

// SendNow also compares these strings with the animator's state names, so each trigger and the
// state it leads to must share a name.
const char* CinemaBandsTrigger(CinemaBandsAnimation animation) {
  switch (animation) {
    case CinemaBandsAnimation::Enter:
      return "Enter";
    case CinemaBandsAnimation::Exit:
      return "Exit";
    case CinemaBandsAnimation::EnterIphone:
      return "EnterIphone";
    case CinemaBandsAnimation::ExitIphone:
      return "ExitIphone";
  }
  return "Enter";
}

void CinemaBandsScript::Start() {
  if (!startWithEnter) return;
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Enter");
}

void CinemaBandsScript::Update() {
  ScreenHelper::AspectRatio screen = ScreenHelper::GetAspectRatio();
  // currentMode starts empty, so the first update gets past this test and sets the bands. A new
  // screen class matters only in Auto.
  if (currentMode == mode && (mode != Mode::Auto || currentAspectRatio == screen)) return;
  bool topBottom = false;
  bool sides = false;
  switch (mode) {
    case Mode::Vertical:
      sides = true;
      break;
    case Mode::Horizontal:
      topBottom = true;
      break;
    case Mode::Both:
      topBottom = sides = true;
      break;
    case Mode::Auto:
      sides = screen == ScreenHelper::_16_over_9;
      topBottom = !sides;
      break;
  }
  for (auto* band : {top.get(), bottom.get()})
    if (band) band->SetActive(topBottom);
  for (auto* band : {left.get(), right.get()})
    if (band) band->SetActive(sides);
  currentMode = mode;
  currentAspectRatio = screen;
}

ManageCinemaBands::ManageCinemaBands(engine::SceneObject* target, CinemaBandsAnimation a,
                                     float delay)
    : animation(AdaptToScreenRatio(a)), delay(delay) {
  if (!target) target = engine::SceneObject::Find("CinemaBands");
  this->target = target;
  if (!target) {
    engine::Log::Warning("CinemaBands object not found");
    return;
  }
  // Looked up once here; SendNow uses this reference and does not search again.
  animator = target->GetComponent<engine::Animator>();
}

CinemaBandsAnimation ManageCinemaBands::AdaptToScreenRatio(CinemaBandsAnimation a) {
  if (ScreenHelper::GetAspectRatio() != ScreenHelper::_16_over_9) return a;
  if (a == CinemaBandsAnimation::Enter) return CinemaBandsAnimation::EnterIphone;
  if (a == CinemaBandsAnimation::Exit) return CinemaBandsAnimation::ExitIphone;
  return a;
}

void ManageCinemaBands::Execute(SceneActionBase* sourceAction) {
  engine::SceneObject* t = target.get();
  if (!t) return;
  if (delay > 0) {
    auto* script = t->GetComponent<CinemaBandsScript>();
    // Needs the reaction to be owned by a shared_ptr; without a delay neither that nor the script
    // is required.
    std::shared_ptr<SceneReactionBase> self = weak_from_this().lock();
    if (!script || !self) {
      ReportSkipped(sourceAction, "\"" + t->name + "\" has no CinemaBandsScript to host the delay");
      return;
    }
    script->StartRoutine(Delayed(self, delay));
    return;
  }
  SendNow();
}

// Static, with the reaction held by `self`, so it stays alive through the wait even if its action
// drops it.
engine::Routine ManageCinemaBands::Delayed(std::shared_ptr<SceneReactionBase> self, float delay) {
  co_await engine::Seconds(delay);
  static_cast<ManageCinemaBands&>(*self).SendNow();
}

void ManageCinemaBands::SendNow() {
  engine::Animator* a = animator.get();
  if (!a) {
    ReportSkipped(nullptr, "\"CinemaBands\" has no Animator");
    return;
  }
  const char* trigger = CinemaBandsTrigger(animation);
  engine::AnimatorStateInfo state = a->GetCurrentAnimatorStateInfo(0);
  if (state.IsName(trigger)) return;
  bool isExit =
      animation == CinemaBandsAnimation::Exit || animation == CinemaBandsAnimation::ExitIphone;
  // An exit is dropped in the "CinemaBands" state, while an enter still goes through from there.
  if (state.IsName("CinemaBands") && isExit) return;
  a->SetTrigger(trigger);
}
